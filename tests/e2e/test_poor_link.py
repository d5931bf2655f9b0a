"""The real Lobby on a poor link: a game server that kicks the seated player just before it
closes ends the client with the kick's own message (not the lost-connection road), and a list
server that stalls gets one UPDATE at a time."""

import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER

USER = "morvelant"

KICKED = f"""\
on PING (?P<t>.*)
reply PONG ${{t}}
ignore INFO .*
ignore GUID .*
ignore POPUPINFO
ignore UPBAL .*
ignore CLIENT .*
ignore PONG .*
expect PROTOCOL 4
expect PROMOINFO
send ACCEPTED {USER} 42
seated 0 {USER}
send GRB 0 poker start
send GRB 0 poker deal 2 xx
send PING 10:00:00
skip-until PONG 10:00:00
send QUIT KICK you were removed
close
"""

QUIET_LIST = """\
ignore .*
stay-open
"""

# The first update goes unanswered for longer than two ticks of the 5 s timer.
STALLED_LIST = """\
on PONG .*
match PROTOCOL (?P<p>\\d+)
expect LIST POKER 0 0
send TOTAL POKER 0
send TS 1700000001
send #END
expect UPDATE poker 1700000001
pause 12
send TOTAL POKER 0
send TS 1700000002
send #END
expect UPDATE poker 1700000002
stay-open
"""

GAME = """\
ignore GUID .*
ignore POPUPINFO
ignore INFO .*
on PING (?P<t>.*)
reply PONG ${t}
expect PROTOCOL 4
expect PROMOINFO
stay-open
"""


class PoorLink(unittest.TestCase):
    def test_a_kick_just_before_the_close_keeps_its_own_road(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": QUIET_LIST, "game": KICKED}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            code, out = ClientFolder.wait(folder.start_lobby(), timeout=40)
            self.assertEqual(code, 0, out)
            self.assertEqual(folder.dialogs(), [" you were removed"])
            report = server.stop()
            # No second session: the kick ended the program, nothing reconnected.
            self.assertEqual(len(report["scenarios"]["game"]["connections"]), 1,
                             (report["scenarios"]["game"], out[-3000:]))
            self.assertTrue(report["ok"], report["message"])

    def test_a_stalled_list_server_gets_one_update_at_a_time(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": STALLED_LIST, "game": GAME}, timeout=90) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("list", r"UPDATE poker 1700000002", timeout=60)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.assert_ok()
            updates = [l for l in server.received("list") if l.startswith("UPDATE")]
            self.assertEqual(updates, ["UPDATE poker 1700000001", "UPDATE poker 1700000002"])


if __name__ == "__main__":
    unittest.main()
