"""The real Lobby against the local test server: start, both connections, the orderly close."""

import socket
import unittest

from client import ClientFolder, ScenarioServer, wait_until

BALANCER = """\
expect LOBBY4
send C:${host}:${game.port}
send L:${host}:${list.port}
expect-close
"""

LIST = """\
expect PROTOCOL 5
expect LIST POKER 0 0
expect-close
"""

GAME = """\
ignore PING .*
ignore INFO .*
ignore GUID .*
expect PROTOCOL 4
expect PROMOINFO
skip-until QUIT leaving morvelant
expect-close
"""


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class LobbyStart(unittest.TestCase):
    def test_close_says_goodbye_on_the_game_connection(self):
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST, "game": GAME}, timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            server.wait_for_line("list", r"LIST POKER 0 0", timeout=20)
            server.wait_for_line("game", r"PROMOINFO", timeout=20)
            code, out = folder.stop(lobby)
            self.assertEqual(code, 0, out)
            server.wait(timeout=20)
            server.assert_ok()
            self.assertEqual(folder.dialogs(), [])
            self.assertIn("QUIT leaving morvelant", server.received("game"))

    def test_servers_down_ends_with_one_message_and_no_connection(self):
        # Nobody listening, and ports that are no ports at all.
        for port in (closed_port(), 0, 65536, 70000):
            with self.subTest(port=port), ClientFolder() as folder:
                folder.point_at(port)
                code, out = ClientFolder.wait(folder.start_lobby())
                self.assertEqual(folder.dialogs(), [
                    "We\u2019re sorry, our servers are unreachable at the moment. This could be "
                    "because they are receiving maintenance, or your internet connection has been "
                    "lost. Please try again later or contact support for more info."], out)

    def test_second_instance_in_the_same_folder_exits_with_1(self):
        game = "ignore .*\nstay-open\n"
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": "ignore .*\nstay-open\n", "game": game},
                timeout=60) as server:
            folder.point_at(server.ports["balancer"])
            first = folder.start_lobby()
            self.assertTrue(wait_until(lambda: (folder.path / ".Lobby.lock").exists()))
            second = folder.start_lobby()
            code, out = ClientFolder.wait(second)
            self.assertEqual(code, 1, out)
            self.assertIsNone(first.poll(), "the first lobby must keep running")
            folder.stop(first)


if __name__ == "__main__":
    unittest.main()
