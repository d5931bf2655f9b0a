"""A guest start: the lobby serves a guest, sends no login and no balance request."""

import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER, LIST, game

SESSION = """\
expect PROTOCOL 4
expect PROMOINFO
send ACCEPTED GUEST 0
send GRB 12 poker seat
send CHAT 1 someone: hello
send BALANCE FUN=100 CRD=1 PTS=2
send PING 10:00:00
expect PONG 10:00:00
skip-until QUIT leaving morvelant
expect-close
"""


class GuestStart(unittest.TestCase):
    def test_guest_is_served_without_login(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST, "game": game(SESSION)}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("game", r"PONG 10:00:00", timeout=20)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.wait(timeout=20)
            server.assert_ok()
            sent = server.received("game")
            self.assertFalse([l for l in sent if l.startswith(("LOGIN", "UPBAL"))], sent)
            self.assertEqual(folder.dialogs(), [])


if __name__ == "__main__":
    unittest.main()
