"""A temporary copy of the program folder and the real Lobby started in it, headless.

    with ClientFolder() as folder:
        folder.point_at(balancer_port)        # files/ipdev.txt
        lobby = folder.start_lobby()
        ...
        folder.stop(lobby)                    # SIGTERM: the lobby closes the orderly way
"""

from __future__ import annotations

import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "server"))

from harness import ScenarioServer  # noqa: E402,F401  (re-exported for the tests)

CLIENT_DIR = pathlib.Path(os.environ.get("ZENTAK_CLIENT_DIR", HERE.parents[1] / "build" / "client"))


class ClientFolder:
    def __init__(self, answers="ok", updated=True):
        self.answers = answers
        self.updated = updated
        self.tmp = None
        self.path = None

    def __enter__(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="zentak-e2e-")
        self.path = pathlib.Path(self.tmp.name) / "client"
        shutil.copytree(CLIENT_DIR, self.path, symlinks=True)
        for stale in ("files/ipdev.txt", "files/registry.ini", "files/users.dat"):
            (self.path / stale).unlink(missing_ok=True)
        if self.updated:
            self.write_users(["upd=1"])
        return self

    def write_users(self, lines):
        """files/users.dat as the client writes it: every UTF-16 unit complemented."""
        text = "".join(line + "\r\n" for line in lines)
        inverted = "".join(chr(0xFFFF - ord(c)) for c in text)
        (self.path / "files" / "users.dat").write_bytes(
            b"\xef\xbb\xbf" + inverted.encode("utf-8", "surrogatepass") + b"\r\n")

    def __exit__(self, *exc):
        # No program of this folder outlives the test, whatever the test did.
        for pid in self.running():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_until(lambda: not self.running(), timeout=10)
        self.tmp.cleanup()

    def running(self):
        """Pids of the programs running from this folder (started here or by each other)."""
        prefix = (str(self.path) + "/").encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    program = f.read().split(b"\0", 1)[0]
            except OSError:
                continue
            if program.startswith(prefix):
                pids.append(int(entry))
        return pids

    @property
    def dialog_log(self) -> pathlib.Path:
        return self.path / "dialogs.log"

    def dialogs(self):
        """Texts of the message dialogs the programs showed, one per dialog."""
        if not self.dialog_log.exists():
            return []
        return self.dialog_log.read_text(encoding="utf-8").splitlines()

    def point_at(self, port, host="127.0.0.1"):
        (self.path / "files" / "ipdev.txt").write_text(f"{host},{port},,\n")

    def env(self, **extra):
        env = dict(os.environ)
        env.update(QT_QPA_PLATFORM="offscreen", ZENTAK_SCRIPTED_ANSWERS=self.answers,
                   ZENTAK_DIALOG_LOG=str(self.dialog_log))
        env.update(extra)
        return env

    def start_lobby(self, output=None, **env):
        """output: a file for the program's output (the programs it starts inherit it); by
        default a pipe that wait() and stop() read."""
        return subprocess.Popen([str(self.path / "Lobby")], cwd=str(self.path), env=self.env(**env),
                                stdout=output if output else subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)

    @staticmethod
    def wait(process, timeout=20.0):
        try:
            out, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            out, _ = process.communicate()
            raise AssertionError(f"Lobby did not end within {timeout} s; its output:\n{out}")
        return process.returncode, out

    def stop(self, process, timeout=20.0):
        process.send_signal(signal.SIGTERM)
        return self.wait(process, timeout)


def wait_until(predicate, timeout=20.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(interval)
    return predicate()
