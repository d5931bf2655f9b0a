"""Joining tables and tournaments: the lobby form in process (registry_driver) on a real game
connection to the test server, which checks every line the lobby sends."""

import os
import subprocess
import unittest

from client import ScenarioServer

DRIVER = os.environ.get("ZENTAK_REGISTRY_DRIVER", "")

HELLO = """\
expect PROTOCOL 4
expect PROMOINFO
"""

RING = HELLO + """\
expect JOIN 0 poker Amber
send GR 0 poker ok join
send GR 0 poker state end
expect JOIN 1 poker Birch
send GR 1 poker ok join
send GR 0 poker chat hello0
send GR 1 poker chat hello1
expect CLIENT 0 leave
expect JOIN 0 poker Cedar
send GR 0 poker ok join
send GR 0 poker chat cedar
stay-open
"""

TWELVE = HELLO + """\
expect JOIN 12 poker Zinc
send GR 12 poker ok join
send GR 12 poker chat twelve
send GR 1 poker chat one
send GR 0 poker chat zero
stay-open
"""

TOURNAMENTS = HELLO + """\
expect TOURNJOIN 0 900
send GR 0 tournament ok join 900
send GR 0 tournament rejoin 901
expect TOURNJOIN 1 901
send GR 1 tournament info end
stay-open
"""

REJOIN = HELLO + """\
expect ECHO ready
send GR 1 poker ok leave
expect JOIN 1 poker Birch
expect CLIENT 0 leave
expect CLIENT 1 leave
expect JOIN 0 poker Amber
expect ECHO 5595lob
expect JOIN 1 poker Birch
expect ECHO 5595lob
send GR 1 poker ok join
send GR 0 poker ok join
stay-open
"""


class RegistryJoin(unittest.TestCase):
    def setUp(self):
        self.assertTrue(DRIVER and os.path.exists(DRIVER),
                        "ZENTAK_REGISTRY_DRIVER must name the built registry_driver")

    def drive(self, test, scenario):
        """Runs one driver test against the scenario; returns every line the lobby sent."""
        with ScenarioServer({"game": scenario}, timeout=60) as server:
            env = dict(os.environ, ZENTAK_GAME_PORT=str(server.ports["game"]),
                       QT_QPA_PLATFORM="offscreen")
            run = subprocess.run([DRIVER, f"--gtest_filter=Join.{test}"], env=env, timeout=60,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(run.returncode, 0, run.stdout)
            self.assertIn("[  PASSED  ] 1 test", run.stdout)
            server.wait(timeout=20)
            server.assert_ok()
            return server.received("game")

    def test_ring_join_limit_and_slot_reuse(self):
        sent = self.drive("RingTablesLimitAndSlotReuse", RING)
        self.assertEqual(sent[2:], ["JOIN 0 poker Amber", "JOIN 1 poker Birch",
                                    "CLIENT 0 leave", "JOIN 0 poker Cedar"])

    def test_lines_reach_slots_zero_one_and_twelve(self):
        sent = self.drive("LinesForSlotsZeroOneAndTwelve", TWELVE)
        self.assertEqual(sent[2:], ["JOIN 12 poker Zinc"])

    def test_tournament_join_and_rejoin(self):
        sent = self.drive("Tournaments", TOURNAMENTS)
        # The rejoin line's window asks for the tournament's information.
        self.assertEqual(sent[2:], ["TOURNJOIN 0 900", "TOURNJOIN 1 901", "TOURNINFO 901"])

    def test_rejoin_after_leave_and_lost_connection(self):
        sent = self.drive("RejoinAfterALostConnectionAndAfterALeave", REJOIN)
        self.assertEqual(sent[2:], ["ECHO ready", "JOIN 1 poker Birch", "CLIENT 0 leave",
                                    "CLIENT 1 leave", "JOIN 0 poker Amber",
                                    "ECHO 5595lob",
                                    "JOIN 1 poker Birch", "ECHO 5595lob"])


if __name__ == "__main__":
    unittest.main()
