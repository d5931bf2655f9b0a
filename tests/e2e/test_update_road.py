"""The whole update road: Lobby with upd "0" hands over to Patchora, which finds nothing to do,
writes upd=1 and starts Lobby, which resets upd to "0" and goes on to the servers."""

import os
import signal
import tempfile
import unittest

from client import ClientFolder, ScenarioServer, wait_until

BALANCER = "expect LOBBY4\nsend C:${host}:${game.port}\nsend L:${host}:${list.port}\nexpect-close\n"
LIST = "ignore .*\nstay-open\n"
GAME = "ignore PING .*\nignore INFO .*\nignore GUID .*\nexpect PROTOCOL 4\nexpect PROMOINFO\nignore .*\nstay-open\n"


class UpdateRoad(unittest.TestCase):
    def test_lobby_updater_lobby(self):
        with tempfile.TemporaryDirectory() as site, ClientFolder(updated=False) as folder, \
                ScenarioServer({"balancer": BALANCER, "list": LIST, "game": GAME},
                               http={"update": site}, timeout=180) as server:
            with open(os.path.join(site, "latest.xml"), "w") as f:
                f.write("<root></root>\n")
            config = folder.path / "files" / "Config.Dat"
            config.write_text(config.read_text() + "\n[Constants]\nupdateDomain=http://127.0.0.1:%d\n"
                              % server.ports["update"])
            folder.write_users(["upd=0"])
            folder.point_at(server.ports["balancer"])

            output = open(os.path.join(site, "programs.log"), "w")
            self.addCleanup(output.close)
            first = folder.start_lobby(output=output)
            first.wait(timeout=60)  # it hands over and ends
            try:
                # The updater and the restarted client both start: a loaded machine stretches it.
                server.wait_for_line("game", r"PROMOINFO", timeout=90)
                self.assertIn("/latest.xml", [r["path"] for r in server.requests("update")])
                self.assertTrue(wait_until(lambda: folder.running()))
                # The restarted client reset the flag for the next start.
                users = (folder.path / "files" / "users.dat").read_bytes()
                text = "".join(chr(0xFFFF - ord(c)) for c in
                               users[3:].decode("utf-8", "surrogatepass")).splitlines()
                self.assertIn("upd=0", text)
            finally:
                for pid in folder.running():
                    os.kill(pid, signal.SIGTERM)
                wait_until(lambda: not folder.running(), timeout=20)
            self.assertEqual(folder.dialogs(), [])


if __name__ == "__main__":
    unittest.main()
