#!/usr/bin/env python3
"""Table lines through the real program: the built Lobby, seated at a table of the test
server's hostile mode, takes a stream of hands (drain, dispatch, window, sounds, message log)
and answers a join after the last line; the figures are lines per second from the first flood
line to that answer, and lines per second of the lobby's own CPU time (the figure to set
beside the benchmark's, which counts CPU time, on a loaded machine).

    python3 bench/bench_program_lines.py [HANDS]                 # headless
    QT_QPA_PLATFORM=xcb xvfb-run -a python3 bench/bench_program_lines.py [HANDS]

ZENTAK_CLIENT_DIR names the program folder (default build/client). Its limit, in the same run:
the same lines (the table's opening lines, then the hands) through the widget-free table state
alone (build/bench/bench_table_lines --lines-from, ZENTAK_BENCH_DIR names its folder), wall-clock
on both sides. The program starts ZENTAK_BENCH_RUNS times (default 3), each run between two of
the state's; "vs_state" is the median of the program's rates over the median of the state's (one
run of a second swings by half with the load and the speed of the machine's moment; the lowest
and highest are printed beside each median). The
folder's first-start quick help and tour are marked seen, so their slide show does not load
pictures while the lines are timed.
"""

import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

import test_floods as floods  # noqa: E402
from client import ClientFolder, ScenarioServer  # noqa: E402
from login_scenarios import BALANCER  # noqa: E402

sys.path.insert(0, str(HERE.parent / "tests" / "server"))
from hostile import seated_table  # noqa: E402

# A folder's first start shows the quick help's slide show and the tour, which load their
# pictures in the very seconds the lines are timed: this user has seen them.
REGISTRY = "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\%40=\nSOFTWARE\\Zentak\\%40=\n" + "".join(
    f"SOFTWARE\\Zentak\\{user}\\%40=\n"
    f"SOFTWARE\\Zentak\\{user}\\QuickHelp\\%40=\n"
    f"SOFTWARE\\Zentak\\{user}\\QuickHelp\\ShowQuickAtStart=0\n"
    f"SOFTWARE\\Zentak\\{user}\\Tour\\%40=\n"
    f"SOFTWARE\\Zentak\\{user}\\Tour\\ShowAtStart=0\n" for user in ("GUEST", floods.USER))

BENCH_DIR = pathlib.Path(os.environ.get("ZENTAK_BENCH_DIR", HERE.parent / "build" / "bench"))


def cpu_seconds(pid):
    """User and system time of the process, all its threads."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def state_alone(lines_file):
    """Lines per second of the widget-free state fed the program's lines, wall clock."""
    out = subprocess.run([str(BENCH_DIR / "bench_table_lines"), f"--lines-from={lines_file}",
                          f"--user={floods.USER}"], check=True, capture_output=True,
                         text=True).stdout
    return float(re.search(r"([0-9.]+) lines/s", out).group(1))


def program_run(hands):
    """One start of the program fed the hands: (lines per second, per CPU second)."""
    game = (floods.GAME_HEAD + "mark start\n" + f"flood {hands} 0 {floods.HAND}\n" +
            floods.DRAINED.format(timeout=600))
    with ClientFolder() as folder, ScenarioServer(
            {"balancer": BALANCER, "list": "ignore .*\nstay-open\n", "game": game},
            timeout=700) as server:
        folder.point_at(server.ports["balancer"])
        config = folder.path / "files" / "Config.Dat"
        config.write_text(config.read_text().replace(
            "[Client]\n", "[Client]\nDomain_name=http://127.0.0.1:9\n", 1))
        (folder.path / "files" / "registry.ini").write_text(REGISTRY)
        lobby = folder.start_lobby(QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
        server.wait_until(lambda r: "start" in r["hostile"]["marks"], timeout=60)
        cpu_start = cpu_seconds(lobby.pid)
        server.wait_until(lambda r: "drained" in r["hostile"]["marks"], timeout=650)
        cpu = cpu_seconds(lobby.pid) - cpu_start
        marks = server.live_report()["hostile"]["marks"]
        folder.stop(lobby)
        server.stop()
    lines = hands * floods.HAND_LINES
    return lines / (marks["drained"] - marks["start"]), lines / cpu


def main():
    hands = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    runs = int(os.environ.get("ZENTAK_BENCH_RUNS", "3"))
    hand = floods.HAND.split("\\n")
    with tempfile.NamedTemporaryFile("w", suffix=".lines", delete=False) as f:
        f.write("".join(line + "\n" for line in seated_table("0", floods.USER) + hand * hands))
        lines_file = f.name
    # The program's runs and the state's take turns, so a swing of the machine's speed falls
    # on both sides; the medians are set beside each other.
    states, rates, cpus = [state_alone(lines_file) for _ in range(2)], [], []
    for _ in range(runs):
        rate, per_cpu = program_run(hands)
        rates.append(rate)
        cpus.append(per_cpu)
        states += [state_alone(lines_file) for _ in range(2)]
    os.unlink(lines_file)
    rate, state = statistics.median(rates), statistics.median(states)
    print(f"{hands * floods.HAND_LINES} table lines, {runs} runs: {rate:,.0f} lines/s "
          f"(median, {min(rates):,.0f}-{max(rates):,.0f}), {statistics.median(cpus):,.0f} per "
          f"CPU second of the lobby ({os.environ.get('QT_QPA_PLATFORM', 'offscreen')}); "
          f"state alone {state:,.0f} lines/s (median of {len(states)}, "
          f"{min(states):,.0f}-{max(states):,.0f}); vs_state {rate / state:.2f}")


if __name__ == "__main__":
    main()
