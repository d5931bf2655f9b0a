"""The real Lobby seated at a table while the server floods it: a hand stream with its sounds,
chat, tables opened and closed, prompts. It does not crash, answers every PING on both
connections, keeps its one game connection, stays within its memory and obeys a stop signal.

ZENTAK_FLOOD_SCALE (default 1) scales the flood sizes, for slow machines or longer runs.
ZENTAK_PONG_LIMIT (seconds, default 1) is the bound every PONG must meet."""

import os
import re
import sys
import time
import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "server"))
from hostile import seated_table  # noqa: E402

SCALE = float(os.environ.get("ZENTAK_FLOOD_SCALE", "1"))
PONG_LIMIT = float(os.environ.get("ZENTAK_PONG_LIMIT", "1"))
# The lobby alone takes about 100 MB; each connection holds at most 64 MB of text waiting.
PEAK_RSS_LIMIT_MB = 400
USER = "morvelant"


def scaled(n):
    return max(1, int(n * SCALE))


# One hand of three seats with me at seat 2: blinds, cards, calls and a raise, a win. 21 lines,
# 14 of them with a sound.
HAND = "\\n".join(f"GRB 0 poker {w}" for w in (
    "start", "dealer 0", "ante 2 5 kind=1", "ante 4 10 kind=2", "end ante",
    "deal 2 xx", "deal 4 xx", "deal 0 xx", "stage bet 20",
    "turn 20 0", "call 0 10", "turn 20 2", "raise 2 5 20 30", "turn 20 4", "call 4 20",
    "turn 20 0", "call 0 20", "end bet", "distribute 100 2 90 0", "winner 2 90", "end game"))
HAND_LINES = 21

GAME_HEAD = f"""\
on PING (?P<t>.*)
reply PONG ${{t}}
ignore INFO .*
ignore GUID .*
ignore POPUPINFO
ignore UPBAL .*
ignore UPDATE .*
ignore CLIENT .*
expect PROTOCOL 4
expect PROMOINFO
send ACCEPTED {USER} 42
seated 0 {USER}
"""

# Answered by the lobby in order, after every line before it: the flood was handled.
DRAINED = """\
timeout {timeout}
send GR 5 tournament rejoin 9001
skip-until TOURNJOIN 0 9001
mark drained
stay-open
"""


def list_pings(count):
    body = "".join(f"pause 0.25\nmark list-ping-{k}\nsend PING {k}\nmatch PONG {k}\nmark list-pong-{k}\n"
                   for k in range(count))
    return "ignore PONG .*\nignore UPDATE .*\nexpect PROTOCOL 5\nexpect LIST POKER 0 0\n" + \
        "send TOTAL POKER 0\nsend #END\n" + body + "stay-open\n"


def flood_with_pings(count, text, pieces):
    """The flood in pieces; after each piece a PING, whose PONG lets the next piece go."""
    body = ""
    per = max(1, count // pieces)
    for k in range(pieces):
        body += (f"flood {per} 0 {text}\nmark game-ping-{k}\nsend PING 10:00:{k:02d}\n"
                 f"skip-until PONG 10:00:{k:02d}\nmark game-pong-{k}\n")
    return body


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM in /proc")


class SeatedFloods(unittest.TestCase):
    # Each case's timeout is a loaded machine's: the flood is drained well within it on a
    # quiet one.
    def run_flood(self, body, timeout):
        """Plays GAME_HEAD + body + DRAINED on the game connection and PINGs on the list one;
        returns (report, peak RSS in MB, stop seconds)."""
        game = GAME_HEAD + body + DRAINED.format(timeout=timeout)
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": list_pings(4 * int(timeout)), "game": game},
                timeout=timeout + 60) as server:
            folder.point_at(server.ports["balancer"])
            # The pictures of the seats come from here, never from the default web host.
            config = folder.path / "files" / "Config.Dat"
            config.write_text(config.read_text().replace(
                "[Client]\n", "[Client]\nDomain_name=http://127.0.0.1:9\n", 1))
            lobby = folder.start_lobby(
                QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
            started = time.monotonic()
            try:
                # A flood the client drains quickly may end before the list's first PING.
                server.wait_until(lambda r: "drained" in r["hostile"]["marks"] and any(
                    k.startswith("list-pong-") for k in r["hostile"]["marks"]), timeout=timeout)
                reached = True
            except AssertionError as e:
                reached = False
                print("not drained:", e, flush=True)
            print(f"drained after {time.monotonic() - started:.1f} s", flush=True)
            self.assertIsNone(lobby.poll(), "the lobby must stay up")
            peak = peak_rss_mb(lobby.pid)
            stopping = time.monotonic()
            code, out = folder.stop(lobby)
            stop_seconds = time.monotonic() - stopping
            report = server.stop()
            self.assertTrue(reached, f"not drained in {timeout} s: {out[-3000:]}")
            self.assertEqual(code, 0, out[-3000:])
        self.check(report, peak, stop_seconds)
        return report

    def check(self, report, peak, stop_seconds):
        marks = report["hostile"]["marks"]
        waits = {}
        for name in marks:
            found = re.fullmatch(r"(game|list)-ping-(\d+)", name)
            pong = name.replace("-ping-", "-pong-")
            if found and pong in marks:
                waits[name] = marks[pong] - marks[name]
        game_waits = [v for k, v in waits.items() if k.startswith("game")]
        list_waits = [v for k, v in waits.items() if k.startswith("list")]
        print(f"PONG waits: game max {max(game_waits):.3f} s of {len(game_waits)}, list max "
              f"{max(list_waits, default=0):.3f} s of {len(list_waits)}; peak RSS {peak:.0f} MB; "
              f"stop {stop_seconds:.2f} s", flush=True)
        self.assertTrue(game_waits and list_waits, marks)
        for name, wait in waits.items():
            self.assertLess(wait, PONG_LIMIT, (name, waits))
        game = report["scenarios"]["game"]
        self.assertEqual(len(game["connections"]), 1, "the game connection was dropped")
        # The table stays open until the stop signal leaves it, once.
        self.assertEqual(game["received"].count("CLIENT 0 leave"), 1)
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)
        self.assertLess(stop_seconds, 2.0)

    def test_a_stream_of_hands_with_their_sounds(self):
        hands = scaled(200000) // HAND_LINES
        self.run_flood(flood_with_pings(hands, HAND, 10), timeout=600)

    def test_a_chat_flood(self):
        lines = scaled(100000)
        text = "CHAT 0 Ada: line ${i} of a flood that keeps on coming"
        self.run_flood(flood_with_pings(lines, text, 10), timeout=450)

    def test_prompts(self):
        text = "GR 0 poker can fold call=10 raise=20,1000,10,1"
        self.run_flood(flood_with_pings(scaled(10000), text, 5), timeout=300)

    def test_tables_opened_and_closed(self):
        # Slot 1 opens with the player seated and is lost on the server at once: each close
        # sends its leave once.
        cycle = "\\n".join(seated_table(1, USER) + ["MPEXIT 1"])
        per = max(1, scaled(1000) // 5)
        report = self.run_flood(flood_with_pings(per * 5, cycle, 5), timeout=600)
        leaves = report["scenarios"]["game"]["received"].count("CLIENT 1 leave")
        self.assertEqual(leaves, per * 5)


if __name__ == "__main__":
    unittest.main()
