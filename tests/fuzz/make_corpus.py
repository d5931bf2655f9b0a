#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/ (checked in).

The seeds come from the test server's scenario files, from the client's own default files and
from a seeded dealer run (tests/server/server.py --dealer, on 127.0.0.1): a few small inputs
per target, each a realistic start for the fuzzer. Run it again after a protocol change:

    python3 tests/fuzz/make_corpus.py
"""

from __future__ import annotations

import json
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
SERVER = ROOT / "tests" / "server"
OUT = HERE / "corpus"
MAX_SEED = 4096  # bytes per seed

TABLES = """\
CHANNEL POKER|XJQ|Nolimit|0.05/0.10 NL|Texas Hold'em|3|3|0|0|all
CHANNEL POKER|XJQ|Fixed|0.10/0.20 FL|Texas Hold'em|4|4|0|0|all
CHANNEL POKER|FUN|Omaha|0.25/0.50 PL|Omaha|3|3|0|0|all
"""
GAME = "on LOGIN (?P<user>\\S+) .*\nreply ACCEPTED ${user} 4711\nstay-open\n"


def dealer_lines(count=400, seed="5"):
    """The lines a player seated at the Nolimit table receives from a seeded dealer."""
    with tempfile.TemporaryDirectory() as tmp:
        d = pathlib.Path(tmp)
        (d / "game.txt").write_text(GAME)
        (d / "tables.txt").write_text(TABLES)
        proc = subprocess.Popen(
            [sys.executable, str(SERVER / "server.py"), "--scenario", f"game=0:{d / 'game.txt'}",
             "--dealer", "game", "--tables", str(d / "tables.txt"), "--seed", seed,
             "--bot-pause", "0", "--hand-pause", "0", "--start-delay", "0", "--timeout", "30",
             "--ready-file", str(d / "ready.json")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 10
            while not (d / "ready.json").exists():
                if time.monotonic() > deadline:
                    raise RuntimeError("the test server did not start")
                time.sleep(0.05)
            port = json.loads((d / "ready.json").read_text())["ports"]["game"]
            with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
                f = s.makefile("rw", encoding="utf-8", newline="\n")
                f.write("LOGIN bob pw VZD 0\nJOIN 0 poker Nolimit\nCLIENT 0 canbuy\n"
                        "CLIENT 0 buyin 500 2\n")
                f.flush()
                lines = []
                while len(lines) < count:
                    line = f.readline()
                    if not line:
                        break
                    line = line.rstrip("\n")
                    lines.append(line)
                    if " poker can " in line and "buyin" not in line:
                        f.write("CLIENT 0 fold\n")  # the seat answers: the hands go on
                        f.flush()
                return lines
        finally:
            proc.terminate()
            proc.wait(10)


def scenario_lines(name, directives=("send", "reply")):
    out = []
    for raw in (SERVER / "scenarios" / name).read_text(encoding="utf-8").splitlines():
        word, _, rest = raw.partition(" ")
        if word in directives and "${" not in rest:
            out.append(rest)
    return out


def text(lines):
    return ("\n".join(lines) + "\n").encode("utf-8")


def chunks(data: bytes, n=3):
    """Up to n seeds of data, cut at line ends, each at most MAX_SEED bytes."""
    out, start = [], 0
    while start < len(data) and len(out) < n:
        end = min(len(data), start + MAX_SEED)
        cut = data.rfind(b"\n", start, end) + 1 if end < len(data) else end
        if cut <= start:
            cut = end
        out.append(data[start:cut])
        start = cut
    return out


def interleave(by_prefix, prefixes, count=60):
    """Lines for a target that puts prefixes[k % len] before line k: the tails in that order."""
    out, at = [], {p: 0 for p in prefixes}
    for k in range(count):
        p = prefixes[k % len(prefixes)]
        pool = by_prefix[p]
        if not pool:
            break
        out.append(pool[at[p] % len(pool)])
        at[p] += 1
    return out


def complement(s: str) -> bytes:
    inverted = "".join(chr(0xFFFF - ord(c)) for c in s)
    return b"\xef\xbb\xbf" + inverted.encode("utf-8", "surrogatepass") + b"\r\n"


def main():
    dealt = dealer_lines()
    game_demo = scenario_lines("demo_game.txt")
    list_demo = scenario_lines("demo_list.txt")
    lobby_words = ["PING 10:00:00", "PONG 10:00:00", "ACCEPTED ann 42",
                   "BALANCE XJQ=125000 FUN=500000", "MPEXIT 0", "GR 5 tournament rejoin 9001",
                   "CHAT 0 Ada: hello \u202eevil\u202c", "TSEXIT 0", "TSENTER"]
    tails = {"GR 0 poker ": [], "GRB 0 poker ": [], "GBO 0 poker deal ": []}
    for line in dealt:
        for p in tails:
            if line.startswith(p):
                tails[p].append(line[len(p):])
    tails["GBO 0 poker deal "] += ["community Ah", "community 7c", "community Td"]

    seeds = {
        "fuzz_game_dispatch": chunks(text(dealt)) + chunks(text(game_demo), 1) + [text(lobby_words)],
        "fuzz_table_lines": [text(interleave(tails, list(tails), 90)),
                             text(interleave(tails, list(tails), 90)[30:])],
        "fuzz_table_social": [text(["Ada: hello all", "ann 12 3 1 0 no_avatar",
                                    "Bo 7002 2 0 0 avatar7.png", "Cy: \u202eright to left",
                                    "Ada: a\tb\x07c"])],
        "fuzz_list_connection": chunks(text(list_demo), 2) +
                                [text(["TOTAL POKER 3", TABLES.splitlines()[0], "#END",
                                       "PING 1", "TS 17", "TS 6\x00\xff", "TOTAL POKER 0"])],
        "fuzz_list_records": chunks(text([l for l in list_demo if "|" in l]), 2) +
                             [TABLES.encode()],
        "fuzz_gr_words": [l.encode() for l in (dealt[:2] + dealt[10:12])],
        "fuzz_line_queue": [b"\x4a" + text(dealt[:30] + lobby_words),
                            b"\xf1" + text(["PING 1", "", "PONG 2", "GRB 0 poker start",
                                             "PINGS", "CHAT 0 \u00e9t\u00e9", "PING"])],
        "fuzz_table_words": [b"no_avatar", b"../../etc/passwd x", b"avatar7.png /images/"],
        "fuzz_prompt_words": [b"\x02\x05fold call=100 raise=200,1000,100,1\nGRB 0 poker turn 20 2\n",
                              b"\x03\x01fold check bet=100,800,50,1\n"],
        "fuzz_seat_operations": [text(["seated 2 me 0 100000", "bet 2 100", "call 3 100",
                                       "raise 2 100 200 300", "ante 1 50 kind=1", "fold 3",
                                       "deal 2 Ah", "win 2 500 0", "deposit 4 2000",
                                       "clear 3 1"])],
        "fuzz_line_framer": [b"\x07" + text(dealt[:40]), b"\x00" + b"x" * 300 + b"\r\nPING 1\n"],
        "fuzz_fields": [b"\x00" + dealt[3].encode(), b"\x01" + TABLES.splitlines()[1].encode(),
                        b"\x02a=b c=d", b"\x03C:127.0.0.1:9000"],
        "fuzz_format_text": [b"\x03%s %d %.2d", b"\x00Table: %s - Stakes: %s (%s)"],
        "fuzz_config_file": chunks((ROOT / "assets" / "files" / "Config.Dat").read_bytes(), 1),
        "fuzz_ini_file": chunks((ROOT / "assets" / "files" / "Config.Dat").read_bytes(), 1),
        "fuzz_lang_file": chunks((ROOT / "assets" / "files" / "lang_en.txt").read_bytes(), 2),
        "fuzz_picture_list": chunks((ROOT / "assets" / "picfiles.dat").read_bytes(), 2),
        "fuzz_users_file": [complement("upd=1\r\nusr=ann\r\n")],
        "fuzz_app_versions": [bytes(255 - b for b in b"v1 a files/one.txt\rv2 b files/list_info.txt\r")],
        "fuzz_game_options": [b"".join(bytes([2]) + bytes(255 - b for b in v.encode())
                                       for v in ["on", "of", "on", "on", "of", "on", "of", "on",
                                                 "on", "of"])],
        "fuzz_updater_manifest": [b'<?xml version="1.0"?>\n<root>\n  <file name="Lobby" hash="aa"/>\n'
                                  b'  <folder name="Images">\n    <file name="a.png" hash="bb"/>\n'
                                  b'  </folder>\n</root>\n'],
        "fuzz_promotions": [
            b"POPUPDATA /images/p.png (null) Join_now 100,200,50 join_us /x.php title id7 M 3",
            b"PROMODATA POPUP https://w.example/a/b.png l.png Refer_a_Friend none text localhost "
            b"t id D 1 default",
            b'{"Sent1":{"Result":"ok","Info":"sent"},"Sent2":{"Result":"error"}}',
            b"ann.lee@mail.example",
            b"POPUPDATA a%2F/b c wb facebooklike _x_ localhost _ a\\b W x"],
        "fuzz_history_file": [b"Dealer\tann\tHold'em\tann wins with a pair\t1\n"
                              b"\tBo\t\tnice hand\t2\n"],
    }
    shutil.rmtree(OUT, ignore_errors=True)
    for target, items in seeds.items():
        folder = OUT / target
        folder.mkdir(parents=True)
        for k, data in enumerate(items):
            (folder / f"seed_{k}").write_bytes(data[:MAX_SEED])
    print(f"{sum(len(v) for v in seeds.values())} seeds for {len(seeds)} targets in {OUT}")


if __name__ == "__main__":
    main()
