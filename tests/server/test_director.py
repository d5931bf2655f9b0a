"""Tests of the tournament director: scripted clients over sockets against server.py with
--dealer and --tourney, every line checked against the forms the client reads."""

import json
import pathlib
import random
import re
import subprocess
import sys
import tempfile
import time
import types
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import director  # noqa: E402
from harness import SERVER, Wire  # noqa: E402
import test_dealer as dealer_tests  # noqa: E402
from test_dealer import LINE_FORMATS as TABLE_FORMATS  # noqa: E402

T = r"GR \d tournament "
# Every tournament line the director sends, by kind: the tournament window's lines, the
# lobby's (TR, TRB, rejoin, TSEXIT/TSENTER), the table's tournament lines and the list records.
TOURNEY_FORMATS = {
    "join answer": T + r"ok (join|rejoin) \d+",
    "ok": T + r"ok (register|deregister|leave)",
    "tourn_name": T + r"info tourn_name \S.*",
    "tourn_desc": T + r"info tourn_desc \S.*",
    "game": T + r"info game (Texas_Hold'em|Omaha|Omaha_Hi/Lo) (No_Limit|Pot_Limit|Limit)",
    "rules": T + r"info rules type=[A-Z]{2} currency=[A-Z]{3} buyin=\d+ fee=\d+ max_players=\d+ "
                 r"min_players=\d+ tables_created=\d+( reg_open=\d+)? "
                 r"config_stakes=\d+/\d+_(No_Limit|Pot_Limit|Limit) round_id=\d+",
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
    "tourney refusal": T + r"ERR E\d{4} \d+ \S.*",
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
    "table ok leave": r"GR \d poker ok leave",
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
CHANNEL T_POKER|EUR|5311|200 20|WMLadder Night|0|18|${t0+100}|1|all|0
CHANNEL T_POKER|XJQ|5312|1000 100|WSThin Field|2|50|${t0+60}|1|all|0
CHANNEL T_POKER|XJQ|5313|1000 100|WSShort Night|0|6|${t0+60}|1|all|0
TR 5306 tournament info stats tourn_id=5306 tourn_min_players=10 tourn_name=Early_Close
"""

# Up to six connections, each logging in with any name.
GAME = """\
on LOGIN (?P<user>\\S+) .*
reply ACCEPTED ${user} 4711
""" + "---\n".join(["stay-open\n"] * 6)


class DirectorServer:
    """server.py with the dealer and the director on the scenario "game"."""

    def __init__(self, test, tourneys, seed="7", speed="1", records=RECORDS, lists=None,
                 game=GAME):
        self.test = test
        self.folder = tempfile.TemporaryDirectory(prefix="zentak-director-")
        test.addCleanup(self.folder.cleanup)
        path = pathlib.Path(self.folder.name)
        (path / "game.txt").write_text(game, encoding="utf-8")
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
        deadline = time.monotonic() + 60  # a loaded machine starts Python slowly
        while not ready.exists() or not ready.read_text():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the server did not start: {self.errors()}")
            time.sleep(0.01)
        self.ports = json.loads(ready.read_text())["ports"]

    def connect(self, name="bob", port="game"):
        wire = Wire(self.ports[port], kind_of)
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
    return wire.until(rf"GR {slot} tournament info you registered=[01]")


def values(line):
    return dict(w.split("=", 1) for w in line.split(" ") if "=" in w)


class JoinTest(unittest.TestCase):
    def test_the_join_conversation_and_the_card(self):
        server = DirectorServer(self, ["5201", "5301,ticket=550", "5303"])
        wire = server.connect()
        got = tourn_join(wire, 0, "5201")
        kinds = [kind_of(line) for line in got]
        self.assertEqual(got[0], "GR 0 tournament ok join 5201")
        self.assertEqual(kinds, ["join answer", "tourn_name", "tourn_desc", "game", "rules",
                                 "reg_freq", "stats", "prize total", "payout", "payout entry",
                                 "payout entry", "payout entry", "payout", "payout",
                                 "prizepayout entry", "prizepayout entry", "payout", "house",
                                 "pot"]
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


    def test_the_scenario_keeps_the_lines_it_claims(self):
        game = GAME.replace("reply ACCEPTED ${user} 4711\n", "reply ACCEPTED ${user} 4711\n"
                            "on TOURNJOIN 5 5201\nreply GR 5 tournament ok join 5201\n")
        wire = DirectorServer(self, ["5201"], game=game).connect()
        wire.send("TOURNJOIN 5 5201", "TOURNINFO 5201")
        self.assertEqual(wire.line(), "GR 5 tournament ok join 5201")
        self.assertTrue(wire.line().startswith("TR 5201 tournament info stats "))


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
                tourn_join(wire, slot, tid)
                if tid == "5306":  # cancelled before anyone came: it has ended
                    self.assertEqual(wire.line(), f"GR {slot} tournament ERR E7000 5306 "
                                     "This tournament has ended")
                wire.send(f"TOURN {slot} register -1")
                line = wire.until(rf"GR {slot} tournament (ERR|ok) .*")[-1]
                self.assertRegex(line, rf"GR {slot} tournament ERR {code} {tid} \S.*")
        self.assertEqual(bob.balance("EUR"), 2500)  # nothing was taken

    def test_money_tickets_and_the_limit(self):
        server = DirectorServer(self, self.TOURNEYS)
        bob = server.connect("bob")
        start = bob.balance("XJQ")
        tourn_join(bob, 0, "5301")

        def ask(*words):
            bob.send(" ".join(("TOURN", "0") + words))
            return bob.until(r"GR 0 tournament (ERR|ok) .*")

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
        registered = 0
        for words, answer, balance in steps:
            with self.subTest(words=words):
                got = ask(*words)
                self.assertTrue(got[-1].startswith(f"GR 0 tournament {answer}"))
                if answer == "ok register":  # its notice counts this registration
                    registered += 1
                    self.assertEqual(got[-2], f"GR 0 tournament reg_freq 3 {registered} D")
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


class DemoServer(DirectorServer):
    """The demo's server as tools/run starts it (demo.py), on fast clocks."""

    def __init__(self, test, speed="50"):
        self.test = test
        self.folder = tempfile.TemporaryDirectory(prefix="zentak-demo-")
        test.addCleanup(self.folder.cleanup)
        path = pathlib.Path(self.folder.name)
        ready = path / "server-ports.json"
        self.stderr = open(path / "stderr.txt", "w+", encoding="utf-8")
        test.addCleanup(self.stderr.close)
        args = [sys.executable, str(HERE / "demo.py"), "serve", str(path), "--seed", "3", "--bot-pause", "0", "--hand-pause", "0",
                "--start-delay", "0", "--bot-chat", "0", "--tourn-speed", speed,
                "--timeout", "200"]
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        test.addCleanup(self.stop)
        deadline = time.monotonic() + 60
        while not ready.exists() or not ready.read_text():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the server did not start: {self.errors()}")
            time.sleep(0.01)
        self.ports = json.loads(ready.read_text())["ports"]

    def connect(self, name="bob", port="game"):
        wire = Wire(self.ports[port], kind_of)
        self.test.addCleanup(wire.sock.close)
        wire.send("PROTOCOL 4", f"LOGIN {name} pw VZD 0")
        wire.skip(r"PROMODATA POPUP .*")  # the scenario's login lines
        return wire


def demo_records():
    """The demo list's first record of each tournament and its card's game and description."""
    text = (HERE / "scenarios" / "demo_list.txt").read_text(encoding="utf-8")
    cards = (HERE / "scenarios" / "demo_game.txt").read_text(encoding="utf-8")
    records = {}
    for m in director.T_RECORD_RE.finditer(text.split("on UPDATE t_poker")[0]):
        card = values(re.search(rf"TR {m.group(2)} tournament info stats .*", cards).group(0))
        records[m.group(2)] = (m.groups(), card)
    return records


# The window's game line of each game the demo's cards name.
GAME_LINES = {"No_Limit_Texas_Hold'em": "Texas_Hold'em No_Limit", "Pot_Limit_Omaha": "Omaha Pot_Limit",
              "Limit_Texas_Hold'em": "Texas_Hold'em Limit",
              "Pot_Limit_Omaha_Hi/Lo": "Omaha_Hi/Lo Pot_Limit"}


class DemoTest(unittest.TestCase):
    def test_every_listed_tournament_is_served(self):
        """Each tournament of the demo's list: its window with the record's figures and the
        card's game and description, then a registration, or the refusal of one under way
        (E7024) or locked (E7046)."""
        records = demo_records()
        self.assertEqual(len(records), 13)
        server = DemoServer(self, speed="1")  # nothing starts meanwhile
        wire = server.connect()
        for n, (tid, (record, card)) in enumerate(records.items()):
            currency, _, money, title, _, seats, _, status, _, lock = record
            slot = str(n % 10)
            with self.subTest(tid=tid):
                wire.send(f"TOURNJOIN {slot} {tid}")
                wire.until(rf"GR {slot} tournament ok join {tid}")
                got = wire.seen[-1:] + wire.until(rf"GR {slot} tournament info you .*")
                self.assertEqual(got[1], f"GR {slot} tournament info tourn_name {title[2:]}")
                self.assertTrue(got[2].startswith(f"GR {slot} tournament info tourn_desc "
                                                  + card["tourn_desc"].replace("_", " ")), got[2])
                self.assertEqual(got[3], f"GR {slot} tournament info game "
                                         + GAME_LINES[card["tourn_name"]])
                rules = values(got[4])
                self.assertEqual((rules["type"], rules["currency"], rules["buyin"] + " " +
                                  rules["fee"], rules["max_players"]),
                                 (title[:2], currency, money, seats))
                wire.send(f"TOURN {slot} register -1")
                answer = wire.until(rf"GR {slot} tournament (ok register|ERR .*)")[-1]
                expected = "ERR E7046" if lock != "0" else \
                    "ERR E7024" if status in "23" else "ok register"
                self.assertTrue(answer.startswith(f"GR {slot} tournament {expected}"), answer)

    def test_the_records_stay_true(self):
        """The list shows every tournament as it is: the figures of its record, the bots it
        keeps, and a registration as it comes."""
        records = demo_records()
        server = DemoServer(self, speed="1")
        lists = Wire(server.ports["list"], kind_of)
        self.addCleanup(lists.sock.close)
        lists.send("PROTOCOL 5", "LIST POKER 0 0")
        lists.skip("#END")
        lists.send("LIST t_poker")
        burst = {line.split("|")[2]: line.split("|") for line in lists.until("#END")
                 if line.startswith("CHANNEL T_POKER|")}
        self.assertEqual(set(burst), set(records))
        for tid, (record, _) in records.items():
            with self.subTest(tid=tid):
                fields = burst[tid]
                self.assertEqual(fields[1:5] + fields[6:7] + fields[8:],
                                 [record[i] for i in (0, 1, 2, 3, 5, 7, 8, 9)])
                # The big ones keep no more than 18 bots.
                if int(record[4]) <= 18:
                    self.assertEqual(fields[5], record[4])
                else:
                    self.assertLessEqual(int(fields[5]), 18)
        wire = server.connect()
        tourn_join(wire, 0, "5103")
        wire.send("TOURN 0 register -1")
        wire.until(r"GR 0 tournament ok register")
        lists.send("UPDATE t_poker 0")
        changed = [x.split("|") for x in lists.until("#END") if x.startswith("CHANNEL T_POKER|")]
        record = next(x for x in changed if x[2] == "5103")
        self.assertEqual(record[:5] + record[6:7] + record[8:9],
                         ["CHANNEL T_POKER", "EUR", "5103", "500 50", "WSMorning Dew Turbo", "300",
                          "1"])
        # The twelve bots and the player; now awake, more bots may have come meanwhile.
        self.assertGreaterEqual(int(record[5]), 13)
        self.assertLessEqual(int(record[5]), 19)

    def test_listed_tournaments_play_to_their_end(self):
        """The evening freeroll (No Limit), the Omaha deepstack (Pot Limit) and the satellite
        (Limit) wake at the player's window and play to the end with their bots, 50 times as
        fast: each within two minutes on a loaded machine."""
        for tid in ("5101", "5102", "5105"):
            with self.subTest(tid=tid):
                began = time.monotonic()
                server = DemoServer(self)
                wire = server.connect()
                bob = Player(self, wire, "bob", tid, seed=4)
                bob.join_tourney()
                bob.play(r"GR 0 tournament info you registered=0")
                wire.send("TOURN 0 register -1")
                bob.play(r"GR 0 tournament ok register")
                bob.play(r"GR 0 tournament tourn start")
                entrants = len([x for x in wire.seen if kind_of(x) == "player assign"])
                self.assertGreaterEqual(entrants, 13)  # the player and at most 18 bots
                self.assertLessEqual(entrants, 19)
                bob.play()
                bob.check_results(entrants, [4000, 2500, 2000, 1500])
                self.assertLess(time.monotonic() - began, 120)
                server.stop()

    def test_one_under_way_plays_once_watched(self):
        """A Sit&Go that the list shows playing seats its nine bots at the first window and
        deals; the window watches its table."""
        server = DemoServer(self)
        wire = server.connect()
        bob = Player(self, wire, "bob", "5202", seed=2, sit_and_go=True)
        bob.join_tourney()
        # Its table's window opens on the info-table line: nine bots seated.
        self.assertRegex(bob.play(r"GR 0 tournament info table .*"),
                         r"GR 0 tournament info table \d+ id=\d+ players=9 name=QuickNine-\d+")
        bob.play(r"GR 1 poker state end")
        bob.play(r"GRB 1 poker end game")  # a hand dealt at the watched table
        bob.play()  # to its end: the nine places
        self.assertEqual(sorted(bob.positions.values()), list(range(1, 10)))


class PrizeTest(unittest.TestCase):
    def test_odd_cents_go_to_the_best_places(self):
        cases = [
            (3000, 6, [5000, 3000, 2000], [1500, 900, 600]),
            (1001, 6, [5000, 3000, 2000], [501, 300, 200]),
            (1003, 6, [5000, 3000, 2000], [502, 301, 200]),
            (7, 18, [4000, 2500, 2000, 1500], [3, 2, 1, 1]),
            (0, 2, [10000], [0]),
            # two players for three paid places: the third's share goes to the two in proportion
            (1000, 2, [5000, 3000, 2000], [625, 375]),
            (1001, 2, [5000, 3000, 2000], [626, 375]),
        ]
        for pool, entrants, cuts, money in cases:
            with self.subTest(pool=pool, cuts=cuts):
                tourney = types.SimpleNamespace(pool=pool, entrants=[None] * entrants,
                                                config=types.SimpleNamespace(payouts=cuts))
                self.assertEqual(director.Tourney.prizes(tourney), money)
                self.assertEqual(sum(money), pool)


class Window(dealer_tests.Table):
    """A table window of the player: its hands are checked from the first that it sees
    start, with the stacks that the tournament reported before it."""

    def __init__(self, player, slot):
        super().__init__(player.wire, slot, player.me, seed=player.rng.random(),
                         omaha=player.game.startswith("Omaha"), hi_lo=player.game == "Omaha_Hi/Lo")
        self.player = player
        self.synced = False
        # The level's big blind, called in full even when a short stack posts less. A new
        # level's blinds apply from the table's next hand.
        self.next_blind = player.level_big

    def feed(self, line):
        w = line.split(" ")
        if w[0] == "GRB" and w[3] == "round":
            self.next_blind = 2 * int(w[4])
        elif w[0] == "GRB" and w[3] == "start" and self.next_blind:
            self.blind, self.next_blind = self.next_blind, None
        if not self.synced:
            if w[0] == "GRB" and w[3] == "start":
                self.synced = True
                for seat in self.seats.values():
                    seat.stack = self.player.chips.get(seat.name, seat.stack)
            elif w[3] == "can" and w[0] == "GR":  # a prompt of a hand it did not see begin
                self.wire.send(f"CLIENT {self.slot} {'check' if 'check' in w else 'fold'}")
                return
            elif not (w[3:5] == ["state", "player"] or w[3] in ("seat", "deposit", "leave")):
                return
        super().feed(line)


class Player:
    """A scripted player of one tournament: opens the windows the lines ask for, plays its
    table with test_dealer's checks, and keeps what the lines say of every entrant."""

    def __init__(self, test, wire, name, tid, seed=0, rebuy=True, sit_and_go=False):
        self.test, self.wire, self.me, self.tid = test, wire, name, tid
        self.sit_and_go = sit_and_go
        self.rng = random.Random(seed)
        self.rebuy = rebuy
        self.slot = "0"
        self.names = {}  # table id -> server name
        self.windows = {}  # table window slot -> test_dealer.Table
        self.table_of = {}  # window slot -> table id
        self.chips, self.positions, self.won = {}, {}, {}
        self.pool = self.buyin = self.start_chips = 0
        self.level_big = None  # cents, from the last blind update
        self.tie_left, self.tie_group = 0, []
        self.moved = self.rejoins = self.rebuys = 0
        self.offered = False
        self.in_chips = False
        self.closing = set()
        self.exit = None
        self.lines = []
        self.game = "Texas_Hold'em"  # of the window's game line

    # windows -------------------------------------------------------------------------------

    def join_tourney(self):
        self.wire.send(f"TOURNJOIN {self.slot} {self.tid}")

    def open_table(self, tid):
        slot = next(str(n) for n in range(1, 10) if str(n) not in self.windows)
        self.windows[slot] = Window(self, slot)
        self.table_of[slot] = tid
        self.wire.send(f"JOIN {slot} poker {self.names[tid]}")
        return slot

    def slot_of(self, tid):
        return next((s for s, t in self.table_of.items() if t == tid), None)

    # lines ---------------------------------------------------------------------------------

    def check_chips(self):
        """Between the chip reports of two hands, every chip is somewhere."""
        if self.buyin and self.start_chips:
            alive = sum(c for n, c in self.chips.items() if n not in self.positions)
            self.test.assertEqual(alive, self.pool // self.buyin * self.start_chips,
                                  (self.chips, self.positions, self.pool))

    def feed(self, line):
        self.lines.append(line)
        w = line.split(" ")
        if kind_of(line) == "game":
            self.game = w[5]
        if self.in_chips and not (w[0] == "GR" and w[2:4] == ["tournament", "chips"]):
            self.in_chips = False
            self.check_chips()
        if w[0] == "GR" and w[1] in self.windows and w[2] == "CHNOTAVAIL":
            # A join that reached the server after its table broke: the window has no table.
            self.closing.discard(w[1])
            del self.windows[w[1]], self.table_of[w[1]]
            return
        if w[0] in ("GR", "GRB", "CHAT") and w[1] in self.windows and w[2] != "tournament":
            table = self.windows[w[1]]
            table.feed(line)
            if w[3] == "deposit" and self.offered and table.my_seat == int(w[4]):
                self.offered = False
                self.rebuys += 1  # the re-buy was taken
            if w[3:5] == ["leave", "player"] and table.my_seat == int(w[5]):
                table.my_seat = None  # busted or moved: someone else may sit there
            if w[2:5] == ["poker", "ok", "leave"]:
                if w[1] in self.closing:
                    self.closing.discard(w[1])
                    del self.windows[w[1]], self.table_of[w[1]]
                else:  # the rejoin of a seated player
                    self.wire.send(f"JOIN {w[1]} poker {self.names[self.table_of[w[1]]]}")
            elif w[2:4] == ["poker", "TOURN_REBUYXXX"] and self.rebuy:
                self.offered = True
                self.wire.send(f"TOURN {self.slot} tourn_rebuy 0")
            return
        if w[0] == "TR" and w[3:5] == ["info", "updateblind"]:
            self.level_big = 100 * int(values(line)["big"])
        if w[0] == "TSEXIT":
            self.exit = w[1]
        elif w[0] == "TSENTER" and self.exit is not None:
            self.rejoins += 1
            self.wire.send(f"TOURNJOIN {self.exit} {self.tid}")
            self.exit = None
        if w[0] != "GR" or w[1] != self.slot or w[2] != "tournament":
            return
        key, rest = w[3], w[4:]
        v = values(line)
        if key == "info" and rest[0] == "rules":
            self.buyin = int(v["buyin"])
        elif key == "info" and rest[0] == "pot":
            self.pool = int(v["pot"])
        elif key == "info" and rest[0] == "table":
            self.names[v["id"]] = v["name"]
            if self.sit_and_go and v["name"] != "0" and self.slot_of(v["id"]) is None:
                self.open_table(v["id"])  # a Sit&Go's table window opens at once
        elif key == "info" and rest[0] == "player":  # a mid-hand stack: only for newcomers
            self.chips.setdefault(v["name"], int(v["chips"]))
        elif key == "table" and rest[0] == "open":
            self.names[rest[1]] = rest[2]
        elif key == "register":
            self.chips[v["name"]] = self.start_chips = int(v["chips"])
        elif key == "deregister":
            self.chips.pop(rest[0], None)
        elif key == "chips":
            self.chips[rest[0]] = int(rest[1])
            self.in_chips = True
        elif key == "position":
            self.test.assertNotIn(rest[0], self.positions)
            self.positions[rest[0]] = int(rest[1])
        elif key == "tie":
            self.tie_left, self.tie_group = int(rest[0]), []
        elif key == "winnings":
            self.test.assertEqual(self.positions[rest[0]], int(rest[1]))
            self.won[rest[0]] = int(rest[2])
            if self.tie_left:
                self.tie_left -= 1
                self.tie_group.append(int(rest[2]))
                if not self.tie_left:  # the tied share their places' money
                    self.test.assertLessEqual(max(self.tie_group) - min(self.tie_group), 1)
        elif key == "assign":
            tid, seat = rest[1], int(rest[3])
            slot = self.slot_of(tid)
            if slot is None:
                slot = self.open_table(tid)
            else:  # the window is open: the client leaves it and joins again as the player
                self.wire.send(f"CLIENT {slot} leave")
            self.windows[slot].my_seat = seat
        elif key == "player" and rest[0] == "reassign" and rest[1] == self.me:
            self.moved += 1
        elif key == "leave" and rest[0] == "table":
            slot = self.slot_of(rest[1])
            if slot is not None:  # moved: the old table's window closes
                self.closing.add(slot)
                self.wire.send(f"CLIENT {slot} leave")

    def play(self, until=r"GR 0 tournament tourn (close|cancel|abort)"):
        pattern = re.compile(until)
        while True:
            line = self.wire.line()
            self.feed(line)
            if pattern.fullmatch(line):
                return line

    def balance(self, currency):
        self.wire.send("UPBAL ALL")
        return int(re.search(rf"\b{currency}=(-?\d+)", self.play(r"BALANCE .*")).group(1))

    def check_results(self, entrants, payouts):
        """Places 1 to n, once each; the money of the places (shared by the tied) makes the
        pool, every share rounded down and the odd cents to the best places."""
        self.test.assertEqual(sorted(self.positions.values()), list(range(1, entrants + 1)))
        # Everyone out left the tables first (the windows' grids take them off).
        left = set()
        for x in self.wire.seen:
            w = x.split(" ")
            if kind_of(x) == "table leave":
                left.add(w[-1])
            elif kind_of(x) == "position" and w[5] != "1":
                self.test.assertIn(w[4], left, x)
        self.test.assertEqual(sum(self.won.values()), self.pool)
        money = [self.pool * cut // 10000 for cut in payouts]
        for i in range(self.pool - sum(money)):
            money[i % len(money)] += 1
        return money


def normalised(lines):
    """The lines without the clock's readings."""
    return [re.sub(r"\b(cur_time|time|start|reg_open)=\d+|^TS \d+", r"\1=", x) for x in lines]


class SitAndGoTest(unittest.TestCase):
    def sit_and_go(self, seed="7", speed="1", spec="5201"):
        server = DirectorServer(self, [spec], seed=seed, speed=speed)
        wire = server.connect("bob")
        bob = Player(self, wire, "bob", "5201", seed=3, sit_and_go=True)
        before = bob.balance("XJQ")
        bob.join_tourney()
        bob.play(r"GR 1 poker state end")  # its table's window opened on the info-table line
        wire.send("CLIENT 1 canbuy")
        self.assertEqual(bob.play(r"GR 1 poker info buyin .*"),
                         "GR 1 poker info buyin minbuyin=550 maxbuyin=550")
        self.assertEqual(bob.balance("XJQ"), before)
        free = dealer_tests.free_seat(bob.windows["1"])
        wire.send(f"TOURN 0 register {free}")
        bob.play(r"GR 0 tournament ok register")
        self.assertEqual(bob.play(r"GR 0 tournament assign .*").split(" ")[-1], str(free))
        self.assertEqual(bob.play(r"GR 0 tournament tourn start"), "GR 0 tournament tourn start")
        bob.play()
        money = bob.check_results(6, [5000, 3000, 2000])
        self.assertEqual(bob.pool, 3000)
        self.assertEqual(money, [1500, 900, 600])
        bonus = 100 if bob.positions["bob"] == 2 else 0  # the house's bonus prize, cashed
        self.assertEqual(bob.balance("XJQ"), before - 550 + bob.won["bob"] + bonus)
        kinds = [kind_of(x) for x in wire.seen]
        for kind in ("table open", "player assign", "TRB round", "updateblind", "expiry",
                     "round", "position", "winnings", "table close"):
            self.assertIn(kind, kinds)
        return bob, kinds

    def test_a_seeded_sit_and_go_repeats_to_its_end(self):
        first, _ = self.sit_and_go()
        second, _ = self.sit_and_go()
        self.assertEqual(normalised(first.lines), normalised(second.lines))
        self.assertEqual(first.positions, second.positions)

    def test_blinds_rise_on_the_clock(self):
        # Levels of 1 s run 100 times as fast with deep stacks: a level every 0.01 s.
        bob, kinds = self.sit_and_go(seed="8", speed="100", spec="5201,level=1,chips=20000")
        rounds = [x for x in bob.wire.seen if kind_of(x) == "TRB round"]
        self.assertGreaterEqual(len(rounds), 2)
        self.assertEqual([values(x)["level"] for x in rounds], [str(n) for n in
                                                                 range(1, len(rounds) + 1)])
        at = bob.wire.seen.index(rounds[1])
        small = values(rounds[1])["small"]
        self.assertEqual(bob.wire.seen[at + 1:at + 4], [
            f"GRB 1 poker round {small}00",
            f"TR 5201 tournament info updateblind big={2 * int(small)} small={small} id=5201",
            bob.wire.seen[at + 3]])
        self.assertEqual(kind_of(bob.wire.seen[at + 3]), "expiry")
        # A Sit&Go opens again after its end (20 s, here 0.2 s): the card shows the new run.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            bob.wire.send("TOURNINFO 5201")
            card = values(bob.play(r"TR 5201 .*"))
            if card["started"] == "0":
                break
            time.sleep(0.02)
        self.assertEqual((card["started"], card["players_registered"]), ("0", "4"))


class ScheduledTest(unittest.TestCase):
    def eighteen(self, spec, seed, name, scheduled):
        server = DirectorServer(self, [spec], seed=seed, speed="200")
        tid = spec.split(",")[0]
        wire = server.connect("bob")
        bob = Player(self, wire, "bob", tid, seed=5)
        before = bob.balance("EUR")
        bob.join_tourney()
        bob.play(r"GR 0 tournament info you .*")
        stats = values(next(x for x in wire.seen if kind_of(x) == "stats"))
        if scheduled:  # registration is open, the start to come
            self.assertLessEqual(int(stats["reg_open"]), int(stats["cur_time"]))
            self.assertGreater(int(stats["start"]), int(stats["cur_time"]))
        else:
            self.assertNotIn("start", stats)
        wire.send("TOURN 0 register -1")
        bob.play(r"GR 0 tournament ok register")
        self.assertEqual(bob.balance("EUR"), before - 220)
        bob.play(r"GR 0 tournament tourn seating")
        timer = bob.play(r"GR 0 tournament seat timer \d+")
        self.assertLessEqual(int(timer.split(" ")[-1]), 30)
        bob.play(r"GR 0 tournament tourn start")
        self.assertEqual(len([x for x in wire.seen if kind_of(x) == "table open"]), 2)
        self.assertEqual(len([x for x in wire.seen if kind_of(x) == "player assign"]), 18)
        self.assertTrue(any(x.startswith("GR 0 tournament assign table ") for x in wire.seen))
        bob.play()
        money = bob.check_results(18, [4000, 2500, 2000, 1500])
        kinds = [kind_of(x) for x in wire.seen]
        for kind in ("break", "info break", "reassign", "table leave", "table close",
                     "prize award", "prize cashed", "TRB round"):
            self.assertIn(kind, kinds)
        self.assertEqual(kinds.count("table close"), 2)  # the broken table, then the last
        self.assertIn("GR 0 tournament break next", wire.seen)
        winner = next(n for n, p in bob.positions.items() if p == 1)
        self.assertIn(f"GR 0 tournament prize award {winner} Ticket to {name}", wire.seen)
        self.assertEqual(bob.won[winner], money[0])
        extra = 2500 if bob.positions["bob"] == 2 else 0
        self.assertEqual(bob.balance("EUR"), before - 220 - 200 * bob.rebuys
                         + bob.won["bob"] + extra)
        if bob.moved:  # the player went to the other table through a new join
            self.assertGreaterEqual(bob.rejoins, 1)

    def test_eighteen_players_through_breaks_rebuys_and_a_table_break(self):
        # Start 1200 s after the server's, levels of 4 s, a break of 4 s after every two,
        # re-buys for two levels; all of it 200 times as fast (the hands take no time).
        self.eighteen("5311,bots=17,min=10,start=1200,level=4,breaks=2,break=4,rebuys=2,"
                      "reg=1200",
                      "11", "Ladder Night", scheduled=True)

    def test_a_tournament_that_starts_when_full(self):
        # Eleven bots in at the opening, six more once the player registered.
        self.eighteen("5203,level=4,breaks=2,break=4", "12", "Ladder Climb 18", scheduled=False)


class RejoinTest(unittest.TestCase):
    def test_a_player_who_logs_in_again_is_called_back(self):
        server = DirectorServer(self, ["5313,bots=5,min=2,start=200,level=100,chips=100000"],
                                speed="40")
        first = server.connect("bob")
        tourn_join(first, 0, "5313")
        first.send("TOURN 0 register -1")
        first.until(r"GR 0 tournament assign table \d+ seat \d")
        first.sock.close()
        wire = server.connect("bob")
        self.assertEqual(wire.line(), "GR 0 tournament rejoin 5313")
        wire.send("TOURNJOIN 0 5313")
        got = wire.until(r"GR 0 tournament info you registered=1")
        self.assertEqual(got[0], "GR 0 tournament ok rejoin 5313")
        self.assertRegex(wire.line(), r"GR 0 tournament assign table \d+ seat \d")


class BadEndingsTest(unittest.TestCase):
    def test_a_cancel_and_an_abort_give_back_the_money(self):
        # Registration closes 30 s before the start, 200 s after the server's: 4.25 s here.
        server = DirectorServer(self, ["5312,bots=2,min=10,start=200",
                                       "5313,bots=5,min=2,start=200,level=10,chips=100000,"
                                       "abort=2"], speed="40")
        wire = server.connect("bob")
        before = wire.balance("XJQ")
        for slot, tid in (("0", "5312"), ("1", "5313")):
            tourn_join(wire, slot, tid)
            wire.send(f"TOURN {slot} register -1")
            wire.until(rf"GR {slot} tournament ok register")
        self.assertEqual(wire.balance("XJQ"), before - 2200)
        wire.until(r"GR 0 tournament tourn cancel")
        self.assertEqual(wire.balance("XJQ"), before - 1100)
        got = wire.until(r"GR 1 tournament tourn abort")
        self.assertIn("GR 1 tournament tourn start", got)
        self.assertEqual(wire.balance("XJQ"), before)
        # Over: joining again says so.
        wire.send("TOURNJOIN 2 5313")
        got = wire.until(r"GR 2 tournament ERR E7000 .*")
        self.assertIn("GR 2 tournament info stats", " ".join(got))
