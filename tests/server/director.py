"""The tournament director of the local test server: Sit&Gos and scheduled tournaments played
with bots at the dealer's tables.

It sits in front of the dealer on the game connections (server.py --dealer NAME) and takes the
tournament lines that the scenario leaves: "TOURNJOIN slot id", "TOURNINFO id" and "TOURN slot
...". Its tables are dealer tables (dealer.Table) with tournament rules: seats by registration,
chips instead of money, blinds that rise on a clock, no buy-ins. On the list connection
(--tourney-list NAME) it keeps the T_POKER records of its tournaments true, in the scenario's
own bursts and in answers of its own. README.md beside this file describes the options.

Chips travel in hundredths like money does (1500 chips are "150000"), so tables show whole chips.
"""

from __future__ import annotations

import asyncio
import dataclasses
import math
import random
import re
import time
import traceback
import types

import dealer as dealing
import poker_rules as rules

# Small blinds of the levels, in chips; the big blind is twice the small one.
BLINDS = [10, 15, 25, 50, 75, 100, 150, 200, 300, 400, 500, 700, 1000, 1500, 2000, 3000, 4000,
          6000, 8000, 10000, 15000, 20000, 30000, 40000, 60000, 80000, 100000]
CHIP = 100  # a chip in the lines' hundredths
TABLE_SEATS = 9  # seats of a table of a multi-table tournament
REBUY_OFFER = 15  # seconds the client counts down on its re-buy offer
REG_FREQ = 3  # registrations a player may make per day in one tournament
SEAT_TIME = 30  # seconds between seating and the start of a scheduled tournament
REOPEN_TIME = 20  # seconds after its end until a Sit&Go registers again

# Refusals of registration; the words after the code are the server's text.
PRIVATE = ("E7046", "This is a private tournament")
FULL = ("E7040", "The tournament is full")
GUEST = ("E5212", "Guests may not register")
BAD_TICKET = ("E7008", "You do not hold that ticket")
ALREADY = ("E7026", "You are already registered")
TOO_OFTEN = ("E7027", "You registered too many times")
NOT_OPEN = ("E7022", "Registration is not open yet")
NO_LOGIN = ("E5203", "Log in before joining a tournament")
NEEDS_PASS = ("E7042", "This tournament needs a pass")
ENDED = ("E7000", "This tournament has ended")
CLOSED = ("E7024", "Registration is closed")
NO_FUNDS = ("E6010", "Insufficient funds")
OUT_OF_RANK = ("E7028", "Your rank does not allow it")
NO_DEPOSIT = ("E7029", "No deposit in time")

STATUS = {"announced": 0, "registering": 1, "seating": 2, "running": 3, "finished": 4}
# The limits as the card's game name and the window's game line spell them.
LIMITS = {"NL": "No_Limit", "PL": "Pot_Limit", "FL": "Limit"}


# ---------------------------------------------------------------------------------------------
# Command line and configuration


def add_arguments(parser):
    group = parser.add_argument_group("tournament director (README.md)")
    group.add_argument("--tourney", action="append", default=[], metavar="ID[,KEY=VALUE...]",
                       help="run tournament ID of the CHANNEL T_POKER records of the --tables "
                       "files with the dealer; repeatable")
    group.add_argument("--tourney-list", metavar="NAME",
                       help="keep the T_POKER records of scenario NAME's list connections true")
    group.add_argument("--tourn-speed", type=float, default=1.0, metavar="F",
                       help="every tournament clock runs F times as fast (1)")


@dataclasses.dataclass
class TourneyConfig:
    id: str
    currency: str
    buyin: int  # cents
    fee: int
    kind: str  # "GS" Sit&Go, "GM" starts when full, any other: at its start time
    name: str
    seats: int  # players at most
    start: float  # seconds after the server's start (scheduled kinds)
    site: str
    lock: str
    min_players: int
    bots: int  # bots that register in all
    preset: int  # bots registered when it opens
    chips: int  # starting chips, in hundredths
    level: float  # seconds a blind level lasts
    break_every: int  # levels between breaks (0: none)
    break_length: float
    rebuy_levels: int  # levels with re-buys (0: none)
    abort_level: int  # the level at which it is aborted (0: never)
    reg_window: float  # seconds registration is open before the start
    payouts: list  # shares of the pool in ten-thousandths, place 1 first
    ticket: int  # value of the ticket it takes, 0: none
    needs_pass: bool
    rank: int  # PTS needed to register
    deposit: bool  # refuses everyone for want of a deposit
    award: str  # the prize of place 1 besides money (empty: none)
    bonus: int  # cents paid by the house to place 2 for its bonus prize
    again: bool  # opens again after its end
    game: str = "Texas Hold'em"  # a game the dealer deals
    limit: str = "NL"
    desc: str = ""  # the window's description (empty: one made of the figures)
    status: int = 1  # the record's status: 2 seating or 3 playing start under way
    started_bots: int = 0  # bots of a run that starts under way
    wake: float = -1  # >= 0: asleep until its first window, then starts that many seconds on

    @property
    def game_name(self):
        """The card's name of the game: "Pot_Limit_Omaha"."""
        return f"{LIMITS[self.limit]}_{self.game.replace(' ', '_')}"

    @property
    def sit_and_go(self):
        return self.kind == "GS"

    @property
    def scheduled(self):
        return not self.kind.startswith("G")


T_RECORD_RE = re.compile(r"CHANNEL T_POKER\|([^|]*)\|(\d+)\|([^|]*)\|([^|]*)\|(-?\d+)\|(-?\d+)\|"
                         r"([^|]*)\|([^|]*)\|([^|]*)\|([^|\s]*)")
STATS_RE = re.compile(r"TR (\d+) tournament info stats (.*)")
OFFSET_RE = re.compile(r"\$\{(?:t0|now)(?:([+-]\d+))?\}")
SPEC_KEYS = {"bots", "preset", "min", "chips", "level", "breaks", "break", "rebuys", "abort",
             "start", "reg", "pay", "ticket", "pass", "rank", "deposit", "award", "bonus",
             "again", "seats", "wake"}


def parse_specs(parser, specs, text):
    """TourneyConfig of each --tourney, from its record and stats lines in the text."""
    records, stats = {}, {}
    for line in text.splitlines():
        m = T_RECORD_RE.search(line)
        if m:  # the first record of a tournament; later ones are its changes
            records.setdefault(m.group(2), m.groups())
        m = STATS_RE.search(line)
        if m:
            stats.setdefault(m.group(1), {}).update(
                w.split("=", 1) for w in m.group(2).split() if "=" in w)
    configs = {}
    for spec in specs:
        tid, *pairs = spec.split(",")
        if tid not in records:
            parser.error(f"--tourney {tid}: no CHANNEL T_POKER record of that id in --tables")
        if tid in configs:
            parser.error(f"--tourney {tid} is given twice")
        values = {}
        for pair in pairs:
            key, eq, value = pair.partition("=")
            if not eq or key not in SPEC_KEYS:
                parser.error(f"--tourney {spec!r}: unknown setting {pair!r}")
            values[key] = value
        try:
            configs[tid] = make_config(records[tid], stats.get(tid, {}), values)
        except (ValueError, IndexError) as e:
            parser.error(f"--tourney {spec!r}: {e}")
    return configs


def read_game(name):
    """(game, limit) of a card's game name such as "Pot_Limit_Omaha_Hi/Lo"; Hold'em No Limit
    when the name is none the dealer deals."""
    for limit, word in sorted(LIMITS.items(), key=lambda x: -len(x[1])):
        if name.startswith(word + "_"):
            game = name[len(word) + 1:].replace("_", " ")
            if game in dealing.GAMES and dealing.GAMES[game].style == "board":
                return game, limit
    return "Texas Hold'em", "NL"


def make_config(record, stats, values):
    currency, tid, money, title, registered, seats, start, status, site, lock = record
    kind, name = title[:2], title[2:]
    buyin, fee = (round(float(x)) for x in (money.split() + ["0", "0"])[:2])
    sit_and_go = kind == "GS"
    seats = int(values.get("seats", seats))
    if not 2 <= seats <= (10 if sit_and_go else 1000):
        raise ValueError(f"{seats} seats")
    m = OFFSET_RE.fullmatch(start.strip())
    offset = float(m.group(1) or 0) if m else 0.0
    scheduled = not kind.startswith("G")
    default_min = seats if not scheduled else int(stats.get("tourn_min_players", 2))
    minimum = int(values.get("min", default_min))
    bots = int(values.get("bots", seats - 1))
    preset = int(values.get("preset", min(max(int(registered), 0), bots, seats - 1)))
    if preset > bots:
        bots = preset
    pay = values.get("pay") or ("100" if seats <= 2 else "65/35" if seats <= 3 else
                                "50/30/20" if seats <= 6 else "40/25/20/15")
    payouts = [round(float(x) * 100) for x in pay.split("/")]
    if sum(payouts) != 10000 or any(p <= 0 for p in payouts) or len(payouts) > seats:
        raise ValueError(f"payouts {pay} do not make 100 per cent")
    if not 2 <= minimum <= seats or not 0 <= preset <= bots <= seats:
        raise ValueError("bad player counts")
    award = values.get("award", f"Ticket_to_{name.replace(' ', '_')}")
    game, limit = read_game(stats.get("tourn_name", ""))
    status = int(status) if status.strip().isdigit() else 1
    # A run that the list shows under way keeps its entrants, up to the bots allowed.
    started_bots = min(max(int(registered), 2), seats, int(values.get("bots", seats)))
    return TourneyConfig(
        id=tid, currency=currency, buyin=buyin, fee=fee, kind=kind, name=name, seats=seats,
        start=float(values.get("start", offset)), site=site, lock=lock, min_players=minimum,
        bots=bots, preset=preset,
        chips=int(values.get("chips", 1500 if sit_and_go else 3000)) * 100,
        level=float(values.get("level", 120 if sit_and_go else 300)),
        break_every=int(values.get("breaks", 0 if sit_and_go else 4)),
        break_length=float(values.get("break", 60)),
        rebuy_levels=int(values.get("rebuys", 0 if sit_and_go else 2)),
        abort_level=int(values.get("abort", 0)),
        reg_window=float(values.get("reg", 3600)),
        payouts=payouts, ticket=int(values.get("ticket", 0)),
        needs_pass=values.get("pass", "0") == "1", rank=int(values.get("rank", 0)),
        deposit=values.get("deposit", "0") == "1", award=award,
        bonus=int(values.get("bonus", 100 if sit_and_go else 2500)),
        again=values.get("again", "1" if sit_and_go else "0") == "1",
        game=game, limit=limit, desc=stats.get("tourn_desc", "").replace("_", " "),
        status=status, started_bots=started_bots, wake=float(values.get("wake", -1)))


def check_args(parser, args, scenario_names, read_file):
    args.tourney_configs = {}
    if not args.tourney and not args.tourney_list:
        return
    if not args.dealer:
        parser.error("--tourney needs --dealer (the director deals at the dealer's tables)")
    if args.tourney_list and args.tourney_list not in scenario_names:
        parser.error(f"--tourney-list {args.tourney_list!r} names no --scenario")
    if not args.tourn_speed > 0 or args.tourn_speed == math.inf:
        parser.error("--tourn-speed must be a positive number")
    text = "\n".join(read_file(path) for path in args.tables)
    args.tourney_configs = parse_specs(parser, args.tourney, text)


def attach(server, args, dealer):
    """Puts the director in front of the dealer; None without --tourney."""
    if not args.tourney_configs and not args.tourney_list:
        return None
    director = Director(server, args, dealer)
    scenario = dealer.scenario
    scenario.dealer = GameHooks(director, dealer)
    if args.tourney_list:
        lists = server.scenarios[args.tourney_list]
        lists.dealer = ListHooks(director, lists.dealer)
    return director


# ---------------------------------------------------------------------------------------------
# Hooks of server.py


class GameHooks:
    """The game connection: the director's lines first, then the dealer's."""

    def __init__(self, director, dealer):
        self.director = director
        self.dealer = dealer

    def outgoing(self, scenario, conn, text):
        text = self.dealer.outgoing(scenario, conn, text)
        return self.director.game_outgoing(self.dealer.session(scenario, conn), text)

    def take(self, scenario, conn, line):
        session = self.dealer.session(scenario, conn)
        try:
            if self.director.game_take(session, line):
                return True
        except Exception:  # a fault of the director must not end the connection silently
            self.director.warn(f"failed on {line!r}:\n{traceback.format_exc()}")
            return True
        return self.dealer.take(scenario, conn, line)

    def closed(self, scenario, conn):
        session = self.dealer.sessions.get(id(conn))
        if session is not None:
            self.director.session_closed(session)
        self.dealer.closed(scenario, conn)


class ListHooks:
    """The list connection: the director's records inside the scenario's bursts."""

    def __init__(self, director, inner):
        self.director = director
        self.inner = inner

    def outgoing(self, scenario, conn, text):
        if self.inner is not None:
            text = self.inner.outgoing(scenario, conn, text)
        return self.director.list_outgoing(scenario, conn, text)

    def take(self, scenario, conn, line):
        if self.director.list_take(scenario, conn, line):
            return True
        return self.inner is not None and self.inner.take(scenario, conn, line)

    def closed(self, scenario, conn):
        self.director.list_seen.pop(id(conn), None)
        if self.inner is not None:
            self.inner.closed(scenario, conn)


def raw_send(scenario, conn, text):
    """A line of the director's own on a scenario's connection."""
    if conn.writer.is_closing():
        return
    conn.sent.append(text)
    scenario.server.log(f"{scenario.name}#{conn.index} send {text!r}")
    scenario.server.changed()
    conn.writer.write((text + "\n").encode("utf-8"))


# ---------------------------------------------------------------------------------------------
# The director


class Director:
    def __init__(self, server, args, dealer):
        self.server = server
        self.dealer = dealer
        self.options = args
        self.speed = args.tourn_speed
        self.seed = args.seed if args.seed is not None else str(random.SystemRandom().random())
        self.t0 = time.time()
        self.tourneys = {}
        self.list_seen = {}  # id(conn) -> {tournament id: last record sent}
        self.list_burst = {}  # id(conn) -> (full burst, ids sent in it)
        for tid, config in args.tourney_configs.items():
            self.tourneys[tid] = Tourney(self, config, 1)
        # What the tournament tables take from the dealer's options, with the clocks scaled.
        self.table_options = types.SimpleNamespace(**vars(args))
        for key in ("bot_pause", "hand_pause", "start_delay"):
            setattr(self.table_options, key, getattr(args, key) / self.speed)
        self.table_options.deal_when_seated = False
        self.started = False

    def warn(self, text):
        self.server.warn(f"director: {text}")

    def log(self, text):
        self.server.log(f"director: {text}")

    def seconds(self, s):
        """Real seconds of a tournament clock's s."""
        return s / self.speed

    def start(self):
        """The clocks start with the first line the director sees (the loop runs by then)."""
        if not self.started:
            self.started = True
            for tourney in self.tourneys.values():
                tourney.open()

    def reopen(self, old):
        """A new run of the tournament; the windows of the old one join it afresh."""
        tourney = Tourney(self, old.config, old.run + 1)
        self.tourneys[old.config.id] = tourney
        tourney.open()

    # game connection -----------------------------------------------------------------------

    def prepare(self, session):
        if not hasattr(session, "tourneys"):
            session.tourneys = {}  # slot -> Tourney
            session.rejoining = set()  # ids of the rejoin lines sent
            # Every player holds one ticket of each tournament that takes tickets.
            session.tickets = {t.config.id: t.config.ticket for t in self.tourneys.values()
                               if t.config.ticket}

    def offer_rejoins(self, session):
        """After a login: a player of a tournament under way is called back to it."""
        for tourney in self.tourneys.values():
            entrant = tourney.entrant(session.name)
            if entrant is None or entrant.bot or entrant.position or \
                    tourney.state not in ("seating", "running"):
                continue
            entrant.session = session
            session.rejoining.add(tourney.config.id)
            session.push(f"GR 0 tournament rejoin {tourney.config.id}")

    def game_outgoing(self, session, text):
        self.start()
        self.prepare(session)
        if text.startswith("ACCEPTED ") and session.name:
            asyncio.get_running_loop().call_soon(self.offer_rejoins, session)
        m = STATS_RE.fullmatch(text)
        if m and m.group(1) in self.tourneys:
            return self.tourneys[m.group(1)].card(dict(
                w.split("=", 1) for w in m.group(2).split() if "=" in w))
        return text

    def game_take(self, session, line):
        self.start()
        self.prepare(session)
        words = line.split(" ")
        if words[0] == "TOURNJOIN" and len(words) == 3 and words[2] in self.tourneys:
            self.tourneys[words[2]].join(session, words[1])
        elif words[0] == "TOURNINFO" and len(words) == 2 and words[1] in self.tourneys:
            tourney = self.tourneys[words[1]]
            session.push(tourney.card({}))
            for slot, t in session.tourneys.items():
                if t is tourney:
                    tourney.describe(session, slot)
        elif words[0] == "TOURN" and len(words) >= 3 and words[1] in session.tourneys:
            session.tourneys[words[1]].command(session, words[1], words[2:])
        else:
            return False
        return True

    def session_closed(self, session):
        for tourney in self.tourneys.values():
            tourney.viewers = [(s, slot) for s, slot in tourney.viewers if s is not session]

    # list connection -----------------------------------------------------------------------

    def records(self):
        return {tid: t.record() for tid, t in self.tourneys.items()}

    def list_outgoing(self, scenario, conn, text):
        self.start()
        seen = self.list_seen.setdefault(id(conn), {})
        if text.startswith("TOTAL T_POKER"):
            last = conn.received[-1] if conn.received else ""
            self.list_burst[id(conn)] = (last.startswith("LIST"), set())
        elif text.startswith("TOTAL"):
            self.list_burst.pop(id(conn), None)
        elif text.startswith("CHANNEL T_POKER|") and id(conn) in self.list_burst:
            m = T_RECORD_RE.match(text)
            if m and m.group(2) in self.tourneys:
                record = self.tourneys[m.group(2)].record()
                self.list_burst[id(conn)][1].add(m.group(2))
                seen[m.group(2)] = record
                return record
        elif text == "#END" and id(conn) in self.list_burst:
            full, sent = self.list_burst.pop(id(conn))
            for tid, record in self.records().items():
                if tid not in sent and (full or seen.get(tid) != record):
                    raw_send(scenario, conn, record)
                    seen[tid] = record
        return text

    def list_take(self, scenario, conn, line):
        self.start()
        words = line.split(" ")
        if words[:2] not in (["LIST", "t_poker"], ["UPDATE", "t_poker"]):
            return False
        seen = self.list_seen.setdefault(id(conn), {})
        full = words[0] == "LIST"
        records = [(tid, r) for tid, r in self.records().items() if full or seen.get(tid) != r]
        raw_send(scenario, conn, f"TOTAL T_POKER {len(records)}")
        for tid, record in records:
            raw_send(scenario, conn, record)
            seen[tid] = record
        raw_send(scenario, conn, f"TS {int(time.time())}")
        raw_send(scenario, conn, "#END")
        return True


# ---------------------------------------------------------------------------------------------
# Tournaments


class Entrant:
    def __init__(self, name, key, session=None):
        self.name = name
        self.key = key
        self.session = session  # None for a bot
        self.chips = 0
        self.player = None  # dealer.Player while seated
        self.table = None
        self.position = 0
        self.paid = 0  # money paid in, cents
        self.ticket = None  # the ticket used to register
        self.rebuys = 0
        self.assigned = set()  # ids of the sessions told of the seat
        self.want_seat = -1  # the seat asked for at a Sit&Go's table
        self.offer = None  # the re-buy offer waiting for its answer
        self.back = True  # at a Sit&Go's table again since its assign line

    @property
    def bot(self):
        return self.session is None

    @property
    def stack(self):
        return self.player.stack if self.player is not None else self.chips


def amount(cents):
    return str(int(cents))


class Tourney:
    """One run of a tournament: registration, seating, levels, breaks, busts, the end."""

    def __init__(self, director, config, run):
        self.director = director
        self.config = config
        self.run = run
        seed = director.seed
        self.rng = random.Random(f"{seed}:tourney:{config.id}:{run}")
        self.state = "announced"
        self.entrants = []  # in the order they registered
        self.registrations = {}  # lower-case name -> times registered
        self.viewers = []  # (session, slot)
        self.tables = []
        self.table_count = 0
        self.level = 0  # 1 from the start
        self.level_ends = 0.0  # loop time
        self.on_break = False
        self.break_ends = 0.0
        self.hands = 0
        self.pool = 0  # cents
        self.house = config.bonus  # the house pays the bonus prize
        self.finished = []  # entrants by finishing place, last first
        self.tasks = set()
        self.bot_count = 0
        self.ended = False
        c = config
        self.reg_open = director.t0 + director.seconds(c.start - c.reg_window) \
            if c.scheduled else 0
        self.start_time = director.t0 + director.seconds(c.start) if c.scheduled else 0
        # The list shows it seating or playing: its first run starts so, without registration.
        self.under_way = run == 1 and c.status in (STATUS["seating"], STATUS["running"])
        self.awake = None  # set by its first window when it waits for one (wake=)

    # helpers -------------------------------------------------------------------------------

    @property
    def loop(self):
        return asyncio.get_running_loop()

    def spawn(self, coroutine):
        task = self.loop.create_task(self.guard(coroutine))
        self.tasks.add(task)
        self.director.dealer.scenario.tasks.add(task)
        task.add_done_callback(self.tasks.discard)
        return task

    async def guard(self, coroutine):
        try:
            await coroutine
        except asyncio.CancelledError:
            raise
        except Exception:
            self.director.warn(f"tournament {self.config.id} stopped:\n{traceback.format_exc()}")

    def sleep(self, seconds):
        return asyncio.sleep(self.director.seconds(seconds))

    def tell(self, text):
        """A tournament line to every window of the tournament."""
        for session, slot in list(self.viewers):
            session.push(f"GR {slot} tournament {text}")

    def tell_all(self, text):
        """A TR or TRB line to every window of the tournament."""
        for session in {id(s): s for s, _ in self.viewers}.values():
            session.push(text)

    @property
    def started(self):
        return self.state in ("running",) or (self.state == "finished" and self.level > 0)

    @property
    def alive(self):
        return [e for e in self.entrants if e.position == 0]

    def entrant(self, name):
        name = (name or "").lower()
        return next((e for e in self.entrants if e.name.lower() == name), None)

    def stakes(self):
        small = BLINDS[min(max(self.level, 1), len(BLINDS)) - 1]
        return small, 2 * small

    # the lobby's view ----------------------------------------------------------------------

    def status(self):
        if self.state in ("cancelled", "aborted"):
            return STATUS["finished"]
        return STATUS[self.state]

    def record(self):
        c = self.config
        start = int(self.start_time) if c.scheduled else 0
        return (f"CHANNEL T_POKER|{c.currency}|{c.id}|{c.buyin} {c.fee}|{c.kind}{c.name}|"
                f"{len(self.entrants)}|{c.seats}|{start}|{self.status()}|{c.site}|{c.lock}")

    def card(self, values):
        """The lobby's tournament card (TR ... info stats), over what the scenario said."""
        c = self.config
        values = dict(values)
        values.update(tourn_id=c.id, players_registered=str(len(self.entrants)),
                      players_playing=str(len(self.alive) if self.started else 0),
                      tables_created=str(len(self.tables)))
        if c.scheduled:
            values.update(reg_open=str(int(self.reg_open)), start=str(int(self.start_time)))
        values["cur_time"] = str(int(time.time()))
        values.setdefault("tourn_img", "(null)")
        values["tourn_min_players"] = str(c.min_players)
        values["tourn_name"] = c.game_name  # the game, on the card
        values.pop("tourn_desc", None)  # the window's, not the card's
        values["started"] = str(int(self.started))
        order = ["tourn_id", "players_registered", "players_playing", "tables_created",
                 "reg_open", "start", "cur_time", "tourn_img", "tourn_min_players",
                 "tourn_name", "started"]
        keys = [k for k in order if k in values] + [k for k in values if k not in order]
        return f"TR {c.id} tournament info stats " + " ".join(f"{k}={values[k]}" for k in keys)

    # opening and registration --------------------------------------------------------------

    def open(self):
        c = self.config
        self.awake = asyncio.Event()
        if c.wake < 0:
            self.awake.set()
        elif c.status == STATUS["registering"]:  # as the list shows it while it sleeps
            self.reg_open = min(self.reg_open, time.time())
        if self.under_way:
            self.state = "running" if c.status == STATUS["running"] else "seating"
            for _ in range(c.started_bots):
                self.add_bot()
            if c.sit_and_go:  # its table is there for the first window to watch
                table = self.open_table(announce=False)
                for e in self.entrants:
                    table.sit(e, table.free_seat(-1))
            self.spawn(self.resume())
            return
        if c.scheduled and time.time() < self.reg_open:
            self.state = "announced"
        else:
            self.state = "registering"
        for _ in range(c.preset):
            self.add_bot()
        self.spawn(self.schedule())

    def add_bot(self):
        taken = {e.name.lower() for e in self.entrants}
        taken |= {s.name.lower() for s, _ in self.viewers if s.name}
        while True:
            names = dealing.BOT_NAMES
            name = names[self.bot_count % len(names)]
            if self.bot_count >= len(names):
                name += str(self.bot_count // len(names) + 1)
            self.bot_count += 1
            if name.lower() not in taken:
                break
        entrant = Entrant(name, str(8000 + self.bot_count))
        self.enter(entrant)

    def enter(self, entrant):
        c = self.config
        entrant.chips = c.chips
        self.entrants.append(entrant)
        self.pool += c.buyin
        self.tell(f"register chips={c.chips} name={entrant.name}")
        self.tell(f"info pot pot={self.pool}")
        if c.sit_and_go and self.tables:
            self.tables[0].sit(entrant, self.tables[0].free_seat(entrant.want_seat))

    def wake_up(self):
        if self.awake is not None:
            self.awake.set()

    async def resume(self):
        """A run that the list shows under way: its bots take their seats once it woke, and it
        plays at once (or after the seating's time when it was seating)."""
        c = self.config
        await self.awake.wait()
        if c.sit_and_go:
            self.start()
            return
        if c.scheduled:
            seating = SEAT_TIME if c.status == STATUS["seating"] else 0
            self.start_time = time.time() + self.director.seconds(seating)
        await self.seat_everyone()

    async def schedule(self):
        """Registration, the bots' arrivals, seating and the start."""
        c = self.config
        if c.scheduled and not self.awake.is_set():
            # Asleep until a window opens; then the start is the wake's seconds away.
            await self.awake.wait()
            self.start_time = time.time() + self.director.seconds(c.wake)
            self.reg_open = min(self.reg_open, self.start_time - self.director.seconds(c.reg_window))
        if c.sit_and_go:
            table = self.open_table(announce=False)
            for e in self.entrants:
                table.sit(e, table.free_seat(-1))
        if c.scheduled:
            await asyncio.sleep(max(0.0, self.reg_open - time.time()))
            if self.state == "announced":
                self.state = "registering"
        while self.state == "registering":
            humans = any(not e.bot for e in self.entrants)
            bots = sum(1 for e in self.entrants if e.bot)
            if c.scheduled:
                left = self.start_time - SEAT_TIME / self.director.speed - time.time()
                if left <= 0:
                    break
                if bots < c.bots and len(self.entrants) < c.seats:
                    wait = min(left, left / (c.bots - bots + 1))
                    await asyncio.sleep(max(0.0, wait))
                    if self.state == "registering" and bots < c.bots \
                            and len(self.entrants) < c.seats \
                            and self.start_time - SEAT_TIME / self.director.speed > time.time():
                        self.add_bot()
                else:
                    await asyncio.sleep(left)
                continue
            if len(self.entrants) >= c.seats:
                break
            await self.sleep(2 * max(self.director.options.bot_pause, 0.05))
            if humans and len(self.entrants) < c.seats and bots < c.bots \
                    and self.state == "registering":
                self.add_bot()
        if self.state != "registering":
            return
        if len(self.entrants) < c.min_players:
            self.cancel()
            return
        if c.sit_and_go:  # its players of connections come back to the table as players
            deadline = self.loop.time() + 5
            while self.loop.time() < deadline and any(
                    not e.back for e in self.entrants if not e.bot):
                await asyncio.sleep(0.02)
        await self.seat_everyone()

    def register(self, session, slot, words):
        """TOURN slot register SEAT|-1 [ticket]"""
        c = self.config
        name = session.name
        ticket = words[1] if len(words) > 1 else ""
        try:
            seat = int(words[0]) if words else -1
        except ValueError:
            seat = -1
        if not name:
            return self.refuse(session, slot, NO_LOGIN)
        if name.upper() == "GUEST":
            return self.refuse(session, slot, GUEST)
        if self.state in ("finished", "cancelled", "aborted"):
            return self.refuse(session, slot, ENDED)
        if c.lock not in ("", "0"):
            return self.refuse(session, slot, PRIVATE)
        if self.entrant(name) is not None:
            return self.refuse(session, slot, ALREADY)
        if self.state == "announced":
            return self.refuse(session, slot, NOT_OPEN)
        if self.state != "registering":
            return self.refuse(session, slot, CLOSED)
        if len(self.entrants) >= c.seats:
            return self.refuse(session, slot, FULL)
        if self.registrations.get(name.lower(), 0) >= REG_FREQ:
            return self.refuse(session, slot, TOO_OFTEN)
        if c.deposit:
            return self.refuse(session, slot, NO_DEPOSIT)
        if c.rank and session.balance("PTS") < c.rank:
            return self.refuse(session, slot, OUT_OF_RANK)
        value = 0
        if ticket:
            value = session.tickets.get(ticket, 0)
            if ticket != c.id or not value:
                return self.refuse(session, slot, BAD_TICKET)
        elif c.needs_pass:
            return self.refuse(session, slot, NEEDS_PASS)
        cost = max(0, c.buyin + c.fee - value)
        if cost > session.balance(c.currency):
            return self.refuse(session, slot, NO_FUNDS)
        if ticket:
            del session.tickets[ticket]
        session.move(c.currency, -cost)
        self.registrations[name.lower()] = self.registrations.get(name.lower(), 0) + 1
        entrant = Entrant(name, session.player_id, session)
        entrant.paid = cost
        entrant.ticket = (ticket, value) if ticket else None
        entrant.want_seat = seat
        # The notice of the registration's answer counts this registration.
        session.push(f"GR {slot} tournament reg_freq {REG_FREQ} "
                     f"{self.registrations[name.lower()]} D")
        session.push(f"GR {slot} tournament ok register")
        self.enter(entrant)
        if c.sit_and_go:  # the seat comes once the table's window exists
            self.tell_seat(entrant)
        return None

    def deregister(self, session, slot):
        entrant = self.entrant(session.name)
        if entrant is None or entrant.session is None:
            session.push(f"GR {slot} tournament ok deregister")
            return None
        if self.state != "registering":
            return self.refuse(session, slot, CLOSED)
        self.refund(entrant)
        self.entrants.remove(entrant)
        self.pool -= self.config.buyin
        if entrant.player is not None:
            entrant.table.stand(entrant)
        session.push(f"GR {slot} tournament ok deregister")
        self.tell(f"deregister {entrant.name}")
        self.tell(f"info pot pot={self.pool}")
        return None

    def refund(self, entrant):
        if entrant.session is None:
            return
        entrant.session.move(self.config.currency, entrant.paid)
        entrant.paid = 0
        if entrant.ticket:
            entrant.session.tickets[entrant.ticket[0]] = entrant.ticket[1]
            entrant.ticket = None

    def refuse(self, session, slot, refusal):
        code, text = refusal
        session.push(f"GR {slot} tournament ERR {code} {self.config.id} {text}")

    # the tournament window -----------------------------------------------------------------

    def join(self, session, slot):
        old = session.tourneys.get(slot)
        if old is not None:
            old.viewers = [(s, n) for s, n in old.viewers if not (s is session and n == slot)]
        session.tourneys[slot] = self
        self.viewers.append((session, slot))
        entrant = self.entrant(session.name)
        if entrant is not None and entrant.session is not None:
            entrant.session = session
        # A window that a rejoin line opened is bound by "ok rejoin".
        again = self.config.id in session.rejoining
        session.rejoining.discard(self.config.id)
        session.push(f"GR {slot} tournament ok {'rejoin' if again else 'join'} {self.config.id}")
        self.describe(session, slot)
        self.wake_up()
        if self.config.sit_and_go:  # its table window opens on this line
            t = self.tables[0] if self.tables else None
            session.push(f"GR {slot} tournament info table {t.number if t else 0} "
                         f"id={t.number if t else 0} players={t.count() if t else 0} "
                         f"name={t.config.name if t else 0}")
        if self.ended:
            self.refuse(session, slot, ENDED)
        if entrant is not None and entrant.player is not None and not self.config.sit_and_go:
            entrant.assigned.discard(id(session))
            self.tell_seat(entrant)

    def describe(self, session, slot):
        """The information lines of the tournament window."""
        c = self.config
        now = int(time.time())

        def gr(text):
            session.push(f"GR {slot} tournament {text}")

        gr(f"info tourn_name {c.name}")
        kind = "Sit&Go" if c.sit_and_go else "Tournament"
        figures = (f"{kind} of {c.seats} players with bots.<br/>Blinds rise every "
                   f"{fmt_seconds(c.level)}.<br/>"
                   + (f"A break of {fmt_seconds(c.break_length)} every {c.break_every} levels."
                      if c.break_every else "No breaks."))
        gr(f"info tourn_desc {c.desc}<br/>{figures}" if c.desc else f"info tourn_desc {figures}")
        gr(f"info game {c.game.replace(' ', '_')} {LIMITS[c.limit]}")
        small, big = self.stakes()
        rules = [f"type={c.kind}", f"currency={c.currency}", f"buyin={c.buyin}", f"fee={c.fee}",
                 f"max_players={c.seats}", f"min_players={c.min_players}",
                 f"tables_created={len(self.tables)}"]
        if c.scheduled:
            rules.append(f"reg_open={int(self.reg_open)}")
        rules += [f"config_stakes={small}/{big}_{LIMITS[c.limit]}",
                  f"round_id={max(self.level, 1)}"]
        gr("info rules " + " ".join(rules))
        gr(f"reg_freq {REG_FREQ} {self.registrations.get((session.name or '').lower(), 0)} D")
        if c.lock not in ("", "0"):
            gr(f"LOCKED_MSG include={c.lock}:Invited_players:exclusionary "
               f"exclude={c.lock}:Private_group:member")
        stats = [f"players_registered={len(self.entrants)}",
                 f"players_playing={len(self.alive) if self.started else 0}",
                 f"tables_created={len(self.tables)}"]
        if c.scheduled:
            stats += [f"reg_open={int(self.reg_open)}", f"start={int(self.start_time)}"]
        stats += [f"cur_time={now}", f"started={int(self.started)}"]
        gr("info stats " + " ".join(stats))
        if c.ticket:
            gr("info prize total 1")
            gr(f"info prize 1 ticket={c.id} value={c.ticket} extra=0 {c.name} ticket")
        else:
            gr("info prize total 0")
        gr("payout start")
        for place, cut in enumerate(c.payouts, 1):
            gr(f"payout entry start={place} end={place} cut={cut}")
        gr("payout end")
        prizes = self.prize_places()
        if prizes:
            gr("prizepayout start")
            for place, text in prizes:
                gr(f"prizepayout entry start={place} end={place} name={text}")
            gr("prizepayout end")
        if self.house:
            gr(f"house {self.house}")
        gr(f"info pot pot={self.pool}")
        if c.break_every:
            interval = int(c.level * c.break_every)
            if self.on_break:
                left = int((self.break_ends - self.loop.time()) * self.director.speed)
                gr(f"info break left={max(left, 0)} interval={interval} "
                   f"length={int(c.break_length)}")
            else:
                gr(f"info break next={self.next_break()} interval={interval} "
                   f"length={int(c.break_length)}")
        if not c.sit_and_go:
            for t in self.tables:
                gr(f"info table {t.number} id={t.number} players={t.count()} name={t.config.name}")
        for e in self.entrants:
            seat = e.player.seat if e.player is not None else "?"
            table = e.table.number if e.table is not None else "?"
            gr(f"info player id={table} seat={seat} chips={e.stack} name={e.name} "
               f"position={e.position}")
        if self.state == "running":
            gr(self.expiry())
        entrant = self.entrant(session.name)
        gr(f"info you registered={int(entrant is not None and entrant.session is not None)}")

    def prize_places(self):
        c = self.config
        places = []
        if c.award:
            places.append((1, c.award.replace("_", " ")))
        if c.bonus:
            places.append((2, f"Bonus prize of {c.bonus / 100:.2f}"))
        return places

    def next_break(self):
        c = self.config
        if not c.break_every:
            return 0
        if self.level == 0:
            return int(c.level * c.break_every)
        left = max(0.0, (self.level_ends - self.loop.time()) * self.director.speed)
        levels = (c.break_every - self.level % c.break_every) % c.break_every
        return int(left + levels * c.level)

    def expiry(self):
        left = max(0, int((self.level_ends - self.loop.time()) * self.director.speed))
        return (f"tourn expiry cur_round matched=0 time={left} rounds={self.level} "
                f"hands={self.hands} players={len(self.alive)}")

    def tell_seat(self, entrant):
        """The assign line to each window of the seated player that was not told yet; a
        Sit&Go's comes only once its table window exists."""
        if entrant.player is None or entrant.session is None:
            return
        t = entrant.table
        for session, slot in list(self.viewers):
            if session.name is None or session.name.lower() != entrant.name.lower():
                continue
            if id(session) in entrant.assigned:
                continue
            if self.config.sit_and_go and not any(v.session is session for v in t.views):
                continue
            entrant.assigned.add(id(session))
            entrant.back = not self.config.sit_and_go  # the client leaves and joins again
            session.push(f"GR {slot} tournament assign table {t.number} seat {entrant.player.seat}")

    def command(self, session, slot, words):
        verb = words[0]
        if verb == "register":
            self.register(session, slot, words[1:])
        elif verb == "deregister":
            self.deregister(session, slot)
        elif verb == "leave":
            self.viewers = [(s, n) for s, n in self.viewers if not (s is session and n == slot)]
            session.tourneys.pop(slot, None)
            session.push(f"GR {slot} tournament ok leave")
        elif verb == "tourn_rebuy":
            entrant = self.entrant(session.name)
            if entrant is not None and entrant.offer is not None and not entrant.offer.done():
                entrant.offer.set_result(session)
        else:
            self.director.log(f"tournament {self.config.id}: not served: {' '.join(words)}")

    # seating and the start -----------------------------------------------------------------

    def open_table(self, announce=True):
        self.table_count += 1
        number = int(self.config.id) * 100 + self.run % 10 * 10 + self.table_count
        seats = self.config.seats if self.config.sit_and_go else TABLE_SEATS
        table = TourneyTable(self, number, seats)
        self.tables.append(table)
        self.director.dealer.tables[table.config.name] = table
        if announce:
            self.tell(f"table open {number} {table.config.name}")
        return table

    async def seat_everyone(self):
        c = self.config
        self.state = "seating"
        self.tell("tourn seating")
        if not c.sit_and_go:
            count = max(1, math.ceil(len(self.entrants) / TABLE_SEATS))
            tables = [self.open_table() for _ in range(count)]
            order = list(self.entrants)
            self.rng.shuffle(order)
            for i, e in enumerate(order):
                table = tables[i % count]
                table.sit(e, table.free_seat(-1, random_seat=True))
            for e in self.entrants:
                self.tell(f"player assign {e.name} table {e.table.number} seat {e.player.seat}")
            wait = SEAT_TIME if c.scheduled else 10
            wait = max(0.0, self.start_time - time.time()) * self.director.speed \
                if c.scheduled else wait
            self.tell(f"seat timer {int(wait)}")
            for e in self.entrants:
                self.tell_seat(e)
            await self.sleep(wait)
        self.start()

    def start(self):
        c = self.config
        self.state = "running"
        self.tell("tourn start")
        if c.sit_and_go:
            t = self.tables[0]
            self.tell(f"table open {t.number} {t.config.name}")
            for e in self.entrants:
                self.tell(f"player assign {e.name} table {t.number} seat {e.player.seat}")
        self.tell(f"info stats players_registered={len(self.entrants)} "
                  f"players_playing={len(self.entrants)} tables_created={len(self.tables)} "
                  f"cur_time={int(time.time())} started=1")
        self.new_level()
        for t in self.tables:
            t.start()
        self.spawn(self.clock())

    def new_level(self):
        c = self.config
        self.level += 1
        self.level_ends = self.loop.time() + self.director.seconds(c.level)
        small, big = self.stakes()
        for t in self.tables:
            self.tell_all(f"TRB {c.id} tournament {t.number} round level={self.level} "
                          f"big={big} small={small} id={c.id}")
            t.new_level(small * 100)
        self.tell_all(f"TR {c.id} tournament info updateblind big={big} small={small} id={c.id}")
        self.tell(self.expiry())

    async def clock(self):
        c = self.config
        while self.state == "running":
            await asyncio.sleep(max(0.0, self.level_ends - self.loop.time()))
            if self.state != "running":
                return
            if c.abort_level and self.level + 1 >= c.abort_level:
                self.abort()
                return
            if c.break_every and self.level % c.break_every == 0:
                self.on_break = True
                self.break_ends = self.loop.time() + self.director.seconds(c.break_length)
                self.tell(f"break start {int(c.break_length)}")
                await asyncio.sleep(self.director.seconds(c.break_length))
                if self.state != "running":
                    return
                self.on_break = False
                self.tell("break next")
                self.new_level()
                self.tell(f"info break next={self.next_break()} "
                          f"interval={int(c.level * c.break_every)} length={int(c.break_length)}")
                for t in self.tables:
                    t.wake.set()
            else:
                self.new_level()

    # the hands' results --------------------------------------------------------------------

    @property
    def rebuys_open(self):
        c = self.config
        return c.rebuy_levels and self.level <= c.rebuy_levels \
            and len(self.alive) > len(c.payouts)

    async def hand_done(self, table, stacks):
        """After a hand of a table: re-buys, busts, moves, the end. stacks: the players'
        chips before the hand, which rank those who bust in it."""
        self.hands += 1
        # The chips first, so that every report adds up to the chips in play.
        for p in table.seats:
            if p is not None and p.stack != stacks.get(p.seat):
                self.tell(f"chips {p.name} {p.stack}")
        busted = [p for p in table.seats if p is not None and p.stack == 0]
        for p in busted:
            if self.rebuys_open and await self.offer_rebuy(table, p):
                continue
        busted = [p for p in busted if p.stack == 0 and not p.gone]
        if busted:
            self.bust(table, busted, stacks)
        if self.state != "running":
            return
        if len(self.alive) == 1:
            self.finish()
            return
        self.balance(table)

    async def offer_rebuy(self, table, player):
        c = self.config
        entrant = self.entrant(player.name)
        if entrant.bot:
            if table.rng.random() >= 0.5:
                return False
        else:
            if player.view is None or player.view not in table.views:
                return False
            entrant.offer = self.loop.create_future()
            player.view.gr(f"TOURN_REBUYXXX {REBUY_OFFER}")
            try:
                await asyncio.wait({entrant.offer}, timeout=REBUY_OFFER)
            finally:
                offer, entrant.offer = entrant.offer, None
            if not offer.done():
                offer.cancel()
                return False
            session = offer.result()
            if not self.rebuys_open:  # another table paid a place meanwhile
                player.view.gr(f"ERR {CLOSED[0]} The re-buys are over")
                return False
            if c.buyin > session.balance(c.currency):
                player.view.gr(f"ERR {NO_FUNDS[0]} {NO_FUNDS[1]}")
                return False
            session.move(c.currency, -c.buyin)
            entrant.paid += c.buyin
        entrant.rebuys += 1
        self.pool += c.buyin
        player.stack = c.chips
        table.grb(f"deposit {player.seat} {c.chips}")
        self.tell(f"info pot pot={self.pool}")
        self.tell(f"chips {player.name} {player.stack}")
        return True

    def prizes(self):
        """Money of each place, cents: every share rounded down, then the odd cents one by one
        to the best places, first place first. With fewer players than paid places the places
        that nobody can reach give their shares to the others in proportion."""
        cuts = self.config.payouts[:max(1, len(self.entrants))]
        money = [self.pool * cut // sum(cuts) for cut in cuts]
        for i in range(self.pool - sum(money)):
            money[i % len(money)] += 1
        return money

    def bust(self, table, busted, stacks):
        c = self.config
        remaining = len(self.alive)
        # More chips before the hand ranks higher; then the earlier seat.
        order = sorted(busted, key=lambda p: (-stacks.get(p.seat, 0), p.seat))
        places = list(range(remaining - len(order) + 1, remaining + 1))
        money = self.prizes()
        prize = [money[p - 1] if p <= len(money) else 0 for p in places]
        if len(order) > 1:  # busted in the same hand: tied, sharing their places' money
            total = sum(prize)
            prize = [total // len(order)] * len(order)
            for i in range(total - sum(prize)):
                prize[i] += 1
        for p in order:
            table.stand(self.entrant(p.name), announce=True)
            # Out: the tournament windows' grids take the player off the table.
            self.tell(f"table leave {table.number} {p.name}")
        if len(order) > 1:
            self.tell(f"tie {len(order)}")
        for p, place, cents in zip(order, places, prize):
            self.place(self.entrant(p.name), place, cents)

    def place(self, entrant, place, cents):
        c = self.config
        entrant.position = place
        self.finished.append(entrant)
        self.tell(f"position {entrant.name} {place}")
        extra = dict(self.prize_places())
        if place in extra and place == 1 and c.award:
            self.tell(f"prize award {entrant.name} {extra[place]}")
            if entrant.session is not None:
                entrant.session.tickets[c.id] = c.buyin + c.fee
        elif place in extra and c.bonus:
            self.tell(f"prize cashed {entrant.name} {c.bonus} {extra[place].replace(' ', '_')}")
            if entrant.session is not None:
                entrant.session.move(c.currency, c.bonus)
        self.tell(f"winnings {entrant.name} {place} {cents}")
        if entrant.session is not None and cents:
            entrant.session.move(c.currency, cents)

    def finish(self):
        self.place(self.alive[0], 1, self.prizes()[0])
        self.close_tables()
        self.end("finished", "tourn close")

    def close_tables(self):
        for t in list(self.tables):
            self.tell(f"table close {t.number}")
            t.close()
        self.tables = []

    def end(self, state, line):
        self.state = state
        self.ended = True
        self.on_break = False
        self.tell(line)
        for task in list(self.tasks):
            if task is not asyncio.current_task():
                task.cancel()
        if self.config.again:
            self.loop.call_later(self.director.seconds(REOPEN_TIME), self.director.reopen, self)

    def cancel(self):
        for e in self.entrants:
            self.refund(e)
        self.close_tables()
        self.end("cancelled", "tourn cancel")

    def abort(self):
        for t in self.tables:
            hand = t.hand
            if hand is not None and hand.pot:
                self.tell(f"no_player_pot {hand.pot} {hand.number} {hand.pot}")
        for e in self.entrants:
            self.refund(e)
        self.end("aborted", "tourn abort")
        self.close_tables()

    # moves ---------------------------------------------------------------------------------

    def balance(self, table):
        """After a hand of this table: break it when the others can seat its players, or move
        one player to the shortest table when it has two more."""
        others = [t for t in self.tables if t is not table]
        if not others:
            return
        count = table.count()
        room = sum(TABLE_SEATS - t.count() for t in others)
        fewest = min(self.tables, key=lambda t: (t.count(), -t.number))
        if fewest is table and count <= room:
            for p in sorted((p for p in table.seats if p is not None), key=lambda p: p.seat):
                target = min(others, key=lambda t: (t.count(), t.number))
                self.move(self.entrant(p.name), table, target)
            self.tables.remove(table)
            self.tell(f"table close {table.number}")
            table.close()
            return
        shortest = min(others, key=lambda t: (t.count(), t.number))
        if count - shortest.count() >= 2:
            # A player of a connection goes first, so that clients see their moves.
            seats = [p for p in table.seats if p is not None and p.seat != table.button]
            seats.sort(key=lambda p: (not p.bot, p.seat))
            self.move(self.entrant(seats[-1].name), table, shortest)

    def move(self, entrant, old, new):
        name = entrant.name
        self.tell(f"player reassign {name} from {old.number} to {new.number}")
        old.stand(entrant, announce=True)
        self.tell(f"table leave {old.number} {name}")
        seat = new.free_seat(-1)
        new.sit(entrant, seat)
        self.tell(f"player assign {name} table {new.number} seat {seat}")
        if entrant.session is not None:
            entrant.assigned.clear()
            for session, slot in list(self.viewers):
                if session.name and session.name.lower() == name.lower():
                    session.push(f"GR {slot} tournament leave table {old.number}")
                    # The client joins again and hears of its new seat in the answer.
                    session.push(f"TSEXIT {slot}")
                    session.push("TSENTER")


def fmt_seconds(seconds):
    seconds = int(seconds)
    if seconds % 60 or not seconds:
        return f"{seconds} seconds"
    return "1 minute" if seconds == 60 else f"{seconds // 60} minutes"


# ---------------------------------------------------------------------------------------------
# Tables


class TourneyTable(dealing.Table):
    """A dealer table with tournament rules: seats given by the director, chips for money,
    blinds by level, no prompts for blinds, busted players handed to the director."""

    def __init__(self, tourney, number, seats):
        c = tourney.config
        director = tourney.director
        small, big = tourney.stakes()
        name = f"{c.name.replace(' ', '')}-{number}"
        config = dealing.TableConfig(name, "TRN", c.game, c.limit, small * 100, big * 100,
                                     seats, c.buyin + c.fee, c.buyin + c.fee, [])
        self.tourney = tourney
        self.number = number
        super().__init__(director.dealer, config,
                         random.Random(f"{director.seed}:{name}:{tourney.run}"))
        self.seats = [None] * seats  # no bots of the ring tables' kind
        self.next_small = None
        self.closed = False
        self.wake = asyncio.Event()

    @property
    def options(self):
        return self.tourney.director.table_options

    def count(self):
        return sum(1 for p in self.seats if p is not None)

    def free_seat(self, wanted, random_seat=False):
        free = [i for i, p in enumerate(self.seats) if p is None]
        if wanted in free:
            return wanted
        return self.rng.choice(free) if random_seat else free[0]

    def sit(self, entrant, seat):
        player = dealing.Player(seat, entrant.name, entrant.chips, entrant.key, entrant.session)
        player.fresh = False
        player.wait_bb = False
        view = next((v for v in self.views if v.session is entrant.session), None) \
            if entrant.session is not None else None
        player.view = view
        self.seats[seat] = player
        entrant.player, entrant.table = player, self
        self.grb(f"seat use {seat} {player.name} {player.avatar} null {player.key}")
        self.grb(f"deposit {seat} {player.stack}")
        if self.wake is not None:
            self.wake.set()

    def stand(self, entrant, announce=True):
        player = entrant.player
        if player is None:
            return
        if self.turn is not None and self.turn[0] is player and not self.turn[1].done():
            self.turn[1].set_result(None)
        entrant.chips = player.stack
        self.seats[player.seat] = None
        player.gone = True
        entrant.player = entrant.table = None
        if announce:
            self.grb(f"leave player {player.seat}")

    def new_level(self, small):
        self.next_small = small
        self.grb(f"round {small}")

    def start(self):
        if self.task is None:
            self.task = asyncio.get_running_loop().create_task(self.run())
            self.dealer.scenario.tasks.add(self.task)
        self.wake.set()

    def close(self):
        self.closed = True
        self.dealer.tables.pop(self.config.name, None)
        if self.task is not None and self.task is not asyncio.current_task():
            self.task.cancel()
        if self.wake is not None:
            self.wake.set()

    # dealing -------------------------------------------------------------------------------

    def eligible(self):
        return [p for p in self.seats if p is not None and p.stack > 0]

    def ready(self):
        t = self.tourney
        return not self.closed and t.state == "running" and not t.on_break \
            and len(self.eligible()) >= 2

    async def run(self):
        if not self.closed:
            await super().run()

    async def play_hand(self):
        if self.next_small is not None:
            self.config.small_blind, self.config.big_blind = self.next_small, 2 * self.next_small
            self.next_small = None
        self.stacks = {p.seat: p.stack for p in self.eligible()}
        await super().play_hand()

    # Whole chips: every amount a multiple of CHIP.

    def whole(self, amount, low, high):
        amount = max(low, min(high, amount))
        if amount in (low, high):
            return amount
        return max(low, min(high, round(amount / CHIP) * CHIP))

    def bot_choice(self, hand, p, legal):
        action, amount = super().bot_choice(hand, p, legal)
        if amount is not None:
            amount = self.whole(amount, *legal[action])
        return action, amount

    def read_answer(self, words, legal):
        answer = super().read_answer(words, legal)
        if answer is None or answer[1] is None:
            return answer
        return answer[0], self.whole(answer[1], *legal[answer[0]])

    async def finish(self, hand):
        # Split pots are shared in whole chips, the odd ones as the dealer gives odd cents.
        split = rules.split

        def whole_split(amount, winners):
            shares = {seat: share * CHIP for seat, share in split(amount // CHIP, winners).items()}
            shares[winners[0]] += amount % CHIP
            return shares

        rules.split = whole_split
        try:
            await super().finish(hand)
        finally:
            rules.split = split

    async def post(self, hand, player, amount, kind):
        paid = player.pay(amount)
        self.grb(f"ante {player.seat} {paid} kind={kind}")
        return True

    async def ask(self, player, prompt, valid):
        # A player whose window is closed is checked or folded at once.
        if player.view is None or player.view not in self.views:
            return ["check"] if valid(["check"]) else None
        return await super().ask(player, prompt, valid)

    async def after_hand(self):
        await self.tourney.hand_done(self, getattr(self, "stacks", {}))
        if self.closed:
            raise asyncio.CancelledError()
        await asyncio.sleep(self.options.hand_pause)

    # windows -------------------------------------------------------------------------------

    def join(self, view):
        for other in self.views:
            other.grb(f"join {view.session.name or 'GUEST'} -1 no_avatar null "
                      f"{view.session.player_id}")
        self.views.append(view)
        name = (view.session.name or "").lower()
        for p in self.seats:
            if p is not None and not p.bot and p.name.lower() == name:
                p.session, p.view = view.session, view
        self.snapshot(view)
        dealing.dealer_social.start_bot_chat(self)
        entrant = self.tourney.entrant(view.session.name)
        if entrant is not None and entrant.table is self:
            entrant.back = True
            self.tourney.tell_seat(entrant)

    def leave(self, view):
        if view in self.views:
            self.views.remove(view)
        for p in self.seats:
            if p is not None and p.view is view:
                p.view = None
                if self.turn is not None and self.turn[0] is p and not self.turn[1].done():
                    self.turn[1].set_result(None)
        self.grb("remove -1")

    def command(self, view, words):
        verb = words[0]
        if verb == "leave":
            view.session.views.pop(view.slot, None)
            self.leave(view)
            view.gr("ok leave")
        elif verb == "canbuy":
            total = self.config.min_buyin
            view.gr(f"info buyin minbuyin={total} maxbuyin={total}")
        elif verb == "buyin":
            self.refuse(view, dealing.SEAT_TAKEN, "tournament seats come by registration")
        elif verb == "autofold":
            pass  # the client's word that it took itself out; it is dealt in all the same
        else:
            super().command(view, words)
