#!/usr/bin/env python3
"""Start-up of the real Lobby beside the smallest program of its libraries, on X servers of
their own under openbox (run by hand, never a test; needs build/client and
build/bench/bench_web_window):

    python3 bench/web_start.py [RUNS]     # as root sets the sandbox switch

Each run starts both, one after the other, in turns (the first of a run alternates):
- bench_web_window: one window with one web view loading a local page; its figure is the time
  from the start of the process to its window managed (mapped) by the window manager;
- Lobby against the demo's server (as the windows tests start it): the time to the lobby
  window that stays, the native window that wears the lobby's caption and is never made again
  (read once its banner page was served and nothing changed for some seconds).
Per run it prints both figures and their ratio against the limit 1.3, the time to the lobby's
first window, how many native windows the lobby's caption wore, the list request, and the
resident memory summed over Lobby and every browser-engine process it started."""

import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests"))
sys.path.insert(0, str(ROOT / "tests" / "server"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from client import wait_until  # noqa: E402
from wm_desktop import Desktop  # noqa: E402
from x_session import XSession  # noqa: E402

BUILD = pathlib.Path(os.environ.get("ZENTAK_BUILD", ROOT / "build"))
MINIMAL = BUILD / "bench" / "bench_web_window"
LIMIT = 1.3
LOBBY_CAPTION = r" - Guest"
SETTLE = 4.0  # seconds without a new lobby window after the banner was served
PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>page</title></head>
<body style="background:#1d2125;color:#eee"><h1>A local page</h1><p>One view, one page.</p>
</body></html>
"""


def engine_env(env):
    env = dict(env, QT_QPA_PLATFORM="xcb", QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env


def tree_rss_kb(pid):
    """Resident memory of pid and all its descendants, in kB."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo += children.get(p, [])
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def minimal_run(page):
    """Seconds from the start to the minimal program's window managed, and to its page loaded."""
    with XSession("1600x1200x24", wm="openbox") as x:
        def run(*args):
            return subprocess.run(args, env=x.env, capture_output=True, text=True).stdout

        out = tempfile.TemporaryFile("w+")
        start = time.monotonic()
        program = subprocess.Popen([str(MINIMAL), page], env=engine_env(x.env), stdout=out,
                                   stderr=subprocess.DEVNULL)
        shown = loaded = None
        pids = {}
        try:
            while time.monotonic() - start < 60 and (shown is None or loaded is None):
                if shown is None:
                    listed = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
                    for h in re.findall(r"0x[0-9a-f]+", listed):
                        if h not in pids:
                            m = re.search(r"= (\d+)", run("xprop", "-id", h, "_NET_WM_PID"))
                            pids[h] = int(m.group(1)) if m else None
                        if pids[h] == program.pid:
                            shown = time.monotonic() - start
                if loaded is None:
                    out.seek(0)
                    if "loaded" in out.read():
                        loaded = time.monotonic() - start
                time.sleep(0.01)
        finally:
            program.terminate()
            program.wait(20)
        return shown, loaded


def lobby_run():
    with Desktop("1600x1200x24") as desk:
        start = time.monotonic()
        lobby = desk.start()
        listed = banner = None
        while time.monotonic() - start < 90 and banner is None:
            report = desk.server.live_report() or {}
            if listed is None and "LIST POKER 0 0" in (
                    report.get("scenarios", {}).get("list", {}).get("received", [])):
                listed = time.monotonic() - start
            if any(r["path"].startswith("/header/index.php") and r["status"] == 200
                   for r in report.get("http", {}).get("web", {}).get("requests", [])):
                banner = time.monotonic() - start
            time.sleep(0.02)
        # Nothing new for a while: the last lobby window is the one that stays.
        count = len(desk.seen(LOBBY_CAPTION))
        quiet = time.monotonic()
        while time.monotonic() - quiet < SETTLE and time.monotonic() - start < 120:
            if len(desk.seen(LOBBY_CAPTION)) != count:
                count, quiet = len(desk.seen(LOBBY_CAPTION)), time.monotonic()
            time.sleep(0.05)
        made = desk.seen(LOBBY_CAPTION)
        first_seen = {}
        for t, wid, _ in list(desk._seen):
            first_seen.setdefault(wid, t - start)
        stays = first_seen[made[-1]] if made else None
        first = min(first_seen.values()) if first_seen else None
        rss = tree_rss_kb(lobby.pid)
        return {"stays": stays, "first": first, "made": len(made), "listed": listed,
                "banner": banner, "rss": rss}


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    if not MINIMAL.exists():
        sys.exit(f"{MINIMAL} is not built")
    page = tempfile.NamedTemporaryFile("w", suffix=".html", delete=False)
    page.write(PAGE)
    page.close()
    ratios = []
    try:
        for i in range(runs):
            load = os.getloadavg()[0]
            if i % 2:
                lob = lobby_run()
                shown, loaded = minimal_run(page.name)
            else:
                shown, loaded = minimal_run(page.name)
                lob = lobby_run()
            if shown is None or lob["stays"] is None:
                print(f"run {i + 1}: no figure (minimal window {shown}, lobby {lob})")
                continue
            ratio = lob["stays"] / shown
            ratios.append(ratio)
            fmt = lambda v: "none" if v is None else f"{v:.2f} s"  # noqa: E731
            print(f"run {i + 1} (load {load:.1f}): lobby window that stays {lob['stays']:.2f} s, "
                  f"limit {LIMIT} x {shown:.2f} s = {LIMIT * shown:.2f} s (minimal window; its "
                  f"page {fmt(loaded)}), ratio {ratio:.2f}x, {ratio / LIMIT:.2f} of the limit; "
                  f"lobby's first window {fmt(lob['first'])}, its caption on {lob['made']} "
                  f"window(s), list request {fmt(lob['listed'])}, banner {fmt(lob['banner'])}, "
                  f"memory {lob['rss'] / 1024:.0f} MB", flush=True)
    finally:
        os.unlink(page.name)
    if ratios:
        print(f"median ratio {statistics.median(ratios):.2f}x (limit {LIMIT}x) over {len(ratios)} "
              f"runs, load {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
