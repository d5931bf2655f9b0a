"""The real Lobby keeps its lists current and asks for the focused table, on the wire: UPDATE
every 5 s with the last time stamp of the list, INFO for the focused ring row at the first list
and at every keep-alive tick, game lines that came before the balancer's hand-over answered at
once; and the demo scenarios of tools/run serve it."""

import pathlib
import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER

SCENARIOS = pathlib.Path(__file__).resolve().parents[1] / "server" / "scenarios"

LIST = """\
on PONG .*
on UPDATE poker 1700000001
reply TOTAL POKER 1
reply CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|5|4|185|0|all
reply TS 1700000002
reply #END
on UPDATE poker 1700000002
reply TOTAL POKER 0
reply TS 1700000003
reply #END
match PROTOCOL (?P<p>\\d+)
expect LIST POKER 0 0
send TOTAL POKER 2
send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|6|3|185|0|all
send CHANNEL POKER|FUN|Bluegill|2/4 NL|Texas Hold'em|2|7|640|0|all
send TS 1700000001
send #END
stay-open
"""

GAME = """\
ignore GUID .*
ignore POPUPINFO
on PING (?P<t>.*)
reply PONG ${t}
on INFO poker (?P<table>\\S+)
reply GR 0 poker info ${table} waiting 0 -
expect PROTOCOL 4
expect PROMOINFO
stay-open
"""


class ListsAndFocusedTable(unittest.TestCase):
    def test_updates_carry_the_last_stamp_and_the_focused_row_is_asked_for(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST, "game": GAME}, timeout=90) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            # The first list focuses its first row (the most players): its information.
            server.wait_for_line("game", r"INFO poker Amberwood", timeout=20)
            # Every 10 s the ring list (the tournament list was never opened: its turn sends
            # nothing), each time with the stamp of the last burst.
            server.wait_for_line("list", r"UPDATE poker 1700000002", timeout=20)
            # The keep-alive asks again for the focused row after its PING.
            server.wait_until(
                lambda r: r["scenarios"]["game"]["received"].count("INFO poker Amberwood") >= 2,
                timeout=20, what="a second INFO for the focused row")
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.assert_ok()
            listed = server.received("list")
            self.assertEqual([l for l in listed if l.startswith("UPDATE")],
                             ["UPDATE poker 1700000001", "UPDATE poker 1700000002"])
            game = server.received("game")
            ping = next(i for i, l in enumerate(game) if l.startswith("PING "))
            self.assertEqual(game[ping + 1], "INFO poker Amberwood", game)
            self.assertEqual(folder.dialogs(), [])

    def test_game_lines_before_the_hand_over_are_answered_at_once(self):
        # The game server is named first and talks at once; the list server follows later.
        balancer = """\
expect LOBBY4
send C:${host}:${game.port}
pause 2
send L:${host}:${list.port}
expect-close
"""
        game = """\
ignore GUID .*
ignore INFO .*
expect PROTOCOL 4
expect PROMOINFO
send PING 09:00:00
timeout 8
expect PONG 09:00:00
stay-open
"""
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": balancer, "list": LIST, "game": game}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("game", r"PONG 09:00:00", timeout=20)
            # The keep-alive word is answered as it is framed, before the list server is
            # named: the list server's first request comes after it.
            server.wait_for_line("list", r"LIST POKER 0 0", timeout=20)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.assert_ok()


class DemoScenarios(unittest.TestCase):
    def test_the_demo_of_tools_run_serves_the_lobby(self):
        with ClientFolder() as folder, ScenarioServer(
                {name: SCENARIOS / f"demo_{name}.txt" for name in ("balancer", "list", "game")},
                loop=True, timeout=90) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("game", r"INFO poker \S+", timeout=20)
            server.wait_for_line("list", r"UPDATE poker \d+", timeout=20)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            self.assertEqual(folder.dialogs(), [])


if __name__ == "__main__":
    unittest.main()
