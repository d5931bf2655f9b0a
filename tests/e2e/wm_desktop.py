"""The real Lobby against the demo server on an X server of its own under openbox, and what the
window manager says of its windows (read with xprop, xwininfo and xdotool).

    with Desktop("1600x1200x24") as desk:
        lobby = desk.start()
        wid = desk.wait_window(r" - Login $")
        desk.window_at(desk.frame(wid).center())
"""

from __future__ import annotations

import os
import pathlib
import re
import subprocess
import sys
import threading
import time
from dataclasses import dataclass

from client import ClientFolder, ScenarioServer, wait_until

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE.parent / "server"))

import promo_side  # noqa: E402
import web_settings  # noqa: E402
import web_side  # noqa: E402
from x_session import XSession  # noqa: E402

SCENARIOS = HERE.parent / "server" / "scenarios"


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int

    def center(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def inside(self, other: "Rect"):
        return (self.x >= other.x and self.y >= other.y and self.x + self.w <= other.x + other.w
                and self.y + self.h <= other.y + other.h)


class Desktop:
    def __init__(self, screen="1600x1200x24"):
        self.screen = screen
        self.size = Rect(0, 0, *map(int, screen.split("x")[:2]))
        self.x = XSession(screen, wm="openbox")
        self.folder = ClientFolder(answers="")
        self.server = None
        self.lobby = None
        self._seen = []  # (time, window id, title) of every window of the lobby, as it came
        self._watch = None
        self._stop = threading.Event()

    # the session ---------------------------------------------------------------------------

    def __enter__(self):
        self.x.__enter__()
        try:
            self.folder.__enter__()
            web = self.folder.path.parent / "web"
            web.mkdir()
            web_side.write_demo_site(str(web))
            promo_side.write_demo_pictures(str(web))
            self.server = ScenarioServer(
                {"balancer": SCENARIOS / "demo_balancer.txt", "list": SCENARIOS / "demo_list.txt",
                 "game": SCENARIOS / "demo_game.txt"},
                https={"web": str(web)}, http={"social": str(web)}, loop=True, timeout=0,
                extra_args=["--dealer", "game", "--tables", str(SCENARIOS / "demo_list.txt"),
                            "--tables", str(SCENARIOS / "demo_game.txt"), "--tourney", "5201",
                            "--tourney-list", "list", "--dealer-list", "list",
                            "--web-standin", "web=social"])
            self.server.start()
            self.folder.point_at(self.server.ports["balancer"])
            config = self.folder.path / "files" / "Config.Dat"
            web_settings.point(self.server._path("ready.json"), str(config), "web", "social")
            with open(config, "a", encoding="utf-8") as f:
                f.write(f"\n[Web]\nReferSecureCode={promo_side.SECURE_CODE}\n")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self._stop.set()
        if self._watch:
            self._watch.join(timeout=10)
        if self.lobby and self.lobby.poll() is None:
            self.lobby.kill()
            self.lobby.wait()
        if self.server:
            self.server.stop()
        self.folder.__exit__(*exc)
        self.x.__exit__(*exc)

    def start(self):
        env = dict(self.x.env, QT_QPA_PLATFORM="xcb", QTWEBENGINE_DISABLE_SANDBOX="1")
        self.lobby = self.folder.start_lobby(output=subprocess.DEVNULL, **env)
        self._watch = threading.Thread(target=self._watch_windows, daemon=True)
        self._watch.start()
        return self.lobby

    def _watch_windows(self):
        # Every title a window wears is recorded: on a loaded machine a window is often seen
        # before the program has titled it.
        last = {}
        while not self._stop.is_set():
            for wid in self.windows():
                title = self.title(wid)
                if last.get(wid) != title:
                    last[wid] = title
                    self._seen.append((time.monotonic(), wid, title))
            time.sleep(0.02)

    # reading the window manager --------------------------------------------------------------

    def run(self, *args):
        return subprocess.run(args, env=self.x.env, capture_output=True, text=True).stdout

    def windows(self):
        """The lobby's windows the window manager manages, bottom to top."""
        return [w for w in self.clients() if self.pid(w) == (self.lobby.pid if self.lobby else None)]

    def prop(self, wid, name):
        return self.run("xprop", "-id", str(wid), name)

    def pid(self, wid):
        m = re.search(r"= (\d+)", self.prop(wid, "_NET_WM_PID"))
        return int(m.group(1)) if m else None

    def title(self, wid):
        m = re.search(r'= "(.*)"', self.prop(wid, "_NET_WM_NAME"))
        return m.group(1) if m else ""

    def find(self, pattern):
        """The topmost shown window of the lobby whose title matches, or None."""
        for wid in reversed(self.windows()):
            if re.search(pattern, self.title(wid)) and self.mapped(wid):
                return wid
        return None

    def wait_window(self, pattern, timeout=60):
        found = []
        wait_until(lambda: found.append(self.find(pattern)) or found[-1], timeout=timeout)
        if not found[-1]:
            raise AssertionError(f"no window {pattern!r} among {self.titles()}")
        return found[-1]

    def titles(self):
        return [self.title(w) for w in self.windows()]

    def mapped(self, wid):
        return "Map State: IsViewable" in self.run("xwininfo", "-id", str(wid))

    def frame(self, wid):
        """The window's frame on the screen: its client area and the frame extents around."""
        info = self.run("xwininfo", "-id", str(wid))
        val = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.prop(wid, "_NET_FRAME_EXTENTS"))
        left, right, top, bottom = map(int, m.groups()) if m else (0, 0, 0, 0)
        return Rect(val["Absolute upper-left X"] - left, val["Absolute upper-left Y"] - top,
                    val["Width"] + left + right, val["Height"] + top + bottom)

    def window_at(self, point):
        """The program window the screen shows at the point: the pointer is moved there."""
        x, y = point
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        m = re.search(r"WINDOW=(\d+)", self.run("xdotool", "getmouselocation", "--shell"))
        if not m:
            return None
        # The pointer is over the window manager's frame: its client is inside it.
        clients = set(self.clients())
        tree = self.run("xwininfo", "-tree", "-id", m.group(1))
        for h in re.findall(r"0x[0-9a-f]+", tree):
            if int(h, 16) in clients:
                return int(h, 16)
        return int(m.group(1))

    def clients(self):
        out = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        return [int(h, 16) for h in re.findall(r"0x[0-9a-f]+", out)]

    def active(self):
        m = re.search(r"window id # (0x[0-9a-f]+)", self.run("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(m.group(1), 16) if m else None

    def count_colour(self, rect, rgb):
        """How many pixels of the screen inside rect have exactly that colour."""
        ppm = subprocess.run(["import", "-window", "root", "-crop", f"{rect.w}x{rect.h}+{rect.x}+{rect.y}",
                              "-depth", "8", "ppm:-"], env=self.x.env, capture_output=True).stdout
        # P6 header: magic, width, height, maximum, one white space each.
        fields, at = [], 0
        while len(fields) < 4 and at < len(ppm):
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while end < len(ppm) and not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        data = ppm[at + 1:]
        want = bytes(rgb)
        return sum(1 for i in range(0, len(data) - 2, 3) if data[i:i + 3] == want)

    def seen(self, pattern):
        """Every window id that has worn a matching title, in the order each first did."""
        ids = []
        for _, wid, title in list(self._seen):
            if re.search(pattern, title) and wid not in ids:
                ids.append(wid)
        return ids
