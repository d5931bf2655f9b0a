"""Starts server.py for a test and reads its report.

    from harness import ScenarioServer

    with ScenarioServer({"list": "expect PROTOCOL 5\\nsend #END\\n"}) as server:
        port = server.ports["list"]
        ...                              # run the client against 127.0.0.1:port
        server.wait_for_line("list", r"LIST POKER .*")
    report = server.report               # stop() ran on leaving the block
    server.assert_ok()                   # AssertionError with the server's message

Scenarios are given as texts (written to files in a temporary folder) or as paths, and are
bound to port 0, so the ports never race with another test.

Wire is a scripted client's end of one of its connections.
"""

from __future__ import annotations

import json
import os
import pathlib
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

SERVER = pathlib.Path(__file__).resolve().with_name("server.py")


class ScenarioServer:
    def __init__(self, scenarios=None, *, http=None, https=None, http_rules=(), variables=None,
                 loop=False, timeout=60.0, line_timeout=None, verbose=False, extra_args=()):
        """scenarios: name -> scenario text (str) or file (pathlib.Path).
        http, https: name -> folder to serve (https with a certificate of the run's test CA,
        whose file is self.ca once started). http_rules: lines "GLOB SWITCH...".
        timeout: the server's overall time-out in seconds (0: none)."""
        self.scenarios = dict(scenarios or {})
        self.http = dict(http or {})
        self.https = dict(https or {})
        self.ca = None
        self.http_rules = list(http_rules)
        self.variables = dict(variables or {})
        self.loop = loop
        self.timeout = timeout
        self.line_timeout = line_timeout
        self.verbose = verbose
        self.extra_args = list(extra_args)
        self.folder = None
        self.process = None
        self.ports = {}
        self.report = None
        self.returncode = None
        self.stderr = ""
        self._stderr = None

    # paths ---------------------------------------------------------------------------------

    def _path(self, name):
        return os.path.join(self.folder.name, name)

    @property
    def report_path(self):
        return self._path("report.json")

    @property
    def control_path(self):
        return self._path("http-rules.txt")

    def command(self):
        args = [sys.executable, str(SERVER), "--report", self.report_path,
                "--ready-file", self._path("ready.json"), "--http-control", self.control_path]
        for name, scenario in self.scenarios.items():
            if isinstance(scenario, pathlib.Path):
                path = str(scenario)
            else:
                path = self._path(f"{name}.txt")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(scenario)
            args += ["--scenario", f"{name}=0:{path}"]
        for name, folder in self.http.items():
            args += ["--http", f"{name}=0:{folder}"]
        for name, folder in self.https.items():
            args += ["--https", f"{name}=0:{folder}"]
        if self.https:
            args += ["--tls-dir", self._path("tls")]
        for rule in self.http_rules:
            args += ["--http-rule", rule]
        for key, value in self.variables.items():
            args += ["--var", f"{key}={value}"]
        if self.loop:
            args.append("--loop")
        if self.timeout:
            args += ["--timeout", str(self.timeout)]
        if self.line_timeout:
            args += ["--line-timeout", str(self.line_timeout)]
        if self.verbose:
            args.append("--verbose")
        return args + self.extra_args

    # life ----------------------------------------------------------------------------------

    def start(self, ready_timeout=60.0):
        """Starts the server and returns the bound ports (name -> port)."""
        self.folder = tempfile.TemporaryDirectory(prefix="zentak-server-")
        self._stderr = open(self._path("stderr.txt"), "w+", encoding="utf-8")
        self.process = subprocess.Popen(self.command(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr)
        ready = self._path("ready.json")
        deadline = time.monotonic() + ready_timeout
        while not os.path.exists(ready):
            if self.process.poll() is not None:
                self._finish()
                raise RuntimeError(f"the test server did not start:\n{self.stderr}")
            if time.monotonic() > deadline:
                self.stop()
                raise RuntimeError(f"the test server was not ready in {ready_timeout} s")
            time.sleep(0.01)
        with open(ready, encoding="utf-8") as f:
            data = json.load(f)
        self.ports = data["ports"]
        self.ca = data.get("ca")
        return self.ports

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait(self, timeout=30.0):
        """Waits for the server to stop by itself; returns the report."""
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the test server still runs after {timeout} s; "
                                 f"its last report:\n{json.dumps(self.live_report(), indent=1)}")
        return self._finish()

    def stop(self, timeout=10.0):
        """Stops the server (SIGTERM) and returns its final report."""
        if self.process is None:
            return None
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self._finish()

    def _finish(self):
        if self.returncode is None:
            self.returncode = self.process.wait()
            self.report = self.live_report()
            self._stderr.seek(0)
            self.stderr = self._stderr.read()
            self._stderr.close()
            self.folder.cleanup()
        return self.report

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    # while it runs -------------------------------------------------------------------------

    def live_report(self):
        """The report as the server last wrote it (it rewrites it as lines come)."""
        try:
            with open(self.report_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait_until(self, predicate, timeout=10.0, what="the condition"):
        """Polls the live report until predicate(report) is true; returns that report."""
        deadline = time.monotonic() + timeout
        while True:
            report = self.live_report()
            if report is not None and predicate(report):
                return report
            if time.monotonic() > deadline or not self.running():
                raise AssertionError(f"{what} did not happen in {timeout} s; the server's "
                                     f"report:\n{json.dumps(report, indent=1)}")
            time.sleep(0.02)

    def wait_for_line(self, scenario, regex, timeout=10.0):
        """Waits until the client sent scenario a line matching regex; returns the line."""
        pattern = re.compile(regex)
        found = []

        def seen(report):
            found[:] = [l for l in report["scenarios"][scenario]["received"] if pattern.fullmatch(l)]
            return bool(found)

        self.wait_until(seen, timeout, f"a line /{regex}/ to {scenario}")
        return found[0]

    def received(self, scenario):
        """Every line the client sent scenario, in order (final or live report)."""
        report = self.report or self.live_report()
        return report["scenarios"][scenario]["received"]

    def requests(self, site):
        report = self.report or self.live_report()
        return report["http"][site]["requests"]

    def set_http_rules(self, text):
        """Replaces the HTTP rules of the control file; the next request sees them."""
        tmp = self.control_path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, self.control_path)

    def assert_ok(self):
        if self.returncode is None:
            self.stop()
        if self.returncode != 0 or not (self.report and self.report["ok"]):
            message = self.report["message"] if self.report else "no report"
            raise AssertionError(f"the test server failed (exit {self.returncode}): "
                                 f"{message}\n--- its stderr ---\n{self.stderr}")


class Wire:
    """The client's end of a connection. kind_of names a line's form (None for none known);
    every line read through line() and until() must have one."""

    def __init__(self, port, kind_of, timeout=20):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.file = self.sock.makefile("rb")
        self.kind_of = kind_of
        self.seen = []

    def send(self, *lines):
        self.sock.sendall("".join(line + "\n" for line in lines).encode("utf-8"))

    def _read(self):
        data = self.file.readline()
        if not data.endswith(b"\n"):
            raise EOFError(f"the server closed the connection after {self.seen[-5:]}")
        return data[:-1].decode("utf-8")

    def skip(self, regex):
        """Lines of the scenario's own, unchecked, up to one matching the regex."""
        pattern = re.compile(regex)
        while not pattern.fullmatch(self._read()):
            pass

    def line(self):
        line = self._read()
        if self.kind_of(line) is None:
            raise AssertionError(f"a line of no known form: {line!r}")
        self.seen.append(line)
        return line

    def until(self, regex):
        """Lines up to and with the first that matches."""
        pattern, got = re.compile(regex), []
        while not got or not pattern.fullmatch(got[-1]):
            got.append(self.line())
        return got

    def balance(self, currency):
        self.send("UPBAL ALL")
        line = self.until(r"BALANCE .*")[-1]
        return int(re.search(rf"\b{currency}=(-?\d+)", line).group(1))

    def close(self):
        self.file.close()
        self.sock.close()
