#!/usr/bin/env python3
"""The real Lobby at a start whose update flag is not set: it hands over to the updater,
opens no connection and leaves files/users.dat as it was.

Usage: update_handover_test.py CLIENT_DIR   (the build's program folder, build/client)
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

CLIENT_DIR = None

# A stand-in updater: records that it ran, where, and the hand-over count it was given.
STAND_IN = """#!/bin/sh
printf '%s\\n%s\\n' "$PWD" "$ZENTAK_HANDOVERS" > "$(dirname "$0")/patchora_ran.txt"
"""


def users_dat(lines):
    """files/users.dat as the older writer wrote it: every UTF-16 unit complemented."""
    text = "".join(line + "\r\n" for line in lines)
    inverted = "".join(chr(0xFFFF - ord(c)) for c in text)
    return b"\xef\xbb\xbf" + inverted.encode("utf-8") + b"\r\n"


class Folder:
    """A temporary copy of the program folder with a listener where the lobby would connect."""

    def __init__(self, with_updater=True):
        self.dir = tempfile.mkdtemp(prefix="zentak-e2e-")
        shutil.copy2(os.path.join(CLIENT_DIR, "Lobby"), self.dir)
        for sub in ("files", "images", "sounds"):
            src = os.path.join(CLIENT_DIR, sub)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(self.dir, sub))
        os.makedirs(self.path("files"), exist_ok=True)
        # The shipped default names no users.dat; start from a clean state either way.
        if os.path.exists(self.path("files/users.dat")):
            os.remove(self.path("files/users.dat"))
        if with_updater:
            with open(self.path("Patchora"), "w") as f:
                f.write(STAND_IN)
            os.chmod(self.path("Patchora"), 0o755)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        port = self.listener.getsockname()[1]
        with open(self.path("files/ipdev.txt"), "w") as f:
            f.write("127.0.0.1,%d,,\n" % port)

    def path(self, rel):
        return os.path.join(self.dir, rel)

    def read(self, rel):
        with open(self.path(rel), "rb") as f:
            return f.read()

    def write(self, rel, data):
        with open(self.path(rel), "wb") as f:
            f.write(data)

    def run(self, extra_env=None):
        env = dict(os.environ)
        env.pop("ZENTAK_HANDOVERS", None)
        env.update({"QT_QPA_PLATFORM": "offscreen", "ZENTAK_SCRIPTED_ANSWERS": "ok",
                    "ZENTAK_DIALOG_LOG": self.path("dialogs.txt")})
        env.update(extra_env or {})
        # Started from another folder: the program folder must still be where it works.
        proc = subprocess.run([self.path("Lobby")], cwd=tempfile.gettempdir(), env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        return proc.returncode

    def dialogs(self):
        try:
            return self.read("dialogs.txt").decode("utf-8")
        except FileNotFoundError:
            return ""

    def updater_run(self, wait=5.0):
        """(working folder, hand-over count) of the stand-in updater, or None."""
        deadline = time.time() + wait
        while time.time() < deadline:
            try:
                lines = self.read("patchora_ran.txt").decode().splitlines()
                if len(lines) >= 2:
                    return lines[0], lines[1]
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        return None

    def connections(self):
        self.listener.setblocking(False)
        count = 0
        while True:
            try:
                conn, _ = self.listener.accept()
                conn.close()
                count += 1
            except BlockingIOError:
                return count

    def close(self):
        self.listener.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class UpdateHandOver(unittest.TestCase):
    def setUp(self):
        self.folders = []

    def tearDown(self):
        for f in self.folders:
            f.close()

    def folder(self, **kw):
        f = Folder(**kw)
        self.folders.append(f)
        return f

    def test_flag_not_set_starts_the_updater_and_leaves_users_dat(self):
        cases = {
            "upd 0": ["usr=somebody", "upd=0"],
            "upd with a blank": ["usr=somebody", "upd=1 "],
            "no upd": ["usr=somebody"],
        }
        for name, lines in cases.items():
            with self.subTest(name):
                f = self.folder()
                before = users_dat(lines)
                f.write("files/users.dat", before)
                self.assertEqual(f.run(), 0)
                run = f.updater_run()
                self.assertIsNotNone(run, "the updater did not run")
                self.assertEqual(os.path.realpath(run[0]), os.path.realpath(f.dir))
                self.assertEqual(run[1], "1")
                self.assertEqual(f.connections(), 0)
                self.assertEqual(f.read("files/users.dat"), before)

    def test_first_start_creates_users_dat_and_hands_over(self):
        f = self.folder()
        self.assertEqual(f.run(), 0)
        self.assertIsNotNone(f.updater_run())
        self.assertEqual(f.connections(), 0)
        self.assertEqual(f.read("files/users.dat"), b".\r\n")

    def test_repeated_hand_over_ends_with_a_message(self):
        f = self.folder()
        before = users_dat(["upd=0"])
        f.write("files/users.dat", before)
        self.assertNotEqual(f.run({"ZENTAK_HANDOVERS": "2"}), 0)
        self.assertIsNone(f.updater_run(wait=1.0))
        self.assertIn("The update could not be completed", f.dialogs())
        self.assertEqual(f.connections(), 0)
        self.assertEqual(f.read("files/users.dat"), before)

    def test_missing_updater_is_reported(self):
        f = self.folder(with_updater=False)
        self.assertNotEqual(f.run(), 0)
        self.assertIn("The updater could not be started", f.dialogs())
        self.assertEqual(f.connections(), 0)

    def test_missing_settings_file_opens_no_connection(self):
        f = self.folder()
        os.remove(f.path("files/Config.Dat"))
        f.write("files/users.dat", users_dat(["upd=1"]))
        self.assertEqual(f.run(), 0)
        self.assertIn("We are unable to locate the configuration settings", f.dialogs())
        self.assertEqual(f.connections(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    CLIENT_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
