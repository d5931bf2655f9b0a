"""The windows a player meets, under a window manager (openbox) on an X server of the test's own:
the real Lobby against the demo server, read through what the window manager and the screen say."""

import unittest

from client import wait_until
from wm_desktop import Desktop


class FirstStart(unittest.TestCase):
    def test_login_dialog_above_the_lobby_and_the_lobby_window_made_once(self):
        for screen in ("1024x768x24", "1600x1200x24"):
            with self.subTest(screen=screen), Desktop(screen) as desk:
                desk.start()
                login = desk.wait_window(r" - Login ")
                lobby = desk.wait_window(r" - Guest")
                # The end of the start: the banner's page was served (the browser view that
                # draws it is made before it is asked for).
                self.assertTrue(wait_until(lambda: any(
                    r["path"].startswith("/header/index.php") and r["status"] == 200
                    for r in desk.server.requests("web")), timeout=90), "no banner page asked for")
                # The lobby's native window is the one first mapped, never made again.
                self.assertEqual(desk.seen(r" - Guest"), [lobby])
                self.assertTrue(desk.mapped(lobby))
                # The dialog is what the screen shows at its middle, centred on the lobby.
                self.assertTrue(wait_until(
                    lambda: desk.window_at(desk.frame(login).center()) == login, timeout=30),
                    f"at the login dialog's middle: {desk.window_at(desk.frame(login).center())}")
                lx, ly = desk.frame(login).center()
                bx, by = desk.frame(lobby).center()
                self.assertLessEqual(abs(lx - bx), 2)
                self.assertLessEqual(abs(ly - by), 2)
                # Every window of the program lies inside the screen; the lobby at its design size.
                for wid in desk.windows():
                    if desk.mapped(wid):
                        self.assertTrue(desk.frame(wid).inside(desk.size),
                                        f"{desk.title(wid)}: {desk.frame(wid)}")
                info = desk.run("xwininfo", "-id", str(lobby))
                self.assertIn("Width: 926", info)
                self.assertIn("Height: 600", info)
                self.assertEqual(desk.seen(r" - Guest"), [lobby])


if __name__ == "__main__":
    unittest.main()
