"""Refused logins: the refusal's text, then a new session of the game connection as a guest."""

import unittest

from client import ClientFolder, ScenarioServer
from login_scenarios import BALANCER, LIST, game, lang

REFUSED = """\
expect PROTOCOL 4
expect PROMOINFO
send {line}
expect-close
"""

AFTER = """\
expect PROTOCOL 4
expect PROMOINFO
skip-until QUIT leaving morvelant
expect-close
"""


class RefusedLogin(unittest.TestCase):
    def check_refusal(self, line, key):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST,
                 "game": game(REFUSED.format(line=line), AFTER)}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_until(lambda r: len(r["scenarios"]["game"]["connections"]) >= 2
                              and "PROMOINFO" in r["scenarios"]["game"]["connections"][1]["received"],
                              timeout=20, what="the session after the refusal")
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.wait(timeout=20)
            server.assert_ok()
            self.assertEqual(folder.dialogs(), [lang(folder.path, key)])

    def test_wrong_password(self):
        self.check_refusal("DENIED: wrong password", "SYouTypedAWrongUsernameOrPassword")

    def test_banned_account(self):
        self.check_refusal("DENIED: login bob banned", "SThatAccountIsCurrentlyBanned")


if __name__ == "__main__":
    unittest.main()
