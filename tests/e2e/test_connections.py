"""The connection road of the real Lobby: balancer, list and game servers, keep-alive words."""

import unittest

from client import ClientFolder, ScenarioServer

LIST = """\
expect PROTOCOL 5
expect LIST POKER 0 0
stay-open
"""

GAME = """\
ignore PING .*
ignore INFO .*
ignore GUID .*
expect PROTOCOL 4
expect PROMOINFO
stay-open
"""


BALANCER = "expect LOBBY4\nsend C:${host}:${game.port}\nsend L:${host}:${list.port}\nexpect-close\n"


def connections(report, name):
    return len(report["scenarios"][name]["connections"])


def run_session(test, balancer=BALANCER, game=GAME, list_=LIST):
    """Plays the three scenarios to their ends with a real Lobby, which stays up meanwhile and
    is then closed; returns the server's report and the dialogs the lobby showed."""
    with ClientFolder() as folder, ScenarioServer(
            {"balancer": balancer, "list": list_, "game": game}, timeout=120) as server:
        folder.point_at(server.ports["balancer"])
        lobby = folder.start_lobby()
        # The wait includes the program's start, which a loaded machine stretches.
        server.wait_until(lambda r: all(s["complete"] for s in r["scenarios"].values()),
                          timeout=60)
        test.assertIsNone(lobby.poll(), "the lobby must stay up")
        folder.stop(lobby)
        report = server.stop()
        server.assert_ok()
        return report, folder.dialogs()


class Balancer(unittest.TestCase):
    def run_start(self, balancer):
        return run_session(self, balancer)

    def test_game_line_first_connects_the_game_server_once(self):
        report, dialogs = self.run_start(
            "expect LOBBY4\nsend C:${host}:${game.port}\nsend L:${host}:${list.port}\nexpect-close\n")
        self.assertEqual(connections(report, "game"), 1)
        self.assertEqual(connections(report, "list"), 1)
        self.assertEqual(dialogs, [])

    def test_list_line_first_still_connects_the_game_server(self):
        report, _ = self.run_start(
            "expect LOBBY4\nsend L:${host}:${list.port}\nsend C:${host}:${game.port}\nexpect-close\n")
        self.assertEqual(connections(report, "game"), 1)

    def test_blank_and_portless_balancer_lines_are_dropped(self):
        report, _ = self.run_start(
            "expect LOBBY4\nsend \nsend C:${host}:nine\nsend C:${host}:${game.port}\n"
            "send L:${host}:${list.port}\nexpect-close\n")
        self.assertEqual(connections(report, "game"), 1)

    def test_balancer_error_ends_with_the_servers_down_message(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": "expect LOBBY4\nsend X:ERROR:0\nexpect-close\n"}, timeout=30) as server:
            folder.point_at(server.ports["balancer"])
            ClientFolder.wait(folder.start_lobby())
            server.wait(timeout=20)
            server.assert_ok()
            self.assertEqual(len(folder.dialogs()), 1)
            self.assertTrue(folder.dialogs()[0].startswith("We\u2019re sorry, our servers are unreachable"))


class KeepAliveWords(unittest.TestCase):
    def test_ping_is_answered_on_both_connections(self):
        run_session(
            self,
            list_="expect PROTOCOL 5\nexpect LIST POKER 0 0\nsend PING 4711\nexpect PONG 4711\nstay-open\n",
            game=("ignore INFO .*\nignore GUID .*\nexpect PROTOCOL 4\nexpect PROMOINFO\n"
                  "send PING 12:00:01\nexpect PONG 12:00:01\nstay-open\n"))

    def test_list_server_dropping_the_connection_reconnects_both(self):
        # The pause lets the game connection come up first, so the drop has one to cycle.
        report, dialogs = run_session(
            self,
            list_="expect PROTOCOL 5\nexpect LIST POKER 0 0\npause 1\nclose\n---\n" + LIST,
            game=GAME.replace("stay-open\n", "expect-close\n---\n") + GAME)
        self.assertEqual(connections(report, "list"), 2)
        self.assertEqual(connections(report, "game"), 2)
        self.assertEqual(dialogs, [])


if __name__ == "__main__":
    unittest.main()
