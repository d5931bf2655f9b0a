"""The demo's test server, as tools/run starts it and as the tests start it the same way:
    demo.py SITE_DIR TLS_DIR READY_FILE [more server.py options...]
SITE_DIR is the operator's web side (served over TLS, its CA made in TLS_DIR); the ready file
names the ports once every one listens. Later options win over the demo's own."""

import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
SCENARIOS = HERE / "scenarios"
SERVER = HERE / "server.py"

# Every tournament the demo lists. The big ones keep 18 bots and at least 10 players; those
# with a start time sleep until a window opens them and then start a minute or two later, on
# short levels; those the list shows under way seat their bots once a window watches them.
TOURNEYS = [
    "5101,bots=18,preset=12,min=10,wake=120,level=60,break=20",
    "5102,bots=18,preset=12,min=10,wake=120,level=60,break=20",
    "5103,bots=18,preset=12,min=10,wake=90,level=60,break=20",
    "5104,bots=18,preset=12,min=10,wake=150,level=60,break=20",
    "5105,bots=18,preset=12,min=9,wake=120,level=60,break=20",
    "5106",
    "5107,bots=18,min=10,wake=0,level=60,break=20",
    "5108,bots=18,min=10,wake=0,level=60,break=20",
    "5201",
    "5202,wake=0",
    "5203,level=120,break=30",
    "5204,wake=60,level=60",
    "5205",
]


# The demo's scenario files by port name.
SCENARIO_FILES = {name: SCENARIOS / f"demo_{name}.txt" for name in ("balancer", "list", "game")}


def dealer_args():
    """The dealer and the director on the demo's game and list ports."""
    args = ["--dealer", "game", "--tables", str(SCENARIO_FILES["list"]),
            "--tables", str(SCENARIO_FILES["game"]), "--tourney-list", "list",
            "--dealer-list", "list", "--bot-chat", "25"]
    for spec in TOURNEYS:
        args += ["--tourney", spec]
    return args


def server_args(site, tls, ready):
    """server.py's options for the demo."""
    args = []
    for name, path in SCENARIO_FILES.items():
        args += ["--scenario", f"{name}=0:{path}"]
    return args + dealer_args() + [
        "--https", f"web=0:{site}", "--tls-dir", str(tls),
        "--http", f"social=0:{site}", "--web-standin", "web=social",
        "--ready-file", str(ready), "--loop"]


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    site, tls, ready, *extra = sys.argv[1:]
    os.execv(sys.executable, [sys.executable, str(SERVER), *server_args(site, tls, ready), *extra])
