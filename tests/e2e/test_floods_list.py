"""The real Lobby while the list server floods its list connection, one kind of flood at a time:
every list PING sent during the flood is answered within the bound, the list connection is
never cut by the client, its memory stays bounded and the game connection stays up.

ZENTAK_FLOOD_SCALE (default 1) scales the flood sizes; ZENTAK_PONG_LIMIT (seconds, default 1)
is the bound every PONG must meet."""

import os
import re
import time
import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER

SCALE = float(os.environ.get("ZENTAK_FLOOD_SCALE", "1"))
PONG_LIMIT = float(os.environ.get("ZENTAK_PONG_LIMIT", "1"))
# The lobby alone takes about 100 MB; what a connection holds waiting is bounded well below.
PEAK_RSS_LIMIT_MB = 400

# Each kind for about six seconds, at a rate a loaded machine keeps up with: a flood the
# client cannot keep up with holds the server back (TCP's flow control, bounded memory), and
# a PING behind it then waits for what the server's own buffers hold.
KINDS = {
    # 20,000 tables whose average pot changes at every record.
    "changed_records": (150000, 25000,
                        "CHANNEL POKER|FUN|Table${i%20000}|1/2 NL|Texas Hold'em|3|6|${i}|0|all"),
    "one_repeated_record": (150000, 25000,
                            "CHANNEL POKER|FUN|Lonely|1/2 NL|Texas Hold'em|3|6|1250|0|all"),
    # Records of about 4,000 characters for 500 tables, 20 MB a second.
    "long_records": (30000, 5000,
                     "CHANNEL POKER|FUN|Table${i%500}|1/2 NL|Texas Hold'em ${pad:3950}|3|6|${i}|0|all"),
    # Lines of the other connection's protocols, which the list connection drops.
    "table_lines": (150000, 25000, "GR 0 poker raise 2 5 20 ${i}"),
    "game_lines": (150000, 25000, "UPBAL FUN ${i} 0"),
}

GAME = """\
on PING (?P<t>.*)
reply PONG ${t}
ignore INFO .*
ignore GUID .*
ignore POPUPINFO
expect PROTOCOL 4
expect PROMOINFO
stay-open
"""


def scaled(n):
    return max(1, int(n * SCALE))


def list_scenario(count, rate, text, pings):
    body = "".join(f"pause 0.2\nmark ping-{k}\nsend PING {k}\nmatch PONG {k}\nmark pong-{k}\n"
                   for k in range(pings))
    return ("ignore PONG .*\nignore UPDATE .*\nexpect PROTOCOL 5\nexpect LIST POKER 0 0\n"
            "send TOTAL POKER 1\n"
            "send CHANNEL POKER|FUN|Anchor|1/2 NL|Texas Hold'em|3|6|1250|0|all\nsend #END\n"
            f"flood-start {count} {rate} {text}\n" + body + "stay-open\n")


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM in /proc")


class ListFloods(unittest.TestCase):
    def run_kind(self, count, rate, text, timeout=240):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": list_scenario(count, rate, text, 5 * timeout),
                 "game": GAME}, timeout=timeout + 60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()

            def done(r):
                # The flood has ended and every PING sent before its end has its PONG.
                floods = r["hostile"]["floods"]
                if not floods or floods[0]["end"] is None:
                    return False
                marks = r["hostile"]["marks"]
                pings = [k for k, v in marks.items()
                         if k.startswith("ping-") and v <= floods[0]["end"]]
                return all(k.replace("ping-", "pong-") in marks for k in pings)

            started = time.monotonic()
            server.wait_until(done, timeout=timeout)
            print(f"flood drained after {time.monotonic() - started:.1f} s", flush=True)
            self.assertIsNone(lobby.poll(), "the lobby must stay up")
            peak = peak_rss_mb(lobby.pid)
            code, out = folder.stop(lobby)
            report = server.stop()
            self.assertEqual(code, 0, out[-3000:])

        flood = report["hostile"]["floods"][0]
        marks = report["hostile"]["marks"]
        waits = {}
        for name, at in marks.items():
            found = re.fullmatch(r"ping-(\d+)", name)
            if found and at <= flood["end"]:
                waits[name] = marks[name.replace("ping-", "pong-")] - at
        seconds = flood["end"] - flood["start"]
        print(f"{flood['sent']} lines in {seconds:.1f} s ({flood['sent'] / seconds:,.0f}/s); "
              f"{len(waits)} PINGs, worst PONG {max(waits.values(), default=0):.3f} s; "
              f"peak RSS {peak:.0f} MB", flush=True)
        self.assertEqual(flood["sent"], count, "the flood was cut")
        self.assertTrue(waits, "no PING during the flood")
        for name, wait in waits.items():
            self.assertLess(wait, PONG_LIMIT, (name, waits))
        lists = report["scenarios"]["list"]
        self.assertEqual(len(lists["connections"]), 1, "the list connection was dropped")
        self.assertEqual(len(report["scenarios"]["game"]["connections"]), 1)
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)
        return report


for _kind, (_count, _rate, _text) in KINDS.items():
    setattr(ListFloods, f"test_{_kind}",
            lambda self, count=_count, rate=_rate, text=_text: self.run_kind(scaled(count), rate,
                                                                          text))


if __name__ == "__main__":
    unittest.main()
