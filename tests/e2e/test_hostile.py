"""The real Lobby against servers that flood it, stream early, close at once or never answer:
it keeps answering, its memory stays bounded, it reconnects at a measured pace and a stop
signal still ends it."""

import os
import time
import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER, GAME_HEADER

LIST_HEADER = """\
ignore PONG .*
ignore UPDATE .*
"""

# Peak resident memory the lobby may reach in the floods below. The lobby alone takes about
# 100 MB here; each connection holds at most 64 MB of text waiting to be taken.
PEAK_RSS_LIMIT_MB = 400


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM in /proc")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def game(body):
    return GAME_HEADER + "expect PROTOCOL 4\nexpect PROMOINFO\n" + body


class Hostile(unittest.TestCase):
    def run_lobby(self, scenarios, until, timeout=120, extra_args=()):
        """Starts the lobby against the scenarios, waits for until(report), stops the lobby and
        returns (report, lobby peak RSS in MB, lobby output). The wait includes the program's
        start, which a loaded machine stretches."""
        with ClientFolder() as folder, ScenarioServer(scenarios, timeout=timeout + 60,
                                                      extra_args=extra_args) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            try:
                server.wait_until(until, timeout=timeout)
                ok = True
            except AssertionError:
                ok = False
                live = server.live_report() or {}
                detail = {n: (sc.get("message"), sc["received"][-5:], len(sc["received"]),
                              [c["sent"][-3:] for c in sc["connections"]])
                          for n, sc in live.get("scenarios", {}).items()}
                print("REPORT", live.get("hostile"), detail)
            self.assertIsNone(lobby.poll(), "the lobby must stay up")
            peak = peak_rss_mb(lobby.pid)
            print(f"peak RSS {peak:.0f} MB", flush=True)
            code, out = folder.stop(lobby)
            self.assertTrue(ok, f"not reached in {timeout} s; lobby output:\n{out[-3000:]}")
            self.assertEqual(code, 0, out[-3000:])
            report = server.stop()
            return report, peak, out

    def test_pings_are_answered_within_a_second_during_a_list_flood(self):
        # 200,000 records for 20,000 tables at 50,000 a second; PINGs on both connections meanwhile.
        list_ = LIST_HEADER + """\
expect PROTOCOL 5
expect LIST POKER 0 0
send TOTAL POKER 200
flood-start 200000 50000 CHANNEL POKER|FUN|Table${i%20000}|1/2 NL|Texas Hold'em|3|6|1250|0|all
pause 1.5
mark list-ping
send PING 1
match PONG 1
mark list-pong
pause 1
mark list-ping-2
send PING 2
match PONG 2
mark list-pong-2
stay-open
"""
        game_ = game("""\
pause 2
mark game-ping
send PING 10:00:00
expect PONG 10:00:00
mark game-pong
stay-open
""")
        report, peak, _ = self.run_lobby(
            {"balancer": BALANCER, "list": list_, "game": game_},
            lambda r: {"list-pong-2", "game-pong"} <= r["hostile"]["marks"].keys())
        marks = report["hostile"]["marks"]
        print({k: round(v - marks["list-ping"], 3) for k, v in marks.items()}, flush=True)
        for ping, pong in (("list-ping", "list-pong"), ("list-ping-2", "list-pong-2"),
                           ("game-ping", "game-pong")):
            self.assertLess(marks[pong] - marks[ping], 1.0, (ping, marks))
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)

    def test_long_and_unknown_game_lines_keep_memory_bounded(self):
        # 2,500 unknown lines of 16,000 characters at 8 MB a second, then 200,000 short ones;
        # the PING after them is answered (perhaps before they were handled), the join after
        # them once all were handled.
        game_ = game("""\
flood 2500 500 ZZLONG ${i} ${pad:16000}
flood 200000 0 ZZSHORT ${i} unknown
send PING 10:00:01
send GR 0 tournament rejoin 9001
skip-until TOURNJOIN 0 9001
stay-open
""")
        report, peak, _ = self.run_lobby(
            {"balancer": BALANCER, "list": LIST_HEADER + "ignore .*\nstay-open\n", "game": game_},
            lambda r: {"PONG 10:00:01", "TOURNJOIN 0 9001"} <= set(r["scenarios"]["game"]["received"]))
        self.assertEqual(len(report["scenarios"]["game"]["connections"]), 1)
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)

    def test_keep_alive_words_are_answered_at_once_behind_long_lines_and_repeated_records(self):
        # The game server floods 32 MB of 16,000-character lines as fast as the socket takes
        # them, with PINGs in between; the list server sends one record 200,000 times in
        # pieces of 20,000, each followed by a PING. Every PING is answered within a second.
        game_ = game("flood-start 2000 0 ZZLONG ${i} ${pad:16000}\n" + "".join(
            f"pause 0.3\nmark game-ping-{k}\nsend PING 10:00:{k:02d}\n"
            f"skip-until PONG 10:00:{k:02d}\nmark game-pong-{k}\n" for k in range(6)) +
            "stay-open\n")
        record = "CHANNEL POKER|FUN|Lonely|1/2 NL|Texas Hold'em|3|6|1250|0|all"
        list_ = (LIST_HEADER + "expect PROTOCOL 5\nexpect LIST POKER 0 0\nsend TOTAL POKER 1\n" +
                 "".join(f"flood 20000 0 {record}\nmark list-ping-{k}\nsend PING {k}\n"
                         f"match PONG {k}\nmark list-pong-{k}\n" for k in range(10)) +
                 "stay-open\n")
        report, peak, _ = self.run_lobby(
            {"balancer": BALANCER, "list": list_, "game": game_},
            lambda r: {"list-pong-9", "game-pong-5"} <= r["hostile"]["marks"].keys(), timeout=60)
        marks = report["hostile"]["marks"]
        waits = {name: marks[name.replace("-ping-", "-pong-")] - t
                 for name, t in marks.items() if "-ping-" in name}
        print("PONG waits", {k: round(v, 3) for k, v in waits.items()}, flush=True)
        self.assertEqual(len(waits), 16, marks)
        for name, wait in waits.items():
            self.assertLess(wait, 1.0, (name, waits))
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)

    def test_early_game_lines_are_handled_once_the_list_server_is_known(self):
        # The game server streams while the balancer still holds back the list server.
        balancer = "expect LOBBY4\nsend C:${host}:${game.port}\npause 2\nsend L:${host}:${list.port}\nexpect-close\n"
        game_ = game("""\
flood 100000 0 ZZEARLY ${i}
send PING 10:00:02
expect PONG 10:00:02
stay-open
""")
        report, peak, _ = self.run_lobby(
            {"balancer": balancer, "list": LIST_HEADER + "ignore .*\nstay-open\n", "game": game_},
            lambda r: "PONG 10:00:02" in r["scenarios"]["game"]["received"])
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)

    def test_early_streaming_past_the_window_is_held_back_and_then_handled(self):
        # 96 MB before the list server is named: more than a connection holds waiting. The
        # server is held back meanwhile, nothing is cut, and once the list server is known
        # the lines are handled and the PING behind them is answered on the same connection.
        balancer = ("expect LOBBY4\nsend C:${host}:${game.port}\npause 4\nmark list-named\n"
                    "send L:${host}:${list.port}\nexpect-close\n")
        game_ = game("flood 6000 0 ZZEARLY ${i} ${pad:16000}\nsend PING 10:00:03\n"
                     "skip-until PONG 10:00:03\nstay-open\n")
        report, peak, _ = self.run_lobby(
            {"balancer": balancer, "list": LIST_HEADER + "ignore .*\nstay-open\n", "game": game_},
            lambda r: "PONG 10:00:03" in r["scenarios"]["game"]["received"], timeout=90)
        self.assertEqual(len(report["scenarios"]["game"]["connections"]), 1)
        flood = report["hostile"]["floods"][0]
        self.assertEqual(flood["sent"], 6000)
        self.assertGreater(flood["end"], report["hostile"]["marks"]["list-named"])
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)

    def test_a_rejoin_flood_opens_one_window_per_tournament_within_the_limit(self):
        game_ = game("""\
flood 20000 0 GR 0 tournament rejoin 9001
flood 100 0 GR 0 tournament rejoin 7${i}
send PING 10:00:04
skip-until PONG 10:00:04
stay-open
""")
        report, _, _ = self.run_lobby(
            {"balancer": BALANCER, "list": LIST_HEADER + "ignore .*\nstay-open\n", "game": game_},
            # The PONG may overtake the flood: wait for the last join itself.
            lambda r: {"PONG 10:00:04", "TOURNJOIN 49 748"} <= set(r["scenarios"]["game"]["received"]))
        joins = [l for l in report["scenarios"]["game"]["received"] if l.startswith("TOURNJOIN")]
        # The first window takes slot 0 and keeps its id; the other ids fill the 49 slots
        # left of the default limit of 50 tournament windows, and the rest are refused.
        self.assertEqual(joins[:20000], ["TOURNJOIN 0 9001"] * 20000)
        self.assertEqual(joins[20000:], [f"TOURNJOIN {k + 1} 7{k}" for k in range(49)])

    def test_a_balancer_that_closes_at_once_is_tried_with_growing_pauses(self):
        with ClientFolder() as folder, ScenarioServer(
                {}, timeout=120, extra_args=["--hostile", "balancer=0:close"]) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            # The ten seconds count from the first try: a loaded machine stretches the start.
            server.wait_until(
                lambda r: r["hostile"]["listeners"]["balancer"]["connections"] >= 1, timeout=60)
            time.sleep(10)
            cpu = cpu_seconds(lobby.pid)
            self.assertIsNone(lobby.poll())
            folder.stop(lobby)
            count = server.stop()["hostile"]["listeners"]["balancer"]["connections"]
        print(f"{count} connections, {cpu:.2f} s of CPU in 10 s", flush=True)
        # Pauses of 0.5, 1, 2, 4 and 5 s: five or six connections in 10 s.
        self.assertGreaterEqual(count, 3)
        self.assertLessEqual(count, 8)
        self.assertLess(cpu, 3.0)  # the start itself takes most of it

    def test_a_stop_signal_ends_a_lobby_whose_balancer_never_answers(self):
        with ClientFolder() as folder, ScenarioServer(
                {}, timeout=60, extra_args=["--hostile", "balancer=0:silent"]) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_until(
                lambda r: r["hostile"]["listeners"]["balancer"]["connections"] == 1, timeout=60)
            time.sleep(0.5)
            started = time.monotonic()
            code, out = folder.stop(lobby)
            self.assertLess(time.monotonic() - started, 2.0, out)
            server.stop()

    def test_a_stop_signal_leaves_the_open_table_and_says_goodbye(self):
        # A seat offer carrying terminal escapes (the client asks for the seat's balance): none
        # of them may reach the output.
        game_ = game("""\
send GR 0 poker ok join
send GR 0 poker state end
send GR 0 poker can buyin 2 \x1b]0;owned\x07\x1b[2J
expect CLIENT 0 canbuy
expect UPBAL ALL
send PING 10:00:05
expect PONG 10:00:05
expect CLIENT 0 leave
expect QUIT leaving morvelant
expect-close
""")
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST_HEADER + "ignore .*\nstay-open\n", "game": game_},
                timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("game", r"PONG 10:00:05", timeout=20)
            started = time.monotonic()
            code, out = folder.stop(lobby)
            elapsed = time.monotonic() - started
            server.wait(timeout=10)
            server.assert_ok()
            self.assertEqual(folder.dialogs(), [])
        self.assertEqual(code, 0, out)
        self.assertLess(elapsed, 2.0)
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\x07", out)


if __name__ == "__main__":
    unittest.main()
