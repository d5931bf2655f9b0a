"""The demo's start road, as tools/run takes it: the demo's server with its update site, the
folder prepared by demo.py, then the real Patchora, which checks the signed manifest, finds the
files current and hands over to Lobby, which reaches the lobby's servers."""

import json
import os
import pathlib
import signal
import subprocess
import sys
import unittest

from client import ClientFolder, wait_until

DEMO = pathlib.Path(__file__).resolve().parents[1] / "server" / "demo.py"


class DemoRoad(unittest.TestCase):
    def test_the_demo_starts_through_patchora(self):
        with ClientFolder(updated=False) as folder:
            report = folder.path.parent / "report.json"
            with open(folder.path.parent / "server.err", "w+") as errors, \
                    open(folder.path.parent / "programs.log", "w+") as output:
                server = subprocess.Popen(
                    [sys.executable, str(DEMO), "serve", str(folder.path), "--timeout", "200",
                     "--bot-chat", "0", "--report", str(report)],
                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
                try:
                    self.road(folder, report, output)
                finally:
                    for pid in folder.running():
                        os.kill(pid, signal.SIGTERM)
                    wait_until(lambda: not folder.running(), timeout=20)
                    server.terminate()
                    server.wait(20)

    def road(self, folder, report, output):
        ready = folder.path / "server-ports.json"
        self.assertTrue(wait_until(lambda: ready.exists() and ready.read_text(), timeout=60),
                        "the demo's server did not start")
        subprocess.run([sys.executable, str(DEMO), "prepare", str(folder.path)], check=True,
                       timeout=120)

        def live():
            try:
                return json.loads(report.read_text())
            except (OSError, ValueError):
                return None

        # The programs' output goes to a file: Lobby, started by Patchora, inherits it.
        patchora = subprocess.Popen([str(folder.path / "Patchora")], cwd=str(folder.path),
                                    env=folder.env(), stdout=output, stderr=subprocess.STDOUT)
        self.assertEqual(patchora.wait(timeout=120), 0)
        # Lobby came up and went on to the game server.
        self.assertTrue(wait_until(
            lambda: (r := live()) is not None
            and "PROMOINFO" in r["scenarios"]["game"]["received"], timeout=120),
            "Lobby did not reach the game server")
        requests = [(x["method"], x["path"], x["status"])
                    for x in live()["http"]["update"]["requests"]]
        # The manifest and its signature, checked; nothing else was fetched.
        self.assertEqual([x[:2] for x in requests],
                         [("GET", "/latest.xml"), ("GET", "/latest.xml.sig")])
        self.assertEqual({x[2] for x in requests}, {200})
        self.assertEqual(folder.dialogs(), [])

if __name__ == "__main__":
    unittest.main()
