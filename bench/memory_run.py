#!/usr/bin/env python3
"""Lobby's resident memory at four dealing tables of the demo, after its message log is full
(run by hand, never a test; needs build/client, Xvfb, openbox and xdotool):

    python3 bench/memory_run.py [--minutes 60] [--tables 4] [--sample 60]

Starts the demo's server (tests/server/demo.py) and the real Lobby on an X server of its own
under openbox, leaves the login as a guest, and opens the tables from the lobby's ring list with
the keys a player uses (a click into the list, Down, Return). The folder's settings allow as many
tables as asked for (Max_Tables), and the guest's quick help was closed for good before. The
dealer's bots act and its hands follow faster than in the demo (--demo-pace: as in the demo),
so that the log fills in minutes; the growth is also printed per 100,000 lines for that reason.
The message log keeps its last
100,000 lines; the program does not say how many it holds, so the run counts the lines it logs:
every line on the game and list connections, either way, read off the server's own trace of
them. It prints when that count reached the log's size, then samples the VmRSS of Lobby and,
apart, the sum over its browser-engine processes every --sample seconds for --minutes, and
prints the growth per hour of each (a least-squares slope over the samples, and last minus
first).

With --stores N it also reads, at the fill, every N samples and at the end, the program's own
stores that grow with the tables' lines (the hand statistics, the history rows, the log ring's
bytes) and malloc's account, by gdb (bench/memory_stores_gdb.py); Lobby stops for some seconds
at each reading."""

import argparse
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests"))
sys.path.insert(0, str(ROOT / "tests" / "server"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from client import CLIENT_DIR, wait_until  # noqa: E402
from x_session import XSession  # noqa: E402

DEMO = ROOT / "tests" / "server" / "demo.py"
LOG_LINES = 100000  # kMaxLogLines
# The dealer's pauses, shortened so that four tables fill the log in minutes.
QUICK = ["--bot-pause=0.05", "--hand-pause=0.3", "--start-delay=0.1"]
TRACED = re.compile(r"^server: (?:balancer|list|game)#\d+ (?:send|recv) ")


class LineCount:
    """The lines on the client's connections, from the server's -v trace on its stderr."""

    def __init__(self, stream, keep):
        self.count = 0
        self.keep = keep
        self.tail = []
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            if TRACED.match(line):
                self.count += 1
            elif self.keep:
                self.tail = (self.tail + [line.rstrip()])[-40:]


def rss_kb(pid, field="VmRSS"):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], list(children.get(pid, []))
    while todo:
        p = todo.pop()
        found.append(p)
        todo += children.get(p, [])
    return found


def engine_rss_kb(pid):
    """VmRSS summed over the browser engine's processes under pid, and how many there are."""
    total, n = 0, 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        if name.startswith("QtWebEngine"):
            total += rss_kb(p)
            n += 1
    return total, n


def stores(pid):
    """The program's own stores read by gdb (bench/memory_stores_gdb.py), by name; Lobby stops
    for some seconds meanwhile."""
    out = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-iex", "set auto-load off",
                          "-ex", f"source {ROOT / 'bench' / 'memory_stores_gdb.py'}"],
                         capture_output=True, text=True, timeout=300).stdout
    found = {}
    for line in out.splitlines():
        if line.startswith("STORE "):
            _, name, value = line.split()
            found[name] = int(value)
        elif line.startswith("STORE-ERROR"):
            print("  " + line, flush=True)
    return found


def print_stores(t, now, first):
    print(f"  stores at +{t / 60:.1f} min: " + ", ".join(
        f"{k} {v}" + (f" ({v - first[k]:+d})" if first and k in first else "")
        for k, v in now.items()), flush=True)


def slope_per_hour(samples):
    """Least-squares slope of (seconds, kB) pairs, in MB per hour."""
    if len(samples) < 2:
        return 0.0
    n = len(samples)
    mx = sum(t for t, _ in samples) / n
    my = sum(v for _, v in samples) / n
    den = sum((t - mx) ** 2 for t, _ in samples)
    if den == 0:
        return 0.0
    return sum((t - mx) * (v - my) for t, v in samples) / den * 3600 / 1024


class Screen:
    """The lobby's windows as the window manager has them, and keys and clicks sent to them."""

    def __init__(self, env, pid):
        self.env = env
        self.pid = pid

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def windows(self):
        out = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        found = []
        for h in re.findall(r"0x[0-9a-f]+", out):
            m = re.search(r"= (\d+)", self.run("xprop", "-id", h, "_NET_WM_PID"))
            if m and int(m.group(1)) == self.pid:
                t = re.search(r'= "(.*)"', self.run("xprop", "-id", h, "_NET_WM_NAME"))
                if "IsViewable" in self.run("xwininfo", "-id", h):
                    found.append((int(h, 16), t.group(1) if t else ""))
        return found

    def find(self, pattern):
        for wid, title in reversed(self.windows()):
            if re.search(pattern, title):
                return wid
        return None

    def geometry(self, wid):
        info = self.run("xwininfo", "-id", str(wid))
        val = {k: int(v) for k, v in
               re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
        return (val["Absolute upper-left X"], val["Absolute upper-left Y"], val["Width"],
                val["Height"])

    def activate(self, wid):
        self.run("xdotool", "windowactivate", "--sync", str(wid))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "100", *keys)

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def open_tables(screen, count, lines):
    login = screen.find(r" - Login")
    if login:
        # As a guest: the login dialog is closed the way a player closes it.
        screen.activate(login)
        screen.key("Escape")
        wait_until(lambda: not screen.find(r" - Login"), timeout=30)
    lobby = screen.find(r" - Guest")
    if not lobby:
        raise SystemExit(f"no lobby window among {screen.windows()}")
    x, y, w, h = screen.geometry(lobby)
    screen.activate(lobby)
    # A row of the ring list, near the list's top, in the lobby's middle column.
    screen.click(x + int(w * 0.45), y + int(h * 0.54))

    def tables():
        return [(wid, t) for wid, t in screen.windows() if wid != lobby and " Table: " in t]

    for i in range(count):
        before = {wid for wid, _ in tables()}
        screen.activate(lobby)
        if i:
            screen.key("Down")
        screen.key("Return")
        new = []
        wait_until(lambda: new.extend(w for w in tables() if w[0] not in before) or new,
                   timeout=60)
        if not new:
            raise SystemExit(f"no table window opened; windows: {screen.windows()}")
        print(f"table {i + 1}: {new[0][1]!r} (lines so far {lines.count})", flush=True)
    opened = tables()
    return opened


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--tables", type=int, default=4)
    parser.add_argument("--sample", type=float, default=60, help="seconds between samples")
    parser.add_argument("--fill-timeout", type=float, default=7200,
                        help="seconds to wait for the log to fill")
    parser.add_argument("--demo-pace", action="store_true",
                        help="the demo's own pauses (the log fills in about two hours); by "
                        "default bots act and hands follow faster: " + " ".join(QUICK))
    parser.add_argument("--server-arg", action="append", default=[],
                        help="one more option for the demo's server (e.g. --bot-pause=0.3)")
    parser.add_argument("--log-lines", type=int, default=LOG_LINES,
                        help="the lines the log keeps (%(default)s)")
    parser.add_argument("--stores", type=int, default=0, metavar="N",
                        help="read the program's stores with gdb at the fill, every N samples "
                        "and at the end (0: never)")
    parser.add_argument("--screenshot", metavar="FILE", help="a grab of the screen once open")
    args = parser.parse_args()

    tmp = tempfile.mkdtemp(prefix="zentak-memory-")
    folder = pathlib.Path(tmp) / "client"
    shutil.copytree(CLIENT_DIR, folder, symlinks=True)
    for stale in ("files/ipdev.txt", "files/registry.ini", "files/users.dat"):
        (folder / stale).unlink(missing_ok=True)
    server = lobby = None
    with XSession("1600x1200x24", wm="openbox") as x:
        try:
            server = subprocess.Popen(
                [sys.executable, str(DEMO), "serve", str(folder), "-v",
                 *([] if args.demo_pace else QUICK), *args.server_arg],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                text=True, errors="replace")
            lines = LineCount(server.stderr, keep=True)
            ready = folder / "server-ports.json"
            if not wait_until(lambda: ready.exists() and ready.read_text(), timeout=60):
                raise SystemExit("the demo's server did not start:\n" + "\n".join(lines.tail))
            subprocess.run([sys.executable, str(DEMO), "prepare", str(folder)], check=True,
                           timeout=120)
            # The settings allow two tables at a time; a run wants more.
            config = folder / "files" / "Config.Dat"
            text = config.read_text(encoding="utf-8")
            if "\n[Constants]\n" not in text:
                raise SystemExit("no [Constants] section in the demo's Config.Dat")
            config.write_text(text.replace("\n[Constants]\n",
                                           f"\n[Constants]\nMax_Tables={args.tables}\n", 1),
                              encoding="utf-8")
            # The guest's quick help was closed for good at an earlier start, as a player does
            # with its "Don't show me again" box.
            (folder / "files" / "registry.ini").write_text(
                "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\%40=\nSOFTWARE\\Zentak\\%40=\n"
                "SOFTWARE\\Zentak\\GUEST\\%40=\nSOFTWARE\\Zentak\\GUEST\\QuickHelp\\%40=\n"
                "SOFTWARE\\Zentak\\GUEST\\QuickHelp\\ShowQuickAtStart=0\n")
            # Started as an updated folder: straight to Lobby, whose pid is the one sampled.
            text = "upd=1\r\n"
            inverted = "".join(chr(0xFFFF - ord(c)) for c in text)
            (folder / "files" / "users.dat").write_bytes(
                b"\xef\xbb\xbf" + inverted.encode("utf-8", "surrogatepass") + b"\r\n")
            env = dict(x.env, QT_QPA_PLATFORM="xcb", QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
            if os.geteuid() == 0:
                env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
            errors = open(pathlib.Path(tmp) / "lobby.err", "w")
            lobby = subprocess.Popen([str(folder / "Lobby")], cwd=folder, env=env,
                                     stdout=errors, stderr=subprocess.STDOUT)
            screen = Screen(x.env, lobby.pid)
            if not wait_until(lambda: screen.find(r" - Guest"), timeout=120):
                raise SystemExit(f"no lobby window; windows: {screen.windows()}")
            # The ring list is in once the list server sent its first burst.
            time.sleep(3)
            started = time.monotonic()
            open_tables(screen, args.tables, lines)
            if args.screenshot:
                subprocess.run(["import", "-window", "root", args.screenshot], env=x.env)
            print(f"{args.tables} tables open; logged lines so far {lines.count}", flush=True)

            last = 0.0
            while lines.count < args.log_lines:
                if lobby.poll() is not None:
                    raise SystemExit(f"Lobby ended ({lobby.returncode}) before the log filled")
                if time.monotonic() - started > args.fill_timeout:
                    raise SystemExit(f"the log did not fill in {args.fill_timeout:.0f} s "
                                     f"({lines.count} lines)")
                if time.monotonic() - last >= 60:
                    last = time.monotonic()
                    print(f"  {(last - started) / 60:5.1f} min: {lines.count} lines, Lobby "
                          f"{rss_kb(lobby.pid) / 1024:.1f} MB", flush=True)
                time.sleep(1)
            filled = time.monotonic()
            own0 = rss_kb(lobby.pid)
            web0, n = engine_rss_kb(lobby.pid)
            print(f"log full ({args.log_lines} lines) {(filled - started) / 60:.1f} min after the "
                  f"tables opened, load {os.getloadavg()[0]:.1f}: Lobby {own0 / 1024:.1f} MB, "
                  f"web engine ({n} processes) {web0 / 1024:.1f} MB", flush=True)

            first_stores = stores(lobby.pid) if args.stores else {}
            if first_stores:
                print_stores(0.0, first_stores, {})
            lines0 = lines.count
            own, web = [(0.0, own0)], [(0.0, web0)]
            loads = [os.getloadavg()[0]]
            end = filled + args.minutes * 60
            while time.monotonic() < end:
                time.sleep(min(args.sample, max(0.0, end - time.monotonic())))
                if lobby.poll() is not None:
                    raise SystemExit(f"Lobby ended ({lobby.returncode}) during the run")
                t = time.monotonic() - filled
                own.append((t, rss_kb(lobby.pid)))
                w, n = engine_rss_kb(lobby.pid)
                web.append((t, w))
                loads.append(os.getloadavg()[0])
                print(f"  +{t / 60:5.1f} min: Lobby {own[-1][1] / 1024:.1f} MB "
                      f"({(own[-1][1] - own0) / 1024:+.1f}, anonymous "
                      f"{rss_kb(lobby.pid, 'RssAnon') / 1024:.1f}, fit "
                      f"{slope_per_hour(own):+.1f} MB/h), web engine {w / 1024:.1f} MB "
                      f"({(w - web0) / 1024:+.1f}, {n} processes), {lines.count} lines, "
                      f"load {loads[-1]:.1f}", flush=True)
                if args.stores and (len(own) - 1) % args.stores == 0:
                    print_stores(t, stores(lobby.pid), first_stores)
            if args.stores and (len(own) - 1) % args.stores:
                print_stores(own[-1][0], stores(lobby.pid), first_stores)
            hours = (own[-1][0] or 1) / 3600
            # The dealer's pace sets the lines an hour: the growth per line compares paces.
            logged = max(1, lines.count - lines0)
            print(f"after {own[-1][0] / 60:.1f} min and {logged} more lines "
                  f"({logged / hours:.0f} an hour), load {min(loads):.1f}-{max(loads):.1f}:")
            for name, s in (("Lobby", own), ("web engine", web)):
                print(f"  {name}: {s[0][1] / 1024:.1f} -> {s[-1][1] / 1024:.1f} MB, "
                      f"{(s[-1][1] - s[0][1]) / 1024 / hours:+.1f} MB/h (last - first), "
                      f"{slope_per_hour(s):+.1f} MB/h (fit), "
                      f"{(s[-1][1] - s[0][1]) / 1024 / logged * 100000:+.2f} MB per 100,000 lines"
                      + (f"; limit < 10 MB/h, ratio {slope_per_hour(s) / 10:.2f}"
                         if name == "Lobby" else ""))
        finally:
            if lobby and lobby.poll() is None:
                lobby.send_signal(signal.SIGTERM)
                try:
                    lobby.wait(30)
                except subprocess.TimeoutExpired:
                    lobby.kill()
                    lobby.wait()
            if server and server.poll() is None:
                server.terminate()
                try:
                    server.wait(20)
                except subprocess.TimeoutExpired:
                    server.kill()
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
