"""Lines that end the client: one message, then the end, whatever follows."""

import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER, LIST, game, lang

SESSION = """\
expect PROTOCOL 4
expect PROMOINFO
send ERR: E1222 LOGIN
send QUIT KICK you again
send QUIT BAN
stay-open
"""


class FatalLines(unittest.TestCase):
    def test_login_from_another_place_ends_with_its_message(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST, "game": game(SESSION)}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            code, out = ClientFolder.wait(folder.start_lobby(), timeout=30)
            self.assertEqual(code, 0, out)
            self.assertEqual(folder.dialogs(),
                             [lang(folder.path, "SYouHaveLoggedInFromAnotherLocati")])
            server.stop()
            self.assertNotIn("QUIT leaving morvelant", server.received("game"))


if __name__ == "__main__":
    unittest.main()
