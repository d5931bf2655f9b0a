"""The demo's test server for a client folder, as tools/run starts it and the tests the same way:
    demo.py serve FOLDER [more server.py options...]
        serves the demo: its scenarios, dealer and tournaments, the operator's web side over
        TLS (FOLDER/web, its CA made in FOLDER/tls), the social network's stand-in and the
        update site (FOLDER/update); the ready file FOLDER/server-ports.json names the ports
        once every one listens. Later options win over the demo's own.
    demo.py prepare FOLDER
        once the server is ready: the update site of the folder's program files, signed with a
        key of the run, and the folder's settings pointed at the server (balancer, web side,
        pages, updateDomain and UpdatePublicKey), so that Patchora finds its files current and
        hands over to Lobby."""

import json
import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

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

# What the demo adds to a client folder; none of it is a program file of the update site.
NOT_PROGRAM = ("web", "tls", "update", "update-key", "server-ports.json", "cache",
               "files/Config.Dat", "files/users.dat", "files/ipdev.txt", "files/registry.ini")


def ready_file(folder):
    return pathlib.Path(folder) / "server-ports.json"


def dealer_args():
    """The dealer and the director on the demo's game and list ports."""
    args = ["--dealer", "game", "--tables", str(SCENARIO_FILES["list"]),
            "--tables", str(SCENARIO_FILES["game"]), "--tourney-list", "list",
            "--dealer-list", "list", "--bot-chat", "25"]
    for spec in TOURNEYS:
        args += ["--tourney", spec]
    return args


def server_args(folder):
    """server.py's options for the demo of a client folder."""
    folder = pathlib.Path(folder)
    args = []
    for name, path in SCENARIO_FILES.items():
        args += ["--scenario", f"{name}=0:{path}"]
    return args + dealer_args() + [
        "--https", f"web=0:{folder / 'web'}", "--tls-dir", str(folder / "tls"),
        "--http", f"social=0:{folder / 'web'}", "--web-standin", "web=social",
        "--http", f"update=0:{folder / 'update'}",
        "--ready-file", str(ready_file(folder)), "--loop"]


def write_users(path, lines):
    """files/users.dat as the client writes it: every UTF-16 unit complemented."""
    text = "".join(line + "\r\n" for line in lines)
    inverted = "".join(chr(0xFFFF - ord(c)) for c in text)
    pathlib.Path(path).write_bytes(b"\xef\xbb\xbf" + inverted.encode("utf-8", "surrogatepass")
                                   + b"\r\n")


def prepare(folder):
    import promo_side
    import update_site
    import web_settings
    import web_side
    folder = pathlib.Path(folder)
    info = json.loads(ready_file(folder).read_text(encoding="utf-8"))
    ports = info["ports"]
    # First the update site, of the program files alone.
    public = update_site.write_site(folder, folder / "update", folder / "update-key",
                                    skip=NOT_PROGRAM)
    web_side.write_demo_site(str(folder / "web"))
    promo_side.write_demo_pictures(str(folder / "web"))
    (folder / "files" / "ipdev.txt").write_text(f"127.0.0.1,{ports['balancer']},,\n")
    config = folder / "files" / "Config.Dat"
    web_settings.point(str(ready_file(folder)), str(config), "web", "social")
    with open(config, "a", encoding="utf-8") as f:
        f.write(f"\n[Constants]\nupdateDomain=http://127.0.0.1:{ports['update']}\n"
                f"UpdatePublicKey={public}\n"
                # The refer-a-friend request carries the test server's secure code.
                f"\n[Web]\nReferSecureCode={promo_side.SECURE_CODE}\n")
    # As an installed client left it: the next start checks for updates first.
    write_users(folder / "files" / "users.dat", ["upd=0"])


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("serve", "prepare"):
        sys.exit(__doc__)
    command, folder, *extra = sys.argv[1:]
    if command == "prepare":
        prepare(folder)
    else:
        for sub in ("web", "update"):
            (pathlib.Path(folder) / sub).mkdir(parents=True, exist_ok=True)
        os.execv(sys.executable, [sys.executable, str(SERVER), *server_args(folder), *extra])
