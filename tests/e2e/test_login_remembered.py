"""A login asked for by the server with a remembered name: the dialog shows it, the accepted
login writes it back through the users.dat codec and keeps the update flag, and the balance
request follows."""

import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER, LIST, game, read_users

SESSION = """\
expect PROTOCOL 4
expect PROMOINFO
send ERR: E1240
pause 1
send ACCEPTED Zoë 42
expect UPBAL ALL
send BALANCE FUN=123456 CRD=5 PTS=7
skip-until QUIT leaving morvelant
expect-close
"""


class RememberedLogin(unittest.TestCase):
    def test_accepted_login_keeps_the_remembered_name_and_the_update_flag(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST, "game": game(SESSION)}, timeout=60) as server:
            # The dialog shows the file's name as it is; the login writes it back trimmed, as
            # the name typed in the dialog.
            folder.write_users(["upd=1", "usr= Zoë "])
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("game", r"UPBAL ALL", timeout=20)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.wait(timeout=20)
            server.assert_ok()
            self.assertEqual(read_users(folder.path), ["upd=0", "usr=Zoë"])
            self.assertEqual(folder.dialogs(), [])


if __name__ == "__main__":
    unittest.main()
