#!/usr/bin/env python3
"""Start-up and memory of the real Lobby with its news banner, against the test server on
127.0.0.1 (run by hand, never a test):

    python3 bench/web_start.py [RUNS]     # needs build/client; as root sets the sandbox switch

Prints, per run, the time from the start of the process to the list request reaching the list
server, and, once the banner page was served, the resident memory summed over Lobby and every
browser-engine process it started."""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "server"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from client import ClientFolder, ScenarioServer  # noqa: E402
import web_settings  # noqa: E402

BALANCER = "expect LOBBY4\nsend C:${host}:${game.port}\nsend L:${host}:${list.port}\nexpect-close\n"
LIST = "ignore .*\nstay-open\n"
GAME = "ignore .*\nstay-open\n"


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


def one_run():
    web = tempfile.mkdtemp(prefix="zentak-web-")
    with ScenarioServer({"balancer": BALANCER, "list": LIST, "game": GAME},
                        http={"op": web, "social": web},
                        extra_args=["--web-standin", "op=social"]) as server, \
            ClientFolder() as folder:
        folder.point_at(server.ports["balancer"])
        ready = pathlib.Path(web) / "ports.json"
        import json
        ready.write_text(json.dumps({"ports": server.ports}))
        web_settings.point(str(ready), str(folder.path / "files" / "Config.Dat"))
        env = dict(os.environ, QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        start = time.monotonic()
        lobby = subprocess.Popen([str(folder.path / "Lobby")], cwd=folder.path, env=env,
                                 stdout=subprocess.DEVNULL, stderr=open(web + "/lobby.err", "w"))
        listed = None
        while time.monotonic() - start < 30:
            report = server.live_report()
            if report and "LIST POKER 0 0" in report["scenarios"]["list"]["received"]:
                listed = time.monotonic() - start
                break
            time.sleep(0.002)
        banner = False
        while time.monotonic() - start < 60 and not banner:
            banner = any(r["path"] == "/header/index.php" and r["status"] == 200
                         for r in (server.live_report() or {}).get("http", {}).get("op", {})
                         .get("requests", []))
            time.sleep(0.05)
        time.sleep(3)  # the page drawn and the engine's processes settled
        rss = tree_rss_kb(lobby.pid)
        if listed is None:
            print(open(web + "/lobby.err").read()[-2000:], server.live_report()["scenarios"])
        folder.stop(lobby)
    shutil.rmtree(web, ignore_errors=True)
    return listed, banner, rss


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    times, memory = [], []
    for i in range(runs):
        listed, banner, rss = one_run()
        print(f"run {i + 1}: list request after {listed:.3f} s, banner served: {banner}, "
              f"memory of the process tree {rss / 1024:.0f} MB")
        times.append(listed)
        memory.append(rss / 1024)
    print(f"median: list request {statistics.median(times):.3f} s, "
          f"memory {statistics.median(memory):.0f} MB")


if __name__ == "__main__":
    main()
