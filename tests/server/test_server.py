"""Tests of the local test server: it runs as a subprocess and is spoken to over sockets."""

import http.client
import json
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import demo  # noqa: E402
from harness import SERVER, ScenarioServer  # noqa: E402

SCENARIOS = HERE / "scenarios"


class Client:
    """A line client standing in for Lobby."""

    def __init__(self, port, timeout=5.0):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.file = self.sock.makefile("rb")

    def send(self, *lines):
        self.sock.sendall("".join(line + "\n" for line in lines).encode("utf-8"))

    def line(self):
        data = self.file.readline()
        if not data.endswith(b"\n"):
            raise EOFError(f"the server closed the connection (after {data!r})")
        return data[:-1].decode("utf-8")

    def lines(self, count):
        return [self.line() for _ in range(count)]

    def until(self, last):
        got = []
        while not got or got[-1] != last:
            got.append(self.line())
        return got

    def at_eof(self):
        return self.file.readline() == b""

    def close(self):
        self.file.close()
        self.sock.close()


def failure(report, name):
    return report["scenarios"][name]["failure"]


class ScenarioTest(unittest.TestCase):
    def connect(self, port):
        client = Client(port)
        self.addCleanup(client.close)
        return client

    def serve(self, scenarios, **options):
        options.setdefault("timeout", 20)
        server = ScenarioServer(scenarios, **options)
        server.start()
        self.addCleanup(server.stop)
        return server

    def test_played_scenario_ends_the_server_with_status_0(self):
        server = self.serve({"list": (
            "# a comment\n"
            "send HELLO  two blanks kept \n"
            "expect PROTOCOL 5\n"
            "match LIST (?P<kind>\\w+) 0 0\n"
            "pause 0.05\n"
            "send LISTED ${kind}\n"
            "expect-close\n")})
        client = self.connect(server.ports["list"])
        self.assertEqual(client.line(), "HELLO  two blanks kept ")
        client.send("PROTOCOL 5", "LIST POKER 0 0")
        self.assertEqual(client.line(), "LISTED POKER")
        client.close()
        report = server.wait(10)
        self.assertEqual(server.returncode, 0, server.stderr)
        self.assertTrue(report["ok"])
        self.assertTrue(report["final"])
        self.assertEqual(report["stopped_by"], "every scenario was played")
        list_report = report["scenarios"]["list"]
        self.assertEqual(list_report["received"], ["PROTOCOL 5", "LIST POKER 0 0"])
        self.assertEqual(list_report["connections"][0]["sent"],
                         ["HELLO  two blanks kept ", "LISTED POKER"])
        self.assertEqual(list_report["connections"][0]["closed_by"], "client")

    def test_difference_is_reported_with_file_line_expected_and_received(self):
        server = self.serve({"list": "send HELLO\nexpect PROTOCOL 5\nexpect LIST POKER 0 0\n"})
        client = self.connect(server.ports["list"])
        client.line()
        client.send("PROTOCOL 5", "LIST POKER 1 0")
        self.assertTrue(client.at_eof(), "the server closes the failed connection")
        report = server.wait(10)
        self.assertEqual(server.returncode, 1)
        self.assertFalse(report["ok"])
        f = failure(report, "list")
        path = report["scenarios"]["list"]["file"]
        self.assertEqual((f["line"], f["expected"], f["received"], f["connection"]),
                         (3, '"LIST POKER 0 0"', "LIST POKER 1 0", 1))
        for text in (f"{path}:3", 'expected "LIST POKER 0 0"', 'received "LIST POKER 1 0"'):
            self.assertIn(text, server.stderr)
            self.assertIn(text, report["message"])

    def test_captures_are_reused_literally_and_with_offsets(self):
        text = ("match LOGIN (?P<user>\\S+) (?P<seat>\\d+)\n"
                "send ACCEPTED ${user} ${seat+1} $${user}\n"
                "match JOIN ${user} (?P<slot>\\d)\n"
                "expect SEAT ${seat-1}\n")
        server = self.serve({"game": text})
        client = self.connect(server.ports["game"])
        client.send("LOGIN a.b+c 5")
        self.assertEqual(client.line(), "ACCEPTED a.b+c 6 ${user}")
        client.send("JOIN a.b+c 1", "SEAT 4")
        server.wait(10)
        self.assertEqual(server.returncode, 0, server.stderr)

        # The captured value is matched literally, not as a pattern.
        server = self.serve({"game": text})
        client = self.connect(server.ports["game"])
        client.send("LOGIN a.b+c 5")
        client.line()
        client.send("JOIN aXbbc 1")
        report = server.wait(10)
        self.assertEqual(failure(report, "game")["line"], 3)
        self.assertEqual(failure(report, "game")["received"], "JOIN aXbbc 1")

    def test_client_closing_early_fails_the_waiting_line(self):
        server = self.serve({"game": "expect PROTOCOL 4\nexpect PROMOINFO\n"})
        client = self.connect(server.ports["game"])
        client.send("PROTOCOL 4")
        client.close()
        report = server.wait(10)
        self.assertEqual(server.returncode, 1)
        f = failure(report, "game")
        self.assertEqual((f["line"], f["reason"], f["expected"]),
                         (2, "the client closed the connection", '"PROMOINFO"'))

    def test_bad_lines_from_the_client(self):
        cases = [(b"PROTOCOL 4", "without its"), (b"\xff\xfe\n", "not UTF-8")]
        for data, reason in cases:
            with self.subTest(reason=reason):
                server = self.serve({"game": "expect PROTOCOL 4\n"})
                client = self.connect(server.ports["game"])
                client.sock.sendall(data)
                client.sock.shutdown(socket.SHUT_WR)
                report = server.wait(10)
                self.assertIn(reason, failure(report, "game")["reason"])

    def test_time_out_of_an_expected_line(self):
        server = self.serve({"game": "send HELLO\ntimeout 0.3\nmatch PROTOCOL \\d+\n"})
        client = self.connect(server.ports["game"])
        started = time.monotonic()
        report = server.wait(10)
        self.assertLess(time.monotonic() - started, 5)
        f = failure(report, "game")
        self.assertEqual((f["line"], f["reason"], f["expected"]),
                         (3, "timed out after 0.3 s", "a line matching /PROTOCOL \\d+/"))
        self.assertIn("timed out after 0.3 s", server.stderr)
        client.close()

    def test_successive_connections_play_successive_blocks(self):
        server = self.serve({"list": ("expect PROTOCOL 5\nsend FIRST\nclose\n"
                                      "---\n"
                                      "expect PROTOCOL 5\nsend SECOND\nexpect-close\n")})
        first = self.connect(server.ports["list"])
        first.send("PROTOCOL 5")
        self.assertEqual(first.line(), "FIRST")
        self.assertTrue(first.at_eof())
        second = self.connect(server.ports["list"])
        second.send("PROTOCOL 5")
        self.assertEqual(second.line(), "SECOND")
        second.close()
        report = server.wait(10)
        self.assertEqual(server.returncode, 0, server.stderr)
        connections = report["scenarios"]["list"]["connections"]
        self.assertEqual([(c["index"], c["block"], c["closed_by"]) for c in connections],
                         [(1, 1, "server"), (2, 2, "client")])

    def test_connection_beyond_the_file_fails(self):
        server = self.serve({"list": "expect A\nstay-open\n"})
        first = self.connect(server.ports["list"])
        first.send("A")
        server.wait_for_line("list", "A")
        self.connect(server.ports["list"])
        report = server.wait(10)
        self.assertEqual(server.returncode, 1)
        self.assertIn("unexpected connection 2", report["message"])

    def test_missing_connection_is_named_when_stopped(self):
        server = self.serve({"list": "expect A\n---\nexpect B\n"}, timeout=1)
        client = self.connect(server.ports["list"])
        client.send("A")
        report = server.wait(10)
        self.assertEqual(server.returncode, 1)
        self.assertEqual(report["stopped_by"], "the overall time-out of 1 s")
        f = failure(report, "list")
        self.assertEqual(f["line"], 3)
        self.assertIn("before connection 2", f["message"])

    def test_skip_until_ignore_and_answer_rules(self):
        server = self.serve({"game": (
            "ignore INFO poker .*\n"
            "on PING (?P<t>\\S+)\n"
            "reply PONG ${t}\n"
            "next\n"
            "reply PONG ${t}\n"
            "reply PONG again\n"
            "expect PROTOCOL 4\n"
            "skip-until-match LIST (?P<kind>\\w+)\n"
            "send LISTED ${kind}\n"
            "expect DONE\n")})
        client = self.connect(server.ports["game"])
        client.send("PING 1", "INFO poker Amberwood", "PROTOCOL 4")
        self.assertEqual(client.line(), "PONG 1")
        client.send("noise", "PING 2", "LIST poker")
        self.assertEqual(client.lines(3), ["PONG 2", "PONG again", "LISTED poker"])
        client.send("PING 3", "INFO poker Bluegill", "DONE")
        self.assertEqual(client.line(), "PONG 3")
        report = server.wait(10)
        self.assertEqual(server.returncode, 0, server.stderr)
        self.assertEqual(report["scenarios"]["game"]["received"],
                         ["PING 1", "INFO poker Amberwood", "PROTOCOL 4", "noise", "PING 2",
                          "LIST poker", "PING 3", "INFO poker Bluegill", "DONE"])

    def test_stay_open_serves_until_stopped(self):
        server = self.serve({"game": "on PING (?P<t>.*)\nreply PONG ${t}\nexpect A\nstay-open\n",
                             "list": "expect B\n"})
        game = self.connect(server.ports["game"])
        game.send("A")
        list_client = self.connect(server.ports["list"])
        list_client.send("B")
        server.wait_until(lambda r: r["scenarios"]["list"]["complete"])
        time.sleep(0.2)
        self.assertTrue(server.running(), "stay-open keeps the server running")
        game.send("PING 12:00:01", "anything")
        self.assertEqual(game.line(), "PONG 12:00:01")
        report = server.stop()
        self.assertEqual(server.returncode, 0, server.stderr)
        self.assertEqual(report["stopped_by"], "signal SIGTERM")
        self.assertTrue(report["scenarios"]["game"]["complete"])

    def test_lines_after_the_last_step_are_recorded_and_answered_not_checked(self):
        server = self.serve({"game": "on PING (?P<t>.*)\nreply PONG ${t}\nexpect A\n",
                             "list": "expect B\n"})
        game = self.connect(server.ports["game"])
        game.send("A", "PING 1", "whatever")
        self.assertEqual(game.line(), "PONG 1")
        server.wait_for_line("game", "whatever")
        self.connect(server.ports["list"]).send("B")
        report = server.wait(10)
        self.assertEqual(server.returncode, 0, server.stderr)
        self.assertEqual(report["scenarios"]["game"]["received"], ["A", "PING 1", "whatever"])
        self.assertTrue(game.at_eof(), "the server closes held connections when it stops")

    def test_signal_while_waiting_fails_with_the_waiting_line(self):
        server = self.serve({"game": "expect A\nexpect B\n"})
        client = self.connect(server.ports["game"])
        client.send("A")
        server.wait_for_line("game", "A")
        report = server.stop()
        self.assertEqual(server.returncode, 1)
        f = failure(report, "game")
        self.assertEqual(f["line"], 2)
        self.assertIn('stopped by signal SIGTERM', f["message"])
        self.assertIn('waiting for "B"', f["message"])
        client.close()

    def test_loop_replays_and_never_fails(self):
        server = self.serve({"list": "timeout 0.2\nexpect A\nsend ONE\nexpect B\nsend TWO\n"},
                            loop=True)
        for _ in range(2):
            client = self.connect(server.ports["list"])
            client.send("unexpected", "A")
            self.assertEqual(client.line(), "ONE")
            # B never comes: the time-out only warns and the scenario goes on.
            self.assertEqual(client.line(), "TWO")
            client.close()
        early = self.connect(server.ports["list"])
        early.close()
        time.sleep(0.1)
        self.assertTrue(server.running())
        report = server.stop()
        self.assertEqual(server.returncode, 0, server.stderr)
        self.assertTrue(report["ok"])
        self.assertEqual(len(report["scenarios"]["list"]["connections"]), 3)
        self.assertIn('skipped "unexpected"', server.stderr)

    def test_fixed_ports_variables_and_ready_line(self):
        ports = subprocess.run([sys.executable, str(HERE / "free_ports.py"), "3"], check=True,
                               capture_output=True, text=True).stdout.split()
        self.assertEqual(len(set(ports)), 3)
        balancer, list_port, game = ports
        with tempfile.TemporaryDirectory() as folder:
            scenario = os.path.join(folder, "balancer.txt")
            with open(scenario, "w") as f:
                f.write("expect LOBBY4\nsend C:${host}:${game.port}\n"
                        "send L:${host}:${list.port} ${SITE}\n")
            empty = os.path.join(folder, "empty.txt")
            open(empty, "w").close()
            process = subprocess.Popen(
                [sys.executable, str(SERVER), "--scenario", f"balancer={balancer}:{scenario}",
                 "--scenario", f"list={list_port}:{empty}", "--scenario", f"game={game}:{empty}",
                 "--var", "SITE=VZD", "--timeout", "5"],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                ready = json.loads(process.stdout.readline())
                self.assertEqual(ready["ports"], {"balancer": int(balancer),
                                                  "list": int(list_port), "game": int(game)})
                client = self.connect(int(balancer))
                client.send("LOBBY4")
                self.assertEqual(client.lines(2), [f"C:127.0.0.1:{game}",
                                                   f"L:127.0.0.1:{list_port} VZD"])
                for port in (list_port, game):
                    Client(int(port)).close()
                client.close()
                self.assertEqual(process.wait(10), 0, process.stderr.read())
            finally:
                process.kill()
                process.wait()
                process.stdout.close()
                process.stderr.close()

    def test_bad_scenario_files_exit_2_with_file_and_line(self):
        cases = [("send A\nsned B\n", 2, "unknown directive 'sned'"),
                 ("match (unclosed\n", 1, "bad regular expression"),
                 ("close\nsend A\n", 2, "nothing may follow 'close'"),
                 ("reply A\n", 1, "'reply' must follow an 'on' line"),
                 ("pause soon\n", 1, "'pause' needs a number of seconds"),
                 ("flood many 0 X\n", 1, "'flood' wants COUNT RATE TEXT")]
        with tempfile.TemporaryDirectory() as folder:
            for text, line, message in cases:
                with self.subTest(message=message):
                    path = os.path.join(folder, "bad.txt")
                    with open(path, "w") as f:
                        f.write(text)
                    result = subprocess.run(
                        [sys.executable, str(SERVER), "--scenario", f"x=0:{path}"],
                        capture_output=True, text=True, timeout=10)
                    self.assertEqual(result.returncode, 2)
                    self.assertIn(f"{path}:{line}: {message}", result.stderr)

    def test_hostile_floods_marks_and_listeners(self):
        server = self.serve(
            {"game": "mark start\nflood 5 0 L${i} ${pad:3} ${host}\nflood 4 1000 M${i%2} ${i}\n"
                     "flood-start 3 0 B\nexpect DONE\nmark end\n"},
            extra_args=["--hostile", "shut=0:close", "--hostile", "mute=0:silent"])
        client = self.connect(server.ports["game"])
        self.assertEqual(client.lines(5), [f"L{k} xxx 127.0.0.1" for k in range(5)])
        self.assertEqual(client.lines(4), ["M0 0", "M1 1", "M0 2", "M1 3"])
        self.assertEqual(client.lines(3), ["B"] * 3)
        for name in ("shut", "mute"):
            socket.create_connection(("127.0.0.1", server.ports[name]), timeout=5).close()
        with socket.create_connection(("127.0.0.1", server.ports["shut"]), timeout=5) as shut:
            self.assertEqual(shut.recv(10), b"")  # closed at once
        server.wait_until(lambda r: r["hostile"]["listeners"]["shut"]["connections"] == 2
                          and r["hostile"]["listeners"]["mute"]["connections"] == 1)
        client.send("DONE")
        report = server.wait(10)
        marks = report["hostile"]["marks"]
        self.assertGreaterEqual(marks["end"], marks["start"])
        self.assertIn("<flood of 5 lines>", report["scenarios"]["game"]["connections"][0]["sent"])
        floods = report["hostile"]["floods"]
        self.assertEqual([(f["scenario"], f["count"], f["sent"]) for f in floods],
                         [("game", 5, 5), ("game", 4, 4), ("game", 3, 3)])
        self.assertTrue(all(marks["start"] <= f["start"] <= f["end"] for f in floods))

    def test_undefined_variable_fails_at_its_line(self):
        server = self.serve({"game": "send ${nobody}\n"})
        self.connect(server.ports["game"])
        report = server.wait(10)
        self.assertEqual(failure(report, "game")["line"], 1)
        self.assertIn("undefined variable ${nobody}", report["message"])


class HttpTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name) / "site"
        (self.root / "files").mkdir(parents=True)
        self.manifest = b"<?xml version='1.0'?><files/>\n"
        self.blob = bytes(range(256)) * 4
        (self.root / "latest.xml").write_bytes(self.manifest)
        (self.root / "files" / "Lobby").write_bytes(self.blob)
        (pathlib.Path(folder.name) / "secret.txt").write_text("outside")

    def serve(self, rules=()):
        server = ScenarioServer(http={"web": self.root}, http_rules=rules, timeout=20)
        server.start()
        self.addCleanup(server.stop)
        return server

    def get(self, server, path, method="GET", connection=None):
        conn = connection or http.client.HTTPConnection("127.0.0.1", server.ports["web"],
                                                        timeout=5)
        try:
            conn.request(method, path)
            response = conn.getresponse()
            return response, response.read()
        finally:
            if connection is None:
                conn.close()

    def test_get_head_missing_and_outside_paths_on_one_connection(self):
        server = self.serve()
        conn = http.client.HTTPConnection("127.0.0.1", server.ports["web"], timeout=5)
        self.addCleanup(conn.close)
        response, body = self.get(server, "/latest.xml?v=1", connection=conn)
        sock = conn.sock
        self.assertEqual((response.status, body), (200, self.manifest))
        self.assertEqual(response.getheader("Content-Type"), "text/xml")
        response, body = self.get(server, "/files/Lobby", "HEAD", conn)
        self.assertEqual((response.status, response.getheader("Content-Length"), body),
                         (200, str(len(self.blob)), b""))
        for path in ("/missing.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/files"):
            with self.subTest(path=path):
                response, _ = self.get(server, path, connection=conn)
                self.assertEqual(response.status, 404)
        response, _ = self.get(server, "/latest.xml", "POST", conn)
        self.assertEqual(response.status, 501)
        self.assertIs(conn.sock, sock, "every request went over one kept-alive connection")
        conn.close()
        report = server.stop()
        self.assertEqual(server.returncode, 0, server.stderr)
        requests = report["http"]["web"]["requests"]
        self.assertEqual([(r["method"], r["path"], r["status"]) for r in requests],
                         [("GET", "/latest.xml?v=1", 200), ("HEAD", "/files/Lobby", 200),
                          ("GET", "/missing.txt", 404), ("GET", "/../secret.txt", 404),
                          ("GET", "/%2e%2e/secret.txt", 404), ("GET", "/files", 404),
                          ("POST", "/latest.xml", 501)])

    def test_tour_pages_carry_the_player_frame_and_its_time_spans(self):
        server = ScenarioServer(http={"web": self.root, "social": self.root}, timeout=20,
                                extra_args=["--web-standin", "web=social",
                                            "--tour-duration", "Grid=0"])
        server.start()
        self.addCleanup(server.stop)
        for name, duration in (("TopMenu", 12), ("SideMenu", 12), ("PlayerDisplay", 12),
                               ("Grid", 0)):
            with self.subTest(page=name):
                response, body = self.get(server, f"/tour/{name}/{name}.html")
                self.assertEqual(response.status, 200)
                self.assertIn(b'<iframe class="tscplayer_inline"', body)
                self.assertIn(f"duration={duration}\"".encode(), body)
        response, body = self.get(server, "/tour/player.html?duration=12")
        for marker in (b'<span id="current_time_display">', b'<span id="duration_display">',
                       b'id="videoClickToPlay"', b'id="videoClickToPlayLink"'):
            self.assertIn(marker, body)
        self.assertEqual(self.get(server, "/tour/Other/Other.html")[0].status, 404)
        for bad in ("Grid", "Grid=x", "Lobby=3"):
            with self.subTest(switch=bad):
                result = subprocess.run(
                    [sys.executable, str(SERVER), "--http", f"web=0:{self.root}",
                     "--http", f"social=0:{self.root}", "--web-standin", "web=social",
                     "--tour-duration", bad], capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertIn("--tour-duration wants NAME=SECONDS", result.stderr)

    def test_switches_from_the_command_line(self):
        server = self.serve(["/latest.xml status=503", "/files/* truncate=10",
                             "/files/Lobby corrupt", "/slow* delay=0.3 status=204"])
        response, body = self.get(server, "/latest.xml")
        self.assertEqual(response.status, 503)

        # Truncated: the full length is announced, ten bytes come, then the close.
        sock = socket.create_connection(("127.0.0.1", server.ports["web"]), timeout=5)
        sock.sendall(b"GET /files/Lobby HTTP/1.1\r\nHost: x\r\n\r\n")
        data = b""
        while chunk := sock.recv(65536):
            data += chunk
        sock.close()
        head, _, body = data.partition(b"\r\n\r\n")
        self.assertIn(f"Content-Length: {len(self.blob)}".encode(), head)
        self.assertEqual(body, bytes(b ^ 0xFF for b in self.blob[:10]))

        started = time.monotonic()
        response, _ = self.get(server, "/slow/x")
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertEqual(response.status, 204)
        report = server.stop()
        self.assertEqual([r["sent"] for r in report["http"]["web"]["requests"]][1], 10)

    def test_corrupt_keeps_the_length(self):
        server = self.serve(["/files/Lobby corrupt"])
        response, body = self.get(server, "/files/Lobby")
        self.assertEqual(len(body), len(self.blob))
        self.assertNotEqual(body, self.blob)

    def test_control_file_changes_the_rules_while_running(self):
        server = self.serve()
        self.assertEqual(self.get(server, "/latest.xml")[0].status, 200)
        server.set_http_rules("# the manifest is gone\n/latest.xml status=404\n")
        self.assertEqual(self.get(server, "/latest.xml")[0].status, 404)
        server.set_http_rules("/latest.xml bogus\n")  # a bad file keeps the last good rules
        self.assertEqual(self.get(server, "/latest.xml")[0].status, 404)
        server.set_http_rules("")
        self.assertEqual(self.get(server, "/latest.xml")[0].status, 200)
        server.stop()
        self.assertIn("unknown switch 'bogus'", server.stderr)


class HttpsWebSideTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        (self.root / "hello.txt").write_text("hello")
        self.server = ScenarioServer(https={"web": self.root}, timeout=30)
        self.server.start(ready_timeout=30)
        self.addCleanup(self.server.stop)

    def connect(self, context):
        return http.client.HTTPSConnection("localhost", self.server.ports["web"], timeout=5,
                                           context=context)

    def test_certificate_is_checked_against_the_test_ca_only(self):
        trusting = ssl.create_default_context(cafile=self.server.ca)
        conn = self.connect(trusting)
        conn.request("GET", "/hello.txt")
        self.assertEqual(conn.getresponse().read(), b"hello")
        conn.close()
        # The same check by address: the certificate names 127.0.0.1 too.
        conn = http.client.HTTPSConnection("127.0.0.1", self.server.ports["web"], timeout=5,
                                           context=trusting)
        conn.request("GET", "/hello.txt")
        self.assertEqual(conn.getresponse().status, 200)
        conn.close()
        with self.assertRaises(ssl.SSLCertVerificationError):
            conn = self.connect(ssl.create_default_context())  # the system roots only
            conn.request("GET", "/hello.txt")

    def test_sign_up_checks_submit_and_upload(self):
        conn = self.connect(ssl.create_default_context(cafile=self.server.ca))
        self.addCleanup(conn.close)

        def call(method, path, body=None, headers=None):
            conn.request(method, path, body=body, headers=headers or {})
            response = conn.getresponse()
            return response.status, response.read().decode()
        self.assertEqual(call("GET", "/client/check_username.php?username=ann&sitecode=VZD"),
                         (200, "result=Success&message=ann+is+available"))
        self.assertEqual(call("GET", "/client/check_screenname.php?screenname=TakenOne"),
                         (200, "result=Failed&message=TakenOne+is+taken"))
        form = "Pokername=VZD&UserName=ann&ScreenName=Ann+B&Password=p%26w&email=a%40b.c"
        kind = {"Content-Type": "application/x-www-form-urlencoded"}
        self.assertEqual(call("POST", "/client/signup.php", form, kind),
                         (200, "result=SUCCESS&message=Welcome+Ann+B%2C+your+account+is+ready"))
        # The name is taken now.
        self.assertEqual(call("POST", "/client/signup.php", form, kind)[1],
                         "result=Failed&message=That+user+name+is+taken%2C+sorry")
        self.assertEqual(call("POST", "/client/signup.php", "UserName=bob", kind)[1],
                         "result=Failed&message=All+fields+must+be+filled+out")
        boundary = "xYz"
        upload = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"file\"; "
                  f"filename=\"ann_1.png\"\r\nContent-Type: image/bmp\r\n\r\nPNGDATA\r\n"
                  f"--{boundary}--\r\n")
        self.assertEqual(call("POST", "/images/tmpUpFFace/upload_file.php", upload,
                              {"Content-Type": f"multipart/form-data; boundary={boundary}"}),
                         (200, "Stored in: upload/ann_1.png"))
        self.assertEqual(call("GET", "/images/tmpUpFFace/upload/ann_1.png"), (200, "PNGDATA"))
        report = self.server.stop()
        posts = [r for r in report["http"]["web"]["requests"] if r["method"] == "POST"]
        self.assertEqual(posts[0]["body"]["form"]["Password"], "p&w")
        self.assertEqual(posts[-1]["body"]["files"], ["file"])


# The refer-a-friend promotion that the demo's logins end with.
REFER = ("/images/promotions/refer_friends.png /images/promotions/zentak_logo.png Refer_a_Friend "
         "none invite_your_friends_to_Zentak:_every_friend_who_signs_up_and_plays_brings_you_"
         "free_credits localhost refer_a_friend refer_friends_2026 M 3")


class DemoPagesTest(unittest.TestCase):
    def test_every_page_of_the_demo_settings_opens(self):
        """The settings web_settings.py writes for the demo: every page the lobby, a table
        and a tournament window open, and every link of the demo's promotions and
        notifications, joined as the client joins them, is a page of the web side."""
        import configparser
        import re
        import web_settings
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        server = ScenarioServer(https={"web": root}, http={"social": root}, timeout=30,
                                extra_args=["--web-standin", "web=social"])
        server.start(ready_timeout=30)
        self.addCleanup(server.stop)
        ready = root / "ready.json"
        ready.write_text(json.dumps({"ports": server.ports, "ca": server.ca, "tls": ["web"]}))
        config = root / "Config.Dat"
        config.write_text((HERE.parent.parent / "assets" / "files" / "Config.Dat")
                          .read_text(encoding="utf-8"), encoding="utf-8")
        web_settings.point(ready, config, "web", "social")
        ini = configparser.RawConfigParser(strict=False)
        ini.read(config, encoding="utf-8")
        domain, support = ini["Client"]["Domain_name"], ini["Constants"]["supportDomain"]
        self.assertEqual(domain, f"https://localhost:{server.ports['web']}")
        pages = {"home": domain + "/", "support": support,
                 "live chat": support + "/livechat/chat.php?SESSIONVAR!skill=VZD&cmd=file"}
        for key, value in ini["URLs"].items():
            if key in ("pagesignup", "pagesignupfacebooklink"):
                continue  # the sign-up's own roads, tested with the stand-in
            if "%s" in value:
                pages[key] = value.replace("%s", domain, 1).replace("%s", "x")
            else:
                pages[key] = domain + value + {"pagesharetourneylink": "5101",
                                               "clientaccount": "&username=alice"}.get(key, "")
        self.assertGreaterEqual(len(pages), 15)
        links = re.findall(r"^reply (?:NOTIFICATION|PROMODATA|POPUPDATA) .* (/[\w/.-]+"
                           r"\.(?:html|php))\b", (SCENARIOS / "demo_game.txt").read_text(),
                           re.MULTILINE)
        self.assertEqual(len(set(links)), 3)
        pages.update({link: domain + link for link in links})
        context = ssl.create_default_context(cafile=server.ca)
        for name, address in pages.items():
            with self.subTest(page=name, address=address):
                self.assertTrue(address.startswith(domain + "/"), address)
                conn = http.client.HTTPSConnection("localhost", server.ports["web"], timeout=5,
                                                   context=context)
                conn.request("GET", address[len(domain):])
                response = conn.getresponse()
                self.assertEqual(response.status, 200)
                self.assertTrue(response.getheader("Content-Type").startswith("text/html"))
                response.read()
                conn.close()


class DemoTest(unittest.TestCase):
    """The demo as the client sees it: every line has the record format the lobby reads."""

    CURRENCIES = {"XJQ", "USD", "FUN", "EUR", "PTS", "BTC", "CRD"}
    KINDS = {"GS", "GM", "LS", "LM", "WS", "WM", "SS", "SM", "FS", "FM", "ES", "EM", "DS", "DM"}

    def setUp(self):
        # As tools/run starts it: the dealer and the director answer their lines.
        self.server = ScenarioServer(demo.SCENARIO_FILES, loop=True, timeout=20,
                                     extra_args=demo.dealer_args() + ["--bot-chat", "0"])
        self.server.start()
        self.addCleanup(self.server.stop)

    def check_burst(self, lines, head):
        self.assertTrue(lines[0].startswith(f"TOTAL {head.split()[1]} "), lines[0])
        self.assertEqual(int(lines[0].split()[2]), len(lines) - 3)
        self.assertTrue(lines[-2].startswith("TS "))
        self.assertEqual(lines[-1], "#END")
        records = [line.split("|") for line in lines[1:-2]]
        for fields in records:
            self.assertEqual(fields[0], head)
            self.assertIn(fields[1], self.CURRENCIES)
            self.assertIn(fields[9].lower(), ("all", "vzd"))
        return records

    def client(self, name):
        client = Client(self.server.ports[name])
        self.addCleanup(client.close)
        return client

    def full_lists(self, lists):
        lists.send("PROTOCOL 5", "LIST POKER 0 0")
        rings = self.check_burst(lists.until("#END"), "CHANNEL POKER")
        lists.send("LIST t_poker")
        tourns = self.check_burst(lists.until("#END"), "CHANNEL T_POKER")
        return rings, tourns

    def test_balancer_names_the_game_server_first(self):
        ports = self.server.ports
        balancer = self.client("balancer")
        balancer.send("LOBBY4")
        self.assertEqual(balancer.lines(2), [f"C:127.0.0.1:{ports['game']}",
                                             f"L:127.0.0.1:{ports['list']}"])

    def test_list_bursts(self):
        lists = self.client("list")
        rings, tourns = self.full_lists(lists)
        self.assertGreaterEqual(len(rings), 25)
        tables = [fields[2] for fields in rings]
        self.assertEqual(len(set(tables)), len(tables))
        for fields in rings:
            self.assertEqual(len(fields), 10, fields)
            self.assertNotIn(" ", fields[2], "INFO replies need one-word table names")
            players, free, _, _ = [int(v) for v in fields[5:9]]  # else the record is dropped
            self.assertIn(players + free, (2, 6, 8, 9, 10))
        self.assertGreaterEqual(len({fields[4] for fields in rings}), 4, "several games")

        self.assertGreaterEqual(len(tourns), 10)
        for fields in tourns:
            self.assertEqual(len(fields), 11, fields)
            self.assertIn(fields[4][:2], self.KINDS)
            [int(v) for v in fields[3].split(" ") + fields[5:8]]
            self.assertIn(fields[8], "01234")
        self.assertTrue({"GS", "GM"} & {fields[4][:2] for fields in tourns}, "Sit&Gos")

        pinged = False
        for request in ["UPDATE poker 1", "UPDATE t_poker 1"] * 4:
            lists.send(request)
            burst = lists.until("#END")
            if burst[0].startswith("PING "):
                pinged = True
                lists.send("PONG " + burst.pop(0).split(" ", 1)[1])
            self.check_burst(burst, "CHANNEL T_POKER" if "t_poker" in request else
                             "CHANNEL POKER")
        self.assertTrue(pinged)
        lists.close()
        self.server.stop()
        self.assertEqual(self.server.stderr, "", "the demo answers every line")

    def test_the_names_to_try(self):
        """The names the README offers: each login refusal, an account short of money whose
        buy-ins are refused, and a social login greeted with the social network's name."""
        refusals = [("wrongpass", "DENIED: wrong password"),
                    ("banned", "DENIED: login banned banned"),
                    ("nodatabase", "DENIED: Database unavailable")]
        for name, line in refusals:
            with self.subTest(name=name):
                game = self.client("game")
                game.send("PROTOCOL 4", f"LOGIN {name} s3cret VZD 0")
                self.assertEqual(game.line(), line)
                game.close()
        game = self.client("game")
        game.send("PROTOCOL 4", "LOGIN broke s3cret VZD 0", "UPBAL ALL")
        self.assertEqual(game.line(), "ACCEPTED broke 40119")
        # The login's own balance line, then the answer to UPBAL ALL: the same wallet.
        balances = [x for x in game.until("PROMODATA POPUP " + REFER) if x.startswith("BALANCE")]
        balances.append(next(x for x in iter(game.line, None) if x.startswith("BALANCE ")))
        self.assertEqual(balances, ["BALANCE XJQ=150 FUN=100 EUR=50 PTS=10 BTC=0 CRD=100"] * 2)
        game.send("TOURNJOIN 0 5201", "TOURN 0 register -1")
        refusal = next(x for x in iter(game.line, None) if " ERR " in x or " ok register" in x)
        self.assertEqual(refusal, "GR 0 tournament ERR E6010 5201 Insufficient funds")
        game.close()
        game = self.client("game")
        game.send("PROTOCOL 4", "LOGIN XXX 1000123456 VZD 1 EAATtoken")
        self.assertEqual(game.line(), "ACCEPTED newplayer 40118")
        game.close()

    def test_game_answers(self):
        rings, tourns = self.full_lists(self.client("list"))
        game = self.client("game")
        game.send("PROTOCOL 4", "PROMOINFO", "GUID 1234", "POPUPINFO", "PING 12:00:01")
        # The session's promotions, then the start-up one; each record has all its words.
        promos = [game.line() for _ in range(4)]
        self.assertEqual([p.split(" ")[0] + " " + p.split(" ")[1] for p in promos],
                         ["PROMODATA BUTTON", "PROMODATA BANNER", "PROMODATA POPUP",
                          "POPUPDATA " + promos[3].split(" ")[1]])
        self.assertEqual(len(promos[2].split(" ")), 13)
        self.assertEqual(len(promos[3].split(" ")), 11)
        self.assertEqual(game.line(), "PONG 12:00:01")
        # Every listed table, as the dealer seats it.
        for fields in rings:
            name, players, free, waiting = fields[2], int(fields[5]), int(fields[6]), int(fields[8])
            with self.subTest(table=name):
                game.send(f"INFO poker {name}")
                replies = {}
                while "waiting" not in replies:
                    words = game.line().split(" ")
                    self.assertEqual(words[:5], ["GR", "0", "poker", "info", name])
                    replies[words[5]] = words[6:]
                items = replies.get("players", [""])[0].rstrip(",").split(",")
                self.assertEqual(len(items) // 3 if items != [""] else 0, players)
                self.assertEqual(int(replies["waiting"][0]), waiting)
                if waiting:
                    self.assertEqual(len(replies["waiting"][1].split(",")), waiting)
                rules = dict(word.split("=") for word in replies["rules"])
                self.assertEqual(int(rules["max_player"]), players + free)
        for fields in tourns:
            game.send(f"TOURNINFO {fields[2]}")
            words = game.line().split(" ")
            self.assertEqual(words[:5], ["TR", fields[2], "tournament", "info", "stats"])
            values = dict(word.split("=", 1) for word in words[5:])
            self.assertEqual(values["tourn_id"], fields[2])
            self.assertEqual(values["players_registered"], fields[5])
            for key in ("cur_time", "tourn_img", "tourn_min_players", "tourn_name", "started"):
                self.assertIn(key, values)
        game.send("LOGIN Wren s3cret VZD 0")
        self.assertEqual(game.line().split(" ")[:2], ["ACCEPTED", "Wren"])
        self.assertEqual(game.line().split(" ")[:4], ["GR", "0", "tournament", "ulgames"])
        # The company, the avatar, the notifications and a promotion come with the login, then
        # the balance answers.
        game.send("UPBAL ALL")
        families = []
        line = game.line()
        while not line.startswith("BALANCE "):
            families.append(" ".join(line.split(" ")[:2]))
            line = game.line()
        self.assertEqual(families[:2], ["COMPANY 17", "VORLAK_SOLDIER SOLDIER"])
        self.assertEqual(families[-5:], ["VORLAK_SOLDIER EQUIPMENT"] + ["NOTIFICATION SYSTEM"] * 2 +
                         ["NOTIFICATION REQ_COMPANY", "PROMODATA POPUP"])
        balance = dict(word.split("=") for word in line.split(" ")[1:])
        self.assertTrue({"CRD", "PTS", "FUN", "XJQ"} <= set(balance))
        game.close()

        report = self.server.stop()
        self.assertEqual(self.server.returncode, 0)
        self.assertEqual(self.server.stderr, "", "the demo answers every line")
        self.assertEqual(report["scenarios"]["game"]["received"][:2], ["PROTOCOL 4", "PROMOINFO"])


if __name__ == "__main__":
    unittest.main()
