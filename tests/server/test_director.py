"""Tests of the tournament director: scripted clients over sockets against server.py with
--dealer and --tourney, every line checked against the forms the client reads."""

import json
import pathlib
import random
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from harness import SERVER  # noqa: E402
from test_dealer import LINE_FORMATS as TABLE_FORMATS  # noqa: E402

T = r"GR \d tournament "
# Every tournament line the director sends, by kind: the tournament window's lines, the
# lobby's (TR, TRB, rejoin, TSEXIT/TSENTER), the table's tournament lines and the list records.
TOURNEY_FORMATS = {
    "ok join": T + r"ok (join|rejoin) \d+",
    "ok": T + r"ok (register|deregister|leave)",
    "tourn_name": T + r"info tourn_name \S.*",
    "tourn_desc": T + r"info tourn_desc \S.*",
    "game": T + r"info game Texas_Hold'em No_Limit",
    "rules": T + r"info rules type=[A-Z]{2} currency=[A-Z]{3} buyin=\d+ fee=\d+ max_players=\d+ "
                 r"min_players=\d+ tables_created=\d+( reg_open=\d+)? "
                 r"config_stakes=\d+/\d+_No_Limit round_id=\d+",
    "reg_freq": T + r"reg_freq \d+ \d+ D",
    "locked": T + r"LOCKED_MSG include=\d+:\w+:exclusionary exclude=\d+:\w+:member",
    "stats": T + r"info stats players_registered=\d+ players_playing=\d+ tables_created=\d+"
                 r"( reg_open=\d+ start=\d+)? cur_time=\d+ started=[01]",
    "prize total": T + r"info prize total \d+",
    "prize": T + r"info prize \d+ ticket=\d+ value=\d+ extra=\d+ \S.*",
    "payout": T + r"(payout|prizepayout) (start|end)",
    "payout entry": T + r"payout entry start=(\d+) end=\1 cut=\d+",
    "prizepayout entry": T + r"prizepayout entry start=(\d+) end=\1 name=\S.*",
    "house": T + r"house \d+",
    "pot": T + r"info pot pot=\d+",
    "info break": T + r"info break (next|left)=\d+ interval=\d+ length=\d+",
    "you": T + r"info you registered=[01]",
    "table": T + r"info table \d+ id=\d+ players=\d+ name=\S+",
    "player": T + r"info player id=(\d+|\?) seat=(\d|\?) chips=\d+ name=\S+ position=\d+",
    "expiry": T + r"tourn expiry cur_round matched=0 time=\d+ rounds=\d+ hands=\d+ players=\d+",
    "refusal": T + r"ERR E\d{4} \d+ \S.*",
    "register": T + r"register chips=\d+00 name=\S+",
    "deregister": T + r"deregister \S+",
    "assign": T + r"assign table \d+ seat \d",
    "tourn": T + r"tourn (seating|start|close|cancel|abort)",
    "seat timer": T + r"seat timer \d+",
    "table open": T + r"table open \d+ \S+",
    "table close": T + r"table close \d+",
    "table leave": T + r"table leave \d+ \S+",
    "leave table": T + r"leave table \d+",
    "player assign": T + r"player assign \S+ table \d+ seat \d",
    "reassign": T + r"player reassign \S+ from \d+ to \d+",
    "chips": T + r"chips \S+ \d+",
    "position": T + r"position \S+ \d+",
    "tie": T + r"tie \d+",
    "winnings": T + r"winnings \S+ \d+ \d+",
    "prize award": T + r"prize award \S+ \S.*",
    "prize cashed": T + r"prize cashed \S+ \d+ \S+",
    "no_player_pot": T + r"no_player_pot \d+ \d+ \d+",
    "break": T + r"break (start \d+|next)",
    "rejoin": r"GR 0 tournament rejoin \d+",
    "TRB round": r"TRB (\d+) tournament \d+ round level=\d+ big=\d+ small=\d+ id=\1",
    "updateblind": r"TR (\d+) tournament info updateblind big=\d+ small=\d+ id=\1",
    "card": r"TR (\d+) tournament info stats tourn_id=\1 players_registered=\d+ "
            r"players_playing=\d+ tables_created=\d+( reg_open=\d+ start=\d+)? cur_time=\d+ "
            r"tourn_img=\S+ tourn_min_players=\d+ tourn_name=\S+ started=[01]",
    "round": r"GRB \d poker round \d+00",
    "rebuy offer": r"GR \d poker TOURN_REBUYXXX \d+",
    "moved": r"TSEXIT \d|TSENTER",
    "record": r"CHANNEL T_POKER\|[A-Z]{3}\|\d+\|\d+ \d+\|[A-Z]{2}[^|]+\|\d+\|\d+\|\d+\|[0-4]\|"
              r"[^|]+\|\d+",
    "list": r"TOTAL T_POKER \d+|TS \d+|#END",
}
FORMATS = [(k, re.compile(p)) for k, p in {**TABLE_FORMATS, **TOURNEY_FORMATS}.items()]


def kind_of(line):
    return next((kind for kind, pattern in FORMATS if pattern.fullmatch(line)), None)


RECORDS = """\
CHANNEL T_POKER|XJQ|5201|500 50|GSSix Lanterns Turbo|4|6|0|1|all|0
CHANNEL T_POKER|EUR|5203|200 20|GMLadder Climb 18|11|18|0|1|all|0
CHANNEL T_POKER|XJQ|5301|1000 100|WSHarbor Nightly|0|50|${t0+3000}|1|all|0
CHANNEL T_POKER|XJQ|5302|1000 100|WSLater Bird|0|50|${t0+90000}|0|all|0
CHANNEL T_POKER|CRD|5303|100 10|EMVelvet Room|0|20|${t0+3600}|1|all|39
CHANNEL T_POKER|EUR|5304|5000 0|DMHigh Roller|0|20|${t0+3600}|1|all|0
CHANNEL T_POKER|XJQ|5305|300 30|SSFull House|0|3|${t0+3600}|1|all|0
CHANNEL T_POKER|XJQ|5306|1000 100|WMEarly Close|0|20|${t0+1}|1|all|0
CHANNEL T_POKER|XJQ|5307|1000 100|SSPass Only|0|20|${t0+3000}|1|all|0
CHANNEL T_POKER|XJQ|5308|1000 100|WSRanked|0|20|${t0+3000}|1|all|0
CHANNEL T_POKER|XJQ|5309|1000 100|WSDepositors|0|20|${t0+3000}|1|all|0
CHANNEL T_POKER|XJQ|5310|100 10|GMDuo|0|2|0|1|all|0
TR 5306 tournament info stats tourn_id=5306 tourn_min_players=10 tourn_name=Early_Close
"""

# Up to six connections, each logging in with any name.
GAME = """\
on LOGIN (?P<user>\\S+) .*
reply ACCEPTED ${user} 4711
""" + "---\n".join(["stay-open\n"] * 6)


class Wire:
    """The client's end of a connection; every line is checked for its form."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        self.file = self.sock.makefile("rb")
        self.seen = []

    def send(self, *lines):
        self.sock.sendall("".join(line + "\n" for line in lines).encode("utf-8"))

    def line(self):
        data = self.file.readline()
        if not data.endswith(b"\n"):
            raise EOFError(f"the server closed the connection after {self.seen[-5:]}")
        line = data[:-1].decode("utf-8")
        if kind_of(line) is None:
            raise AssertionError(f"a line of no known form: {line!r}")
        self.seen.append(line)
        return line

    def until(self, regex):
        pattern, got = re.compile(regex), []
        while not got or not pattern.fullmatch(got[-1]):
            got.append(self.line())
        return got

    def balance(self, currency):
        self.send("UPBAL ALL")
        line = self.until(r"BALANCE .*")[-1]
        return int(re.search(rf"\b{currency}=(-?\d+)", line).group(1))


class DirectorServer:
    """server.py with the dealer and the director on the scenario "game"."""

    def __init__(self, test, tourneys, seed="7", speed="1", records=RECORDS, lists=None):
        self.test = test
        self.folder = tempfile.TemporaryDirectory(prefix="zentak-director-")
        test.addCleanup(self.folder.cleanup)
        path = pathlib.Path(self.folder.name)
        (path / "game.txt").write_text(GAME, encoding="utf-8")
        (path / "records.txt").write_text(records, encoding="utf-8")
        ready = path / "ready.json"
        self.stderr = open(path / "stderr.txt", "w+", encoding="utf-8")
        test.addCleanup(self.stderr.close)
        args = [sys.executable, str(SERVER), "--scenario", f"game=0:{path / 'game.txt'}",
                "--dealer", "game", "--tables", str(path / "records.txt"), "--seed", seed,
                "--bot-pause", "0", "--hand-pause", "0", "--start-delay", "0",
                "--tourn-speed", speed, "--timeout", "100", "--ready-file", str(ready)]
        if lists is not None:
            (path / "list.txt").write_text(lists, encoding="utf-8")
            args += ["--scenario", f"list=0:{path / 'list.txt'}", "--tourney-list", "list"]
        for spec in tourneys:
            args += ["--tourney", spec]
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        test.addCleanup(self.stop)
        deadline = time.monotonic() + 10
        while not ready.exists() or not ready.read_text():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the server did not start: {self.errors()}")
            time.sleep(0.01)
        self.ports = json.loads(ready.read_text())["ports"]

    def connect(self, name="bob", port="game"):
        wire = Wire(self.ports[port])
        self.test.addCleanup(wire.sock.close)
        if name:
            wire.send(f"LOGIN {name} pw VZD 0")
            self.test.assertEqual(wire.line(), f"ACCEPTED {name} 4711")
        return wire

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        faults = [x for x in self.errors().splitlines() if "not played to its end" not in x]
        self.test.assertEqual(faults, [], "the server reported faults")


def tourn_join(wire, slot, tid):
    """The join conversation up to its last line."""
    wire.send(f"TOURNJOIN {slot} {tid}")
    got = wire.until(rf"GR {slot} tournament info you registered=[01]")
    return got


def values(line):
    return dict(w.split("=", 1) for w in line.split(" ") if "=" in w)


class JoinTest(unittest.TestCase):
    def test_the_join_conversation_and_the_card(self):
        server = DirectorServer(self, ["5201", "5301,ticket=550", "5303"])
        wire = server.connect()
        got = tourn_join(wire, 0, "5201")
        kinds = [kind_of(line) for line in got]
        self.assertEqual(got[0], "GR 0 tournament ok join 5201")
        self.assertEqual(kinds, ["ok join", "tourn_name", "tourn_desc", "game", "rules",
                                 "reg_freq", "stats", "prize total", "payout", "payout entry",
                                 "payout entry", "payout entry", "payout", "pot"]
                         + ["player"] * 4 + ["you"])
        self.assertEqual(got[1], "GR 0 tournament info tourn_name Six Lanterns Turbo")
        rules = values(got[4])
        self.assertEqual((rules["type"], rules["currency"], rules["buyin"], rules["fee"],
                          rules["max_players"]), ("GS", "XJQ", "500", "50", "6"))
        self.assertEqual([values(x)["cut"] for x in got[9:12]], ["5000", "3000", "2000"])
        self.assertEqual(values(got[6])["players_registered"], "4")  # the record's bots
        # A Sit&Go names the table whose window it plays in.
        table = wire.line()
        self.assertRegex(table, r"GR 0 tournament info table \d+ id=\d+ players=4 name=\S+")

        # A scheduled tournament with a ticket: times, the ticket, the prize places.
        got = tourn_join(wire, 1, "5301")
        stats = values(next(x for x in got if kind_of(x) == "stats"))
        self.assertLess(int(stats["reg_open"]), int(stats["cur_time"]))
        self.assertGreater(int(stats["start"]), int(stats["cur_time"]) + 2000)
        self.assertIn("GR 1 tournament info prize total 1", got)
        self.assertIn("GR 1 tournament info prize 1 ticket=5301 value=550 extra=0 "
                      "Harbor Nightly ticket", got)
        self.assertEqual([x.split(" ", 5)[5] for x in got if kind_of(x) == "prizepayout entry"],
                         ["start=1 end=1 name=Ticket to Harbor Nightly",
                          "start=2 end=2 name=Bonus prize of 25.00"])
        self.assertIn("GR 1 tournament house 2500", got)
        self.assertTrue(any(kind_of(x) == "info break" for x in got))

        # A locked one says why; the lobby's card follows the registrations.
        got = tourn_join(wire, 2, "5303")
        self.assertIn("locked", [kind_of(x) for x in got])
        wire.send("TOURNINFO 5201")
        card = wire.until(r"TR 5201 .*")[-1]
        self.assertEqual(values(card)["players_registered"], "4")
        wire.send("TOURN 0 register -1")
        wire.until(r"GR 0 tournament ok register")
        wire.send("TOURNINFO 5201")
        got = wire.until(r"GR 0 tournament info you registered=1")
        card = next(x for x in got if x.startswith("TR "))
        self.assertEqual(values(card)["players_registered"], "5")


class RegistrationTest(unittest.TestCase):
    TOURNEYS = ["5301,ticket=600", "5302", "5303", "5304", "5305,preset=3", "5306,bots=2",
                "5307,pass=1", "5308,rank=5000", "5309,deposit=1", "5310,seats=2,preset=1"]

    def test_each_refusal(self):
        server = DirectorServer(self, self.TOURNEYS)
        bob, guest, nobody = server.connect("bob"), server.connect("GUEST"), server.connect(None)
        ann = server.connect("ann")
        # ann fills the two seats of 5310, which then seats its players and is closed.
        tourn_join(ann, 0, "5310")
        ann.send("TOURN 0 register -1")
        ann.until(r"GR 0 tournament tourn seating")
        cases = [
            (nobody, "5301", "E5203"), (guest, "5301", "E5212"), (bob, "5303", "E7046"),
            (bob, "5302", "E7022"), (bob, "5305", "E7040"), (bob, "5306", "E7000"),
            (bob, "5307", "E7042"), (bob, "5308", "E7028"), (bob, "5309", "E7029"),
            (bob, "5304", "E6010"), (bob, "5310", "E7024"),
        ]
        for slot, (wire, tid, code) in enumerate(cases):
            with self.subTest(tid=tid, code=code):
                slot = str(slot % 10)
                got = tourn_join(wire, slot, tid)
                if tid == "5306":  # cancelled before anyone came: it has ended
                    self.assertEqual(wire.line(), f"GR {slot} tournament ERR E7000 5306 "
                                     "This tournament has ended")
                wire.send(f"TOURN {slot} register -1")
                line = wire.until(rf"GR {slot} tournament (ERR|ok) .*")[-1]
                self.assertRegex(line, rf"GR {slot} tournament ERR {code} {tid} \S.*")
                del got
        self.assertEqual(bob.balance("EUR"), 2500)  # nothing was taken

    def test_money_tickets_and_the_limit(self):
        server = DirectorServer(self, self.TOURNEYS)
        bob = server.connect("bob")
        start = bob.balance("XJQ")
        tourn_join(bob, 0, "5301")

        def ask(*words):
            bob.send(" ".join(("TOURN", "0") + words))
            return bob.until(r"GR 0 tournament (ERR|ok) .*")[-1]

        steps = [
            (("register", "-1"), "ok register", start - 1100),
            (("register", "-1"), "ERR E7026", start - 1100),
            (("deregister",), "ok deregister", start),
            (("register", "-1", "5301"), "ok register", start - 500),  # the ticket's 600 off
            (("deregister",), "ok deregister", start),  # and the ticket back
            (("register", "-1", "9999"), "ERR E7008", start),
            (("register", "-1", "5301"), "ok register", start - 500),
            (("deregister",), "ok deregister", start),
            (("register", "-1"), "ERR E7027", start),  # three times a day at most
            (("leave",), "ok leave", start),
        ]
        for words, answer, balance in steps:
            with self.subTest(words=words):
                self.assertTrue(ask(*words).startswith(f"GR 0 tournament {answer}"))
                self.assertEqual(bob.balance("XJQ"), balance)
        # A window hears of the others' registrations.
        bob.send("TOURNJOIN 1 5301")
        bob.until(r"GR 1 tournament info you registered=0")
        ann = server.connect("ann")
        tourn_join(ann, 0, "5301")
        ann.send("TOURN 0 register -1")
        bob.until(r"GR 1 tournament register chips=300000 name=ann")


class ListTest(unittest.TestCase):
    LIST = """\
on PONG .*
on LIST t_poker
reply TOTAL T_POKER 2
reply CHANNEL T_POKER|FUN|5101|0 0|FSLantern Night Freeroll|214|1000|${t0+2700}|1|all|0
reply CHANNEL T_POKER|XJQ|5201|500 50|GSSix Lanterns Turbo|1|6|0|1|all|0
reply TS ${now}
reply #END
stay-open
"""

    def test_records_follow_the_tournaments(self):
        server = DirectorServer(self, ["5201", "5301"], lists=self.LIST)
        lists = server.connect(None, port="list")
        lists.send("LIST t_poker")
        burst = lists.until("#END")
        # The scenario's own record of 5201 is rewritten; 5301 is added before its end.
        self.assertEqual(burst[1], "CHANNEL T_POKER|FUN|5101|0 0|FSLantern Night Freeroll|"
                         f"214|1000|{burst[1].split('|')[7]}|1|all|0")
        self.assertEqual(burst[2], "CHANNEL T_POKER|XJQ|5201|500 50|GSSix Lanterns Turbo|"
                         "4|6|0|1|all|0")
        self.assertRegex(burst[4], r"CHANNEL T_POKER\|XJQ\|5301\|1000 100\|WSHarbor Nightly\|0\|"
                         r"50\|\d+\|1\|all\|0")
        lists.send("UPDATE t_poker 0")
        self.assertEqual(lists.until("#END"), [
            "TOTAL T_POKER 0", lists.seen[-2], "#END"])  # nothing changed
        bob = server.connect("bob")
        tourn_join(bob, 0, "5201")
        bob.send("TOURN 0 register -1")
        bob.until(r"GR 0 tournament ok register")
        lists.send("UPDATE t_poker 0")
        burst = lists.until("#END")
        self.assertEqual(burst[:2], ["TOTAL T_POKER 1",
                                     "CHANNEL T_POKER|XJQ|5201|500 50|GSSix Lanterns Turbo|"
                                     "5|6|0|1|all|0"])
