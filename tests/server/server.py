#!/usr/bin/env python3
"""Local test server of the client: plays scenario files over TCP, serves folders over HTTP.

The scenario format and the command line are described in README.md beside this file.
Exit status: 0 when every scenario was played to its end, 1 when one failed or was cut
short, 2 for a bad command line or scenario file.
"""

from __future__ import annotations

import argparse
import asyncio
import dataclasses
import fnmatch
import json
import mimetypes
import os
import re
import signal
import socket
import struct
import sys
import time
import urllib.parse
from http import HTTPStatus

import dealer as dealing
import director as directing
import hostile
import test_ca
import web_side
import web_standin

HOST = "127.0.0.1"
DEFAULT_LINE_TIMEOUT = 10.0
# The client frames lines of at most 16,384 characters; anything far longer is a fault.
MAX_LINE = 1 << 20
MAX_HTTP_HEADER = 64 * 1024
# Python's own table only, so the answers do not depend on the machine's mime.types.
MIME_TYPES = mimetypes.MimeTypes()

NAME_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
VAR_RE = re.compile(r"\$(?:(\$)|\{([A-Za-z_][A-Za-z0-9_.]*)(?:([+-])(\d+))?\})")

WAIT_KINDS = ("expect", "match", "skip-until", "skip-until-match")
REGEX_KINDS = ("match", "skip-until-match")
END_KINDS = ("close", "reset", "expect-close", "stay-open")
STEP_KINDS = ("send", "pause") + WAIT_KINDS + END_KINDS + hostile.STEPS


# ---------------------------------------------------------------------------------------------
# Scenario files


class ScriptError(Exception):
    """A scenario or rule file that cannot be read; the message names file and line."""


@dataclasses.dataclass
class Step:
    kind: str
    text: str
    line: int
    timeout: float


@dataclasses.dataclass
class Rule:
    pattern: str
    line: int
    # Each answer is a list of (text, line); successive matches take the answers in turn.
    answers: list


@dataclasses.dataclass
class Script:
    path: str
    blocks: list  # one list of Step per connection
    block_lines: list  # line where each connection's block starts
    ignores: list  # (pattern, line)
    rules: list  # Rule


def _check_regex(path, number, pattern):
    # Variables are only known at run time; any plain word stands in for them here.
    probe = VAR_RE.sub(lambda m: "$" if m.group(1) else "x", pattern)
    try:
        re.compile(probe)
    except re.error as e:
        raise ScriptError(f"{path}:{number}: bad regular expression {pattern!r}: {e}") from None


def _number(path, number, word, text, minimum):
    try:
        value = float(text)
    except ValueError:
        value = None
    if value is None or value < minimum or value != value or value == float("inf"):
        raise ScriptError(f"{path}:{number}: '{word}' needs a number of seconds, not {text!r}")
    return value


def parse_script(path, text, default_timeout):
    blocks = [[]]
    block_lines = [1]
    ignores = []
    rules = []
    timeout = default_timeout
    rule = None
    for number, raw in enumerate(text.split("\n"), 1):
        if raw.endswith("\r"):
            raw = raw[:-1]
        stripped = raw.lstrip(" \t")
        if not stripped.strip() or stripped.startswith("#"):
            continue
        if stripped.rstrip() == "---":
            blocks.append([])
            block_lines.append(number)
            rule = None
            continue
        word, _, rest = stripped.partition(" ")
        if word in ("reply", "next"):
            if rule is None:
                raise ScriptError(f"{path}:{number}: '{word}' must follow an 'on' line")
            if word == "reply":
                rule.answers[-1].append((rest, number))
            else:
                if rest.strip():
                    raise ScriptError(f"{path}:{number}: 'next' takes nothing after it")
                rule.answers.append([])
            continue
        rule = None
        if word == "ignore":
            _check_regex(path, number, rest)
            ignores.append((rest, number))
        elif word == "on":
            _check_regex(path, number, rest)
            rule = Rule(rest, number, [[]])
            rules.append(rule)
        elif word == "timeout":
            timeout = _number(path, number, word, rest.strip(), 0.001)
        elif word in STEP_KINDS:
            block = blocks[-1]
            if block and block[-1].kind in END_KINDS:
                raise ScriptError(
                    f"{path}:{number}: nothing may follow '{block[-1].kind}' (line "
                    f"{block[-1].line}) in the same connection; start the next one with ---")
            if word in REGEX_KINDS:
                _check_regex(path, number, rest)
            elif word == "pause":
                rest = str(_number(path, number, word, rest.strip(), 0))
            elif word in END_KINDS and rest.strip():
                raise ScriptError(f"{path}:{number}: '{word}' takes nothing after it")
            elif word in hostile.STEPS and hostile.Hostile().check_step(word, rest):
                raise ScriptError(f"{path}:{number}: {hostile.Hostile().check_step(word, rest)}")
            block.append(Step(word, rest, number, timeout))
        else:
            raise ScriptError(f"{path}:{number}: unknown directive {word!r}")
    # A connection is best named by its first step.
    block_lines = [b[0].line if b else n for b, n in zip(blocks, block_lines)]
    return Script(path, blocks, block_lines, ignores, rules)


# ---------------------------------------------------------------------------------------------
# Variables


class Failure(Exception):
    """A scenario did not go as written."""

    def __init__(self, reason, line=None, expected=None, received=None):
        super().__init__(reason)
        self.reason = reason
        self.line = line
        self.expected = expected
        self.received = received


def substitute(text, lookup, line, escape=False):
    def replace(m):
        if m.group(1):
            return "$"
        name = m.group(2)
        value = lookup(name)
        if value is None:
            raise Failure(f"undefined variable ${{{name}}}", line)
        if m.group(3):
            try:
                base = int(value)
            except ValueError:
                raise Failure(f"variable ${{{name}}} is {value!r}, not a whole number", line) from None
            offset = int(m.group(4))
            value = str(base + offset if m.group(3) == "+" else base - offset)
        return re.escape(value) if escape else value

    return VAR_RE.sub(replace, text)


def quoted(line):
    return json.dumps(line, ensure_ascii=False)


# ---------------------------------------------------------------------------------------------
# TCP scenarios


class Ended(Exception):
    """The connection ended in --loop mode; nothing to report."""


class Connection:
    def __init__(self, index, block, reader, writer):
        self.index = index  # 1-based, in the order the connections came
        self.block = block  # 0-based block of the script it plays
        self.reader = reader
        self.writer = writer
        self.received = []
        self.sent = []
        self.closed_by = None
        self.phase = "playing"  # playing, held, stay-open, closed
        self.step = None
        self.turns = {}

    def report(self):
        return {"index": self.index, "block": self.block + 1, "received": self.received,
                "sent": self.sent, "closed_by": self.closed_by}


class Scenario:
    def __init__(self, server, name, port, path, script):
        self.server = server
        self.name = name
        self.requested_port = port
        self.port = None
        self.path = path
        self.script = script
        self.listener = None
        self.connections = []
        self.received = []
        self.captures = {}
        self.blocks_done = set()
        self.staying_open = 0
        self.failure = None
        self.tasks = set()
        self.regex_cache = {}
        self.dealer = None  # deals the table lines that the script leaves (--dealer)

    # state -------------------------------------------------------------------------------

    def complete(self):
        return self.failure is None and len(self.blocks_done) == len(self.script.blocks)

    def finished(self):
        return self.complete() and self.staying_open == 0

    def lookup(self, extra):
        def find(name):
            if extra and name in extra:
                return extra[name]
            if name in self.captures:
                return self.captures[name]
            return self.server.lookup(name)

        return find

    def where(self, line):
        return f"{self.path}:{line}" if line else self.path

    # connections -------------------------------------------------------------------------

    async def on_connect(self, reader, writer):
        loop_mode = self.server.loop_mode
        index = len(self.connections) + 1
        count = len(self.script.blocks)
        block = (index - 1) % count if loop_mode else index - 1
        conn = Connection(index, block, reader, writer)
        self.connections.append(conn)
        task = asyncio.current_task()
        self.tasks.add(task)
        self.server.changed()
        self.server.log(f"{self.name}#{index} connected")
        try:
            if block >= count:
                raise Failure(f"unexpected connection {index}: the file describes {count}")
            await self.play(conn)
        except Failure as f:
            self.server.fail(self, conn, f)
        except Ended:
            pass
        except asyncio.CancelledError:
            pass  # the server is stopping
        finally:
            if conn.closed_by is None:
                conn.closed_by = "server"
            conn.phase = "closed"
            writer.close()
            if self.dealer is not None:
                self.dealer.closed(self, conn)
            self.tasks.discard(task)
            self.server.log(f"{self.name}#{index} closed by {conn.closed_by}")
            self.server.changed()
            self.server.check_done()

    async def play(self, conn):
        for step in self.script.blocks[conn.block]:
            conn.step = step
            if step.kind == "send":
                await self.send(conn, substitute(step.text, self.lookup(None), step.line), step.line)
            elif step.kind == "pause":
                await asyncio.sleep(float(step.text))
            elif step.kind in hostile.STEPS:
                await self.server.hostile.play(
                    self, conn, step, lambda t, n=step.line: substitute(t, self.lookup(None), n))
            elif step.kind in WAIT_KINDS:
                await self.wait_line(conn, step)
            elif step.kind == "close":
                conn.closed_by = "server"
                await self.close(conn)
            elif step.kind == "reset":
                conn.closed_by = "server"
                self.reset(conn)
            elif step.kind == "expect-close":
                await self.wait_close(conn, step)
            elif step.kind == "stay-open":
                conn.step = None
                conn.phase = "stay-open"
                self.staying_open += 1
                self.block_done(conn)
                try:
                    await self.hold(conn)
                finally:
                    self.staying_open -= 1
                return
        conn.step = None
        self.block_done(conn)
        if conn.closed_by is None:
            conn.phase = "held"
            await self.hold(conn)

    def block_done(self, conn):
        if not self.server.loop_mode:
            self.blocks_done.add(conn.block)
        self.server.changed()
        self.server.check_done()

    def reset(self, conn):
        """Closes with an RST: a zero linger time drops what is unsent."""
        sock = conn.writer.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.writer.transport.abort()

    async def close(self, conn):
        conn.writer.close()
        try:
            await conn.writer.wait_closed()
        except (ConnectionError, OSError):
            pass

    async def send(self, conn, text, line):
        if self.dealer is not None:
            text = self.dealer.outgoing(self, conn, text)
        conn.sent.append(text)
        self.server.log(f"{self.name}#{conn.index} send {quoted(text)}")
        self.server.changed()
        try:
            conn.writer.write((text + "\n").encode("utf-8"))
            await conn.writer.drain()
        except (ConnectionError, OSError):
            if self.server.loop_mode:
                raise Ended() from None
            raise Failure("the client closed the connection before this line could be sent",
                          line, received=None) from None

    async def read_line(self, conn, checked=True):
        """The next line from the client, or None at its end of stream."""
        strict = checked and not self.server.loop_mode
        try:
            data = await conn.reader.readline()
        except ValueError:
            raise Failure(f"the client sent a line longer than {MAX_LINE} bytes",
                          conn.step.line if conn.step else None) from None
        except (ConnectionError, OSError):
            data = b""
        if not data:
            if conn.closed_by is None:
                conn.closed_by = "client"
            return None
        terminated = data.endswith(b"\n")
        if terminated:
            data = data[:-1]
        try:
            line = data.decode("utf-8")
        except UnicodeDecodeError:
            line = data.decode("utf-8", errors="replace")
            self.record(conn, line)
            if strict:
                raise Failure("the client sent a line that is not UTF-8",
                              conn.step.line if conn.step else None, received=line) from None
            return line
        self.record(conn, line)
        if not terminated:
            if conn.closed_by is None:
                conn.closed_by = "client"
            if strict:
                raise Failure("the client closed the connection after a line without its \"\\n\"",
                              conn.step.line if conn.step else None, received=line)
        return line

    def record(self, conn, line):
        conn.received.append(line)
        self.received.append(line)
        self.server.log(f"{self.name}#{conn.index} recv {quoted(line)}")
        self.server.changed()

    def regex(self, pattern, line, extra=None):
        text = substitute(pattern, self.lookup(extra), line, escape=True)
        compiled = self.regex_cache.get(text)
        if compiled is None:
            try:
                compiled = re.compile(text)
            except re.error as e:
                raise Failure(f"bad regular expression after substitution {text!r}: {e}", line) from None
            self.regex_cache[text] = compiled
        return compiled

    def expected_text(self, step):
        if step.kind in REGEX_KINDS:
            return "a line matching /" + substitute(step.text, self.lookup(None), step.line) + "/"
        return quoted(substitute(step.text, self.lookup(None), step.line))

    def accepts(self, step, line):
        if step.kind in REGEX_KINDS:
            m = self.regex(step.text, step.line).fullmatch(line)
            if not m:
                return False
            for key, value in m.groupdict().items():
                self.captures[key] = value if value is not None else ""
            return True
        return line == substitute(step.text, self.lookup(None), step.line)

    async def absorb(self, conn, line):
        """Drops an ignored line or answers it by an 'on' rule; False when neither applies."""
        for pattern, number in self.script.ignores:
            if self.regex(pattern, number).fullmatch(line):
                return True
        for i, rule in enumerate(self.script.rules):
            m = self.regex(rule.pattern, rule.line).fullmatch(line)
            if not m:
                continue
            turn = conn.turns.get(i, 0)
            conn.turns[i] = turn + 1
            local = {k: (v if v is not None else "") for k, v in m.groupdict().items()}
            for text, number in rule.answers[turn % len(rule.answers)]:
                await self.send(conn, substitute(text, self.lookup(local), number), number)
            return True
        return self.dealer is not None and self.dealer.take(self, conn, line)

    async def next_line(self, conn, step, deadline):
        """The next line, None at end of stream, or raises TimeoutError at the deadline."""
        remaining = deadline - asyncio.get_running_loop().time()
        if remaining <= 0:
            raise TimeoutError()
        return await asyncio.wait_for(self.read_line(conn), remaining)

    async def wait_line(self, conn, step):
        loop_mode = self.server.loop_mode
        deadline = asyncio.get_running_loop().time() + step.timeout
        while True:
            try:
                line = await self.next_line(conn, step, deadline)
            except (TimeoutError, asyncio.TimeoutError):
                if loop_mode:
                    self.server.warn(f"{self.name}#{conn.index}: {self.where(step.line)}: no line "
                                     f"came in {step.timeout:g} s, going on")
                    return
                raise Failure(f"timed out after {step.timeout:g} s", step.line,
                              expected=self.expected_text(step)) from None
            if line is None:
                if loop_mode:
                    raise Ended()
                raise Failure("the client closed the connection", step.line,
                              expected=self.expected_text(step))
            if self.accepts(step, line):
                return
            if await self.absorb(conn, line):
                continue
            if step.kind.startswith("skip-until"):
                continue
            if loop_mode:
                self.server.warn(f"{self.name}#{conn.index}: {self.where(step.line)}: skipped "
                                 f"{quoted(line)}, waiting for {self.expected_text(step)}")
                continue
            raise Failure("unexpected line", step.line, expected=self.expected_text(step),
                          received=line)

    async def wait_close(self, conn, step):
        loop_mode = self.server.loop_mode
        deadline = asyncio.get_running_loop().time() + step.timeout
        expected = "the client to close the connection"
        while True:
            try:
                line = await self.next_line(conn, step, deadline)
            except (TimeoutError, asyncio.TimeoutError):
                if loop_mode:
                    conn.closed_by = "server"
                    return
                raise Failure(f"timed out after {step.timeout:g} s", step.line,
                              expected=expected) from None
            if line is None:
                return
            if await self.absorb(conn, line):
                continue
            if loop_mode:
                continue
            raise Failure("unexpected line", step.line, expected=expected, received=line)

    async def hold(self, conn):
        """After the last step: record and answer lines until the client closes."""
        while True:
            line = await self.read_line(conn, checked=False)
            if line is None:
                return
            if not await self.absorb(conn, line):
                self.server.log(f"{self.name}#{conn.index} (after the last step, not answered)")

    # report ------------------------------------------------------------------------------

    def report(self):
        return {
            "file": self.path,
            "port": self.port,
            "ok": self.failure is None and (self.complete() or self.server.loop_mode),
            "complete": self.complete(),
            "message": self.failure["message"] if self.failure else "",
            "failure": self.failure,
            "received": self.received,
            "connections": [c.report() for c in self.connections],
        }


# ---------------------------------------------------------------------------------------------
# HTTP


RULE_SWITCHES = {"status": int, "truncate": int, "delay": float, "corrupt": None}


def parse_rules(text, origin):
    """Lines "GLOB SWITCH..." with the switches status=N, truncate=N, delay=S and corrupt."""
    rules = []
    for number, raw in enumerate(text.splitlines(), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        glob, switches = words[0], {}
        if len(words) == 1:
            raise ScriptError(f"{origin}:{number}: the path {glob!r} has no switch")
        for word in words[1:]:
            key, eq, value = word.partition("=")
            kind = RULE_SWITCHES.get(key, "unknown")
            if kind == "unknown":
                raise ScriptError(f"{origin}:{number}: unknown switch {key!r}")
            if kind is None:
                if eq:
                    raise ScriptError(f"{origin}:{number}: '{key}' takes no value")
                switches[key] = True
                continue
            try:
                parsed = kind(value)
            except ValueError:
                parsed = None
            if parsed is None or parsed < 0 or (key == "status" and not 100 <= parsed <= 999):
                raise ScriptError(f"{origin}:{number}: bad value in {word!r}")
            switches[key] = parsed
        rules.append((glob, switches))
    return rules


class HttpSite:
    def __init__(self, server, name, port, root, tls=False):
        self.server = server
        self.name = name
        self.requested_port = port
        self.port = None
        self.root = os.path.realpath(root)
        self.tls = tls
        self.listener = None
        self.requests = []
        self.tasks = set()
        self.dynamic = None

    async def on_connect(self, reader, writer):
        task = asyncio.current_task()
        self.tasks.add(task)
        try:
            while await self.serve_one(reader, writer):
                pass
        except (ConnectionError, OSError, asyncio.IncompleteReadError, ValueError):
            pass
        except asyncio.CancelledError:
            pass
        finally:
            writer.close()
            self.tasks.discard(task)

    async def serve_one(self, reader, writer):
        request = await reader.readline()
        while request in (b"\r\n", b"\n"):
            request = await reader.readline()
        if not request:
            return False
        words = request.decode("latin-1").split()
        headers = {}
        size = len(request)
        while True:
            header = await reader.readline()
            size += len(header)
            if size > MAX_HTTP_HEADER:
                await self.answer_plain(writer, 431, False)
                return False
            if header in (b"\r\n", b"\n", b""):
                break
            key, _, value = header.decode("latin-1").partition(":")
            headers[key.strip().lower()] = value.strip()
        if len(words) != 3 or not words[2].startswith("HTTP/"):
            await self.answer_plain(writer, 400, False)
            return False
        method, target, version = words
        length = headers.get("content-length", "0")
        if not length.isdigit():
            await self.answer_plain(writer, 400, False)
            return False
        if int(length) > web_side.MAX_BODY:
            await self.answer_plain(writer, 413, False)
            return False
        body = await reader.readexactly(int(length)) if int(length) else b""
        connection = headers.get("connection", "").lower()
        keep = ("close" not in connection) if version == "HTTP/1.1" else ("keep-alive" in connection)
        return await self.respond(writer, method, target, keep, headers, body)

    def resolve(self, path):
        relative = urllib.parse.unquote(path).lstrip("/")
        if "\0" in relative:
            return None
        full = os.path.realpath(os.path.join(self.root, relative))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None  # outside the served folder
        return full if os.path.isfile(full) else None

    async def respond(self, writer, method, target, keep, headers=None, body_in=b""):
        path = urllib.parse.urlsplit(target).path or "/"
        entry = {"method": method, "path": target, "status": None, "length": None, "sent": 0}
        if body_in:
            entry["body"] = web_side.body_record(headers or {}, body_in)
        self.requests.append(entry)
        self.server.changed()
        switches = self.server.http_switches(path)
        self.server.log(f"{self.name} {method} {target} {switches or ''}")
        if switches.get("delay"):
            await asyncio.sleep(switches["delay"])
        content_type = "text/plain; charset=utf-8"
        extra = []
        # Pages answered by code: a web stand-in's (web_standin.py) on its site, then the
        # operator's web side (web_side.py); a forced status comes before both.
        forced = "status" in switches and switches["status"] != 200
        page = None
        if not forced:
            if self.dynamic:
                page = self.dynamic(method, target, headers or {}, body_in)
            if page is None:
                page = web_side.answer(self, method, target, headers or {}, body_in)
        if page is not None:
            status, content_type, body = page[:3]
            extra = page[3] if len(page) > 3 else []
        elif method not in ("GET", "HEAD"):
            status, body = 501, b"501 Not Implemented\n"
        elif forced:
            status = switches["status"]
            body = f"{status} {self.phrase(status)}\n".encode()
        else:
            full = self.resolve(path)
            if full is None:
                status, body = 404, b"404 Not Found\n"
            else:
                status = 200
                with open(full, "rb") as f:
                    body = f.read()
                content_type = MIME_TYPES.guess_type(full)[0] or "application/octet-stream"
        if status in (204, 304) or status < 200:
            body = b""
        if switches.get("corrupt"):
            body = bytes(b ^ 0xFF for b in body)
        truncate = switches.get("truncate")
        if truncate is not None and method != "HEAD" and truncate < len(body):
            keep = False
        entry.update(status=status, length=len(body))
        head = (f"HTTP/1.1 {status} {self.phrase(status)}\r\n"
                f"Content-Type: {content_type}\r\n"
                f"Content-Length: {len(body)}\r\n"
                + "".join(f"{k}: {v}\r\n" for k, v in extra) +
                f"Connection: {'keep-alive' if keep else 'close'}\r\n\r\n")
        writer.write(head.encode("latin-1"))
        if method != "HEAD":
            if truncate is not None:
                body = body[:truncate]
            writer.write(body)
            entry["sent"] = len(body)
        self.server.changed()
        await writer.drain()
        return keep

    async def answer_plain(self, writer, status, keep):
        body = f"{status} {self.phrase(status)}\n".encode()
        writer.write((f"HTTP/1.1 {status} {self.phrase(status)}\r\nContent-Length: {len(body)}\r\n"
                      f"Connection: {'keep-alive' if keep else 'close'}\r\n\r\n").encode() + body)
        await writer.drain()

    @staticmethod
    def phrase(status):
        try:
            return HTTPStatus(status).phrase
        except ValueError:
            return "Status"

    def report(self):
        return {"dir": self.root, "port": self.port, "tls": self.tls, "requests": self.requests}


# ---------------------------------------------------------------------------------------------
# The server


class Server:
    def __init__(self, args):
        self.loop_mode = args.loop
        self.verbose = args.verbose
        self.report_path = args.report
        self.ready_path = args.ready_file
        self.overall_timeout = args.timeout
        self.variables = dict(args.var)
        self.scenarios = {}
        self.sites = {}
        self.cli_rules = args.http_rule
        self.control_path = args.http_control
        self.control_rules = []
        self.control_text = None
        self.started = int(time.time())
        self.stop_event = None
        self.stop_reason = None
        self.first_failure = None
        self.dirty = None
        self.hostile = hostile.Hostile(self.changed)
        self.hostile_args = args.hostile
        for name, port, path, script in args.scenario:
            self.scenarios[name] = Scenario(self, name, port, path, script)
        for name, port, root in args.http:
            self.sites[name] = HttpSite(self, name, port, root)
        self.ca = None
        self.tls_context = None
        if args.https:
            self.ca, cert, key = test_ca.make_test_ca(args.tls_dir)
            self.tls_context = test_ca.server_context(cert, key)
        for name, port, root in args.https:
            self.sites[name] = HttpSite(self, name, port, root, tls=True)
        dealer = dealing.attach(self, args)
        if dealer is not None:
            directing.attach(self, args, dealer)
        web_standin.attach(self, args)

    # variables and output ----------------------------------------------------------------

    def lookup(self, name):
        if name in self.variables:
            return self.variables[name]
        if name == "host":
            return HOST
        if name == "now":
            return str(int(time.time()))
        if name == "t0":
            return str(self.started)
        base, dot, field = name.rpartition(".")
        if dot and field == "port":
            item = self.scenarios.get(base) or self.sites.get(base)
            if item is not None and item.port is not None:
                return str(item.port)
        return None

    def log(self, text):
        if self.verbose:
            print(f"server: {text}", file=sys.stderr, flush=True)

    def warn(self, text):
        print(f"server: {text}", file=sys.stderr, flush=True)

    def changed(self):
        if self.dirty is not None:
            self.dirty.set()

    # failures and stopping ---------------------------------------------------------------

    def fail(self, scenario, conn, f):
        where = scenario.where(f.line)
        message = f'scenario "{scenario.name}" failed at {where}'
        if conn is not None:
            message += f" (connection {conn.index})"
        message += f": {f.reason}"
        if f.expected is not None:
            message += f"\n  expected {f.expected}"
        if f.received is not None:
            message += f"\n  received {quoted(f.received)}"
        for text in message.split("\n"):
            self.warn(text)
        if self.loop_mode:
            return
        if scenario.failure is None:
            scenario.failure = {"message": message, "reason": f.reason, "file": scenario.path,
                                "line": f.line, "connection": conn.index if conn else None,
                                "expected": f.expected, "received": f.received}
        if self.first_failure is None:
            self.first_failure = message
        self.request_stop(f'the failure of scenario "{scenario.name}"')
        self.changed()

    def request_stop(self, reason):
        if self.stop_reason is None:
            self.stop_reason = reason
        self.stop_event.set()

    def check_done(self):
        if self.loop_mode or not self.scenarios:
            return
        if all(s.finished() for s in self.scenarios.values()):
            self.request_stop("every scenario was played")

    def cut_short(self, scenario):
        """The message for a scenario that the stop interrupted."""
        script = scenario.script
        why = self.stop_reason
        for block in range(len(script.blocks)):
            if block in scenario.blocks_done:
                continue
            playing = [c for c in scenario.connections if c.block == block]
            if playing and playing[-1].step is not None:
                conn, step = playing[-1], playing[-1].step
                detail = step.kind
                if step.kind in WAIT_KINDS:
                    try:
                        detail = f"waiting for {scenario.expected_text(step)}"
                    except Failure as f:
                        detail = f.reason
                elif step.kind == "expect-close":
                    detail = "waiting for the client to close the connection"
                return (f'scenario "{scenario.name}" not played to its end: stopped by {why} at '
                        f"{scenario.where(step.line)} (connection {conn.index}), {detail}",
                        step.line, conn.index)
            if playing:
                conn = playing[-1]
                return (f'scenario "{scenario.name}" not played to its end: stopped by {why} '
                        f"while connection {conn.index} was playing", None, conn.index)
            line = script.block_lines[block]
            return (f'scenario "{scenario.name}" not played to its end: stopped by {why} before '
                    f"connection {block + 1} (from {scenario.where(line)}) came", line, None)
        return (f'scenario "{scenario.name}" not played to its end', None, None)

    # HTTP rules ----------------------------------------------------------------------------

    def http_switches(self, path):
        if self.control_path:
            try:
                with open(self.control_path, encoding="utf-8") as f:
                    text = f.read()
            except OSError:
                text = ""
            if text != self.control_text:
                self.control_text = text
                try:
                    self.control_rules = parse_rules(text, self.control_path)
                except ScriptError as e:
                    self.warn(f"{e} (the previous rules stay)")
        switches = {}
        for glob, values in self.cli_rules + self.control_rules:
            if fnmatch.fnmatchcase(path, glob):
                switches.update(values)
        return switches

    # running -------------------------------------------------------------------------------

    async def listen(self):
        for item in list(self.scenarios.values()) + list(self.sites.values()):
            try:
                tls = self.tls_context if getattr(item, "tls", False) else None
                item.listener = await asyncio.start_server(
                    item.on_connect, HOST, item.requested_port, limit=MAX_LINE, ssl=tls)
            except OSError as e:
                raise ScriptError(f"cannot listen on {HOST}:{item.requested_port} for "
                                  f'"{item.name}": {e.strerror or e}') from None
            item.port = item.listener.sockets[0].getsockname()[1]
        self.hostile_servers = [await self.hostile.listen(HOST, *a) for a in self.hostile_args]

    def ready(self):
        ports = {name: item.port for name, item in
                 list(self.scenarios.items()) + list(self.sites.items())}
        ports.update({name: e["port"] for name, e in self.hostile.listeners.items()})
        ready = {"ports": ports, "pid": os.getpid()}
        if self.ca:
            ready["ca"] = self.ca
            ready["tls"] = [name for name, site in self.sites.items() if site.tls]
        text = json.dumps(ready)
        if self.ready_path:
            write_atomically(self.ready_path, text + "\n")
        try:
            print(text, flush=True)
        except (OSError, ValueError):
            pass

    def report(self, final):
        scenarios = {name: s.report() for name, s in self.scenarios.items()}
        ok = self.loop_mode or (self.first_failure is None
                                and all(s.complete() for s in self.scenarios.values()))
        message = self.first_failure or ""
        if not message and not ok:
            message = next((s["message"] for s in scenarios.values() if s["message"]), "")
        return {"ok": ok, "final": final, "message": message, "stopped_by": self.stop_reason,
                "scenarios": scenarios,
                "http": {name: site.report() for name, site in self.sites.items()},
                "hostile": self.hostile.report()}

    def write_report(self, final):
        if self.report_path:
            write_atomically(self.report_path, json.dumps(self.report(final), indent=1,
                                                          ensure_ascii=False) + "\n")

    async def report_writer(self):
        while True:
            await self.dirty.wait()
            self.dirty.clear()
            self.write_report(False)
            await asyncio.sleep(0.05)

    async def run(self):
        loop = asyncio.get_running_loop()
        self.stop_event = asyncio.Event()
        self.dirty = asyncio.Event()
        await self.listen()
        for sig in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(sig, self.request_stop, f"signal {signal.Signals(sig).name}")
        if self.overall_timeout:
            loop.call_later(self.overall_timeout, self.request_stop,
                            f"the overall time-out of {self.overall_timeout:g} s")
        self.write_report(False)
        writer = asyncio.create_task(self.report_writer())
        self.ready()
        await self.stop_event.wait()

        items = list(self.scenarios.values()) + list(self.sites.values())
        for item in items:
            item.listener.close()
        for listener in self.hostile_servers:
            listener.close()
        tasks = [t for item in items for t in item.tasks]
        for t in tasks:
            t.cancel()
        await asyncio.gather(*tasks, return_exceptions=True)
        writer.cancel()

        if not self.loop_mode:
            for scenario in self.scenarios.values():
                if scenario.failure is None and not scenario.complete():
                    message, line, index = self.cut_short(scenario)
                    scenario.failure = {"message": message, "reason": "not played to its end",
                                        "file": scenario.path, "line": line, "connection": index,
                                        "expected": None, "received": None}
                    for text in message.split("\n"):
                        self.warn(text)
        report = self.report(True)
        self.write_report(True)
        # A stop request may still arrive while the server ends by itself (every scenario done):
        # it must not kill the process, which closing the loop would allow by restoring SIGTERM.
        for sig in (signal.SIGTERM, signal.SIGINT):
            loop.remove_signal_handler(sig)
            signal.signal(sig, signal.SIG_IGN)
        return 0 if report["ok"] else 1


def write_atomically(path, text):
    tmp = f"{path}.{os.getpid()}.tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# ---------------------------------------------------------------------------------------------
# Command line


def parse_args(argv):
    parser = argparse.ArgumentParser(
        prog="server.py", description="Plays scenario files over TCP and serves folders over "
        "HTTP on 127.0.0.1 for the client's tests (see README.md).")
    parser.add_argument("--scenario", action="append", default=[], metavar="NAME=PORT:FILE",
                        help="play FILE on PORT (0: a free port); repeatable")
    parser.add_argument("--http", action="append", default=[], metavar="NAME=PORT:DIR",
                        help="serve the folder DIR over HTTP on PORT; repeatable")
    parser.add_argument("--https", action="append", default=[], metavar="NAME=PORT:DIR",
                        help="serve DIR over HTTPS with a certificate of the test CA; repeatable")
    parser.add_argument("--tls-dir", metavar="DIR",
                        help="where the test CA and the server certificate are made (or reused)")
    parser.add_argument("--http-rule", action="append", default=[], metavar="'GLOB SWITCH...'",
                        help="status=N, truncate=N, delay=S or corrupt for matching paths")
    parser.add_argument("--http-control", metavar="FILE",
                        help="more HTTP rules, one per line, read again at every request")
    parser.add_argument("--var", action="append", default=[], metavar="KEY=VALUE",
                        help="a variable for ${KEY} in scenario files; repeatable")
    parser.add_argument("--loop", action="store_true",
                        help="replay for every connection, never fail, run until stopped")
    parser.add_argument("--timeout", type=float, default=0, metavar="SECONDS",
                        help="stop after this long (default: no limit)")
    parser.add_argument("--line-timeout", type=float, default=DEFAULT_LINE_TIMEOUT,
                        metavar="SECONDS", help="default wait for each expected line (10)")
    parser.add_argument("--report", metavar="FILE", help="write the JSON report to FILE")
    parser.add_argument("--ready-file", metavar="FILE",
                        help="write the bound ports as JSON to FILE once listening")
    parser.add_argument("--hostile", action="append", default=[], metavar="NAME=PORT:KIND",
                        help="a misbehaving listener: close or silent (see hostile.py)")
    parser.add_argument("-v", "--verbose", action="store_true",
                        help="print every line and request on stderr")
    dealing.add_arguments(parser)
    directing.add_arguments(parser)
    web_standin.add_arguments(parser)
    args = parser.parse_args(argv)

    if args.timeout < 0 or args.line_timeout <= 0:
        parser.error("time-outs must be positive")
    names = set()

    def name_port_rest(option, text):
        name, eq, rest = text.partition("=")
        port, colon, tail = rest.partition(":")
        if not eq or not colon or not NAME_RE.match(name) or not port.isdigit() or not tail:
            parser.error(f"{option} wants NAME=PORT:PATH, not {text!r}")
        if name in names:
            parser.error(f"the name {name!r} is used twice")
        if int(port) > 65535:
            parser.error(f"bad port in {text!r}")
        names.add(name)
        return name, int(port), tail

    scenarios = []
    for text in args.scenario:
        name, port, path = name_port_rest("--scenario", text)
        try:
            with open(path, encoding="utf-8") as f:
                content = f.read()
        except (OSError, UnicodeDecodeError) as e:
            raise ScriptError(f"{path}: cannot read: {e}") from None
        scenarios.append((name, port, path, parse_script(path, content, args.line_timeout)))
    args.scenario = scenarios

    def read(path):
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except (OSError, UnicodeDecodeError) as e:
            raise ScriptError(f"{path}: cannot read: {e}") from None

    dealing.check_args(parser, args, [s[0] for s in scenarios], read)
    directing.check_args(parser, args, [s[0] for s in scenarios], read)

    sites = []
    for text in args.http:
        name, port, root = name_port_rest("--http", text)
        if not os.path.isdir(root):
            parser.error(f"--http: {root!r} is not a folder")
        sites.append((name, port, root))
    args.http = sites
    secure = []
    for text in args.https:
        name, port, root = name_port_rest("--https", text)
        if not os.path.isdir(root):
            parser.error(f"--https: {root!r} is not a folder")
        secure.append((name, port, root))
    args.https = secure
    if secure and not args.tls_dir:
        parser.error("--https needs --tls-dir")
    web_standin.check_args(parser, args)

    rules = []
    for n, text in enumerate(args.http_rule, 1):
        rules += parse_rules(text, f"--http-rule #{n}")
    args.http_rule = rules

    listeners = []
    for text in args.hostile:
        name, port, kind = name_port_rest("--hostile", text)
        if kind not in hostile.KINDS:
            parser.error(f"--hostile: unknown kind {kind!r}")
        listeners.append((name, port, kind))
    args.hostile = listeners

    variables = []
    for text in args.var:
        key, eq, value = text.partition("=")
        if not eq or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.]*", key):
            parser.error(f"--var wants KEY=VALUE, not {text!r}")
        variables.append((key, value))
    args.var = variables
    if not scenarios and not sites and not secure and not listeners:
        parser.error("nothing to serve: give --scenario or --http")
    return args


def main(argv):
    try:
        args = parse_args(argv)
        server = Server(args)
        return asyncio.run(server.run())
    except (ScriptError, test_ca.CAError) as e:
        print(f"server: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
