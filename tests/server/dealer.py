"""The dealer of the local test server: real hands at its tables, over the table protocol.

Attached to a scenario port (server.py --dealer NAME), it takes the table lines of each game
connection that the scenario's own steps and rules do not claim: JOIN, CLIENT, CHAT,
UPBAL ALL and INFO for its tables. It deals No-Limit, Pot-Limit and Fixed-Limit Texas
Hold'em, Omaha, Omaha Hi/Lo, Seven Card Stud and Five Card Draw with bots; README.md beside
this file describes the options.
"""

from __future__ import annotations

import asyncio
import dataclasses
import json
import math
import random
import re
import traceback

import dealer_social
import poker_rules as rules
import web_side

DEFAULT_WALLET = {"XJQ": 125000, "FUN": 500000, "EUR": 2500, "PTS": 1840, "BTC": 15, "CRD": 32000}
PLAY_MONEY_REFILL = 500000  # "Get Play Money" tops the play money up to 5,000.00
CURRENCIES = ("XJQ", "FUN", "EUR", "PTS", "BTC", "CRD")
BOT_NAMES = ["Halvard", "Elio", "Nordwind", "Frida", "Vesna", "Gus", "MartaK", "Teodor", "Ilse",
             "Sunniva", "Dario", "Ines", "Agnes_R", "Basil", "Kaja", "Isolde", "Kalle", "Wren",
             "Lio", "Yusuf", "Milo", "Hazel9", "Calla", "Oskar_B", "Birger", "Jory"]
BOT_WORDS = ["nh", "gg", "ty", "wow", "gl all", "lol", "nice hand", "hmm", "unlucky", "ship it"]
OFFER_SECONDS = 20
MIN_BOTS = 2
MAX_BOTS = 5

# Refusal codes of the table.
SEAT_TAKEN = "E6022"
NO_PERMISSION = "E5212"
NO_FUNDS = "E6010"
INVALID_BET = "E6222"
BUYIN_RANGE = "E6230"
# The client reads the words after the code of a range refusal.
BELOW_MINIMUM = "Error: Requested buyin less than the minimum"
ABOVE_MAXIMUM = "Error: Requested buyin greater than the maximum"



@dataclasses.dataclass(frozen=True)
class Game:
    cards: int  # each player's own cards
    style: str  # "board" (community cards), "stud" or "draw"
    omaha: bool = False  # exactly two own cards and three of the board
    hi_lo: bool = False  # the pot is split with the eight-or-better low
    ruleset: str = ""  # the room's ruleset when it differs from the list's name


# The client adds " Hi/Lo " to the ruleset of a hi/lo table itself.
GAMES = {"Texas Hold'em": Game(2, "board"), "Omaha": Game(4, "board", omaha=True),
         "Omaha Hi/Lo": Game(4, "board", omaha=True, hi_lo=True, ruleset="Omaha"),
         "7 Card Stud": Game(7, "stud"), "5 Card Draw": Game(5, "draw")}
STUD_SEATS = 8  # seven cards each: more would empty the deck long before the last street


# ---------------------------------------------------------------------------------------------
# Command line and tables


def add_arguments(parser):
    group = parser.add_argument_group("dealer (README.md)")
    group.add_argument("--dealer", metavar="NAME",
                       help="deal hands on the game connections of scenario NAME")
    group.add_argument("--tables", action="append", default=[], metavar="FILE",
                       help="tables to deal: the CHANNEL POKER records and 'poker info NAME "
                       "rules|players' lines found in FILE (scenario files do); repeatable")
    group.add_argument("--seed", metavar="TEXT", help="repeat the decks and the bots exactly")
    group.add_argument("--bot-pause", type=float, default=1.0, metavar="S",
                       help="a bot's pause before it acts (1)")
    group.add_argument("--turn-time", type=float, default=20.0, metavar="S",
                       help="a player's time to answer a prompt (20)")
    group.add_argument("--hand-pause", type=float, default=3.0, metavar="S",
                       help="pause after a hand's end (3)")
    group.add_argument("--start-delay", type=float, default=2.0, metavar="S",
                       help="seconds a hand's 'timer start' announces and waits (2)")
    group.add_argument("--deal-when-seated", action="store_true",
                       help="deal only while a player of a connection holds a seat")
    group.add_argument("--dealer-list", metavar="NAME",
                       help="on the connections of list scenario NAME the records of the dealt "
                       "tables carry their live seats and waiting lists")
    dealer_social.add_arguments(group)


def check_args(parser, args, scenario_names, read_file):
    if args.dealer is None:
        if args.tables:
            parser.error("--tables needs --dealer")
        return
    if args.dealer not in scenario_names:
        parser.error(f"--dealer {args.dealer!r} names no --scenario")
    if args.dealer_list is not None and args.dealer_list not in scenario_names:
        parser.error(f"--dealer-list {args.dealer_list!r} names no --scenario")
    for value in (args.bot_pause, args.turn_time, args.hand_pause, args.start_delay):
        if value < 0 or value != value:
            parser.error("dealer pauses must be zero or more seconds")
    # A table's record and its information lines may come from different files.
    args.dealer_tables = parse_tables("\n".join(read_file(path) for path in args.tables))


@dataclasses.dataclass
class TableConfig:
    name: str
    currency: str
    game: str  # a name of GAMES; other games are not dealt
    limit: str  # "NL", "PL" or "FL"
    small_blind: int
    big_blind: int  # the small bet of a fixed-limit table; stud's ante and bring-in follow it
    max_players: int
    min_buyin: int
    max_buyin: int
    bots: list  # (name, stack)

    @property
    def rules(self):
        return GAMES[self.game]

    @property
    def hole_cards(self):
        return self.rules.cards

    @property
    def omaha(self):
        return self.rules.omaha

    @property
    def style(self):
        return self.rules.style

    @property
    def ante(self):
        """Stud's ante: a tenth of the small bet."""
        return max(1, self.big_blind // 10)

    @property
    def bring_in(self):
        """Stud's bring-in: a quarter of the small bet."""
        return max(self.ante, self.big_blind // 4)

    @property
    def last_street(self):
        """The number of the last betting round: the river, seventh street, after the draw."""
        return {"board": 3, "stud": 4, "draw": 1}[self.style]

    @property
    def big_street(self):
        """The first betting round of a fixed-limit table played with the big bet."""
        return {"board": 2, "stud": 2, "draw": 1}[self.style]


CHANNEL_RE = re.compile(r"CHANNEL POKER\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|(-?\d+)\|(\d+)\|")
INFO_RE = re.compile(r"poker info (\S+) (rules|players) (.*)")


def cents(text):
    return round(float(text) * 100)


def parse_tables(text):
    """Tables from CHANNEL POKER records (currency, name, stakes, game, players, free seats) and
    the 'poker info NAME rules ...' and 'players ...' lines of the same or another file."""
    records, infos = {}, {}
    for line in text.splitlines():
        m = CHANNEL_RE.search(line)
        if m and int(m.group(5)) >= 0:
            records[m.group(2)] = m.groups()
        m = INFO_RE.search(line)
        if m:
            infos.setdefault(m.group(1), {})[m.group(2)] = m.group(3)
    tables = {}
    for name, (currency, _, stakes, game, players, free) in records.items():
        words = stakes.split()
        numbers = re.findall(r"\d+(?:\.\d+)?", words[0] if words else "")
        limit = words[-1] if len(words) > 1 else ""
        if game not in GAMES or limit not in ("NL", "PL", "FL") or len(numbers) != 2:
            continue
        low, high = cents(numbers[0]), cents(numbers[1])
        # Fixed-limit stakes name the small and the big bet; the blinds are half of each.
        small, big = (low // 2, low) if limit == "FL" else (low, high)
        if small <= 0 or big < small:
            continue
        info = infos.get(name, {})
        values = dict(w.split("=", 1) for w in info.get("rules", "").split() if "=" in w)
        try:
            max_players = int(values.get("max_player", int(players) + int(free)))
            if GAMES[game].style == "stud":
                max_players = min(max_players, STUD_SEATS)
            min_buyin = int(values.get("min_buyin", 20 * big))
            max_buyin = int(values.get("max_buyin", 100 * big))
        except ValueError:
            continue
        if not 2 <= max_players <= 10 or min_buyin <= 0 or max_buyin < min_buyin:
            continue
        bots = []
        items = info.get("players", "").split(",")
        for i in range(0, len(items) - 2, 3):
            if items[i].strip() and items[i + 1].isdigit():
                bots.append((items[i].strip(), int(items[i + 1])))
        tables[name] = TableConfig(name, currency, game, limit, small, big, max_players,
                                   min_buyin, max_buyin, bots)
    return tables


# ---------------------------------------------------------------------------------------------
# Connections


class Session:
    """One game connection: who logged in, the money moved to and from tables, its windows."""

    def __init__(self, dealer, scenario, conn):
        self.dealer = dealer
        self.scenario = scenario
        self.conn = conn
        self.name = None  # from the ACCEPTED line the scenario sent
        self.player_id = "0"
        self.base = None  # balances of the scenario's last BALANCE line
        self.delta = {}  # what this connection's buy-ins and cash-outs moved
        self.views = {}  # slot -> View
        self.wait_bb = True  # the client ticks "Wait big blind" with every buy-in
        self.muck = False

    def balance(self, currency):
        base = self.base if self.base is not None else DEFAULT_WALLET
        return base.get(currency, 0) + self.delta.get(currency, 0)

    def move(self, currency, amount):
        self.delta[currency] = self.delta.get(currency, 0) + amount

    def push_balance(self):
        """The wallet after a buy-in or a cash-out, unasked: the lobby's balance follows every
        move (in the currencies of the scenario's last balance line, when there was one)."""
        if self.base is None:
            return
        self.push("BALANCE " + " ".join(f"{c}={self.balance(c)}" for c in self.base))

    def push(self, text):
        conn, scenario = self.conn, self.scenario
        if conn.writer.is_closing():
            return
        conn.sent.append(text)
        quoted = json.dumps(text, ensure_ascii=False)
        scenario.server.log(f"{scenario.name}#{conn.index} send {quoted}")
        scenario.server.changed()
        conn.writer.write((text + "\n").encode("utf-8"))


class View:
    """A table window of a connection: the table seen in one slot."""

    def __init__(self, session, slot, table):
        self.session = session
        self.slot = slot
        self.table = table

    def gr(self, text):
        self.session.push(f"GR {self.slot} poker {text}")

    def grb(self, text):
        self.session.push(f"GRB {self.slot} poker {text}")


class Dealer:
    def __init__(self, server, args):
        self.server = server
        self.options = args
        self.sessions = {}
        self.tables = {}
        seed = args.seed if args.seed is not None else str(random.SystemRandom().random())
        for name, config in args.dealer_tables.items():
            self.tables[name] = Table(self, config, random.Random(f"{seed}:{name}"))
        self.scenario = None

    def session(self, scenario, conn):
        session = self.sessions.get(id(conn))
        if session is None or session.conn is not conn:
            session = self.sessions[id(conn)] = Session(self, scenario, conn)
        return session

    def warn(self, text):
        self.server.warn(f"dealer: {text}")

    # hooks of server.py ------------------------------------------------------------------

    def outgoing(self, scenario, conn, text):
        """A line the scenario sends: the dealer learns the login and keeps balances true."""
        session = self.session(scenario, conn)
        words = text.split(" ")
        if words[0] == "ACCEPTED" and len(words) > 1:
            session.name = words[1]
            session.player_id = words[2] if len(words) > 2 and words[2] else "0"
        elif words[0] in ("BALANCE", "FREEBAL"):
            if words[0] == "FREEBAL" and session.balance("FUN") < PLAY_MONEY_REFILL:
                # The answer to "Get Play Money": the play money is topped up.
                session.move("FUN", PLAY_MONEY_REFILL - session.balance("FUN"))
            base, out = {}, [words[0]]
            for word in words[1:]:
                key, eq, value = word.partition("=")
                if eq and re.fullmatch(r"-?\d+", value):
                    base[key] = int(value)
                    word = f"{key}={int(value) + session.delta.get(key, 0)}"
                out.append(word)
            session.base = base
            return " ".join(out)
        return text

    def take(self, scenario, conn, line):
        """True when the line is the dealer's; it is answered at once or by the table."""
        words = line.split(" ")
        session = self.session(scenario, conn)
        try:
            if words[0] == "JOIN" and len(words) >= 4 and words[2] == "poker":
                self.join(session, words[1], " ".join(words[3:]))
            elif words[0] == "CLIENT" and len(words) >= 3:
                view = session.views.get(words[1])
                if view is None:
                    self.server.log(f"dealer: no table in slot {words[1]}: {line}")
                else:
                    view.table.command(view, words[2:])
            elif words[0] == "CHAT" and len(words) >= 2:
                view = session.views.get(words[1])
                text = line.split(" ", 2)[2] if len(words) > 2 else ""
                if view is not None and text.strip():
                    view.table.chat(session.name or "GUEST", text)
            elif words[0] == "USERPROFILE":
                dealer_social.user_profile(session, words)
            elif line == "UPBAL ALL":
                session.push("BALANCE " + " ".join(f"{c}={session.balance(c)}" for c in CURRENCIES))
            elif words[0] == "INFO" and len(words) == 3 and words[1] == "poker" \
                    and words[2] in self.tables:
                self.tables[words[2]].info(session)
            else:
                return False
        except Exception:  # a fault of the dealer must not end the connection silently
            self.warn(f"failed on {line!r}:\n{traceback.format_exc()}")
        return True

    def closed(self, scenario, conn):
        session = self.sessions.pop(id(conn), None)
        if session is not None:
            for view in list(session.views.values()):
                view.table.leave(view)

    # --------------------------------------------------------------------------------------

    def join(self, session, slot, name):
        old = session.views.pop(slot, None)
        if old is not None:
            old.table.leave(old)
        table = self.tables.get(name)
        if table is None:
            session.push(f"GR {slot} CHNOTAVAIL")
            return
        view = View(session, slot, table)
        session.views[slot] = view
        table.join(view)


def attach(server, args):
    """Attaches a dealer to the scenario named by --dealer; None without that option."""
    if not getattr(args, "dealer", None):
        return None
    dealer = Dealer(server, args)
    scenario = server.scenarios[args.dealer]
    scenario.dealer = dealer
    dealer.scenario = scenario
    if getattr(args, "dealer_list", None):
        lists = server.scenarios[args.dealer_list]
        lists.dealer = RingListHooks(dealer, lists.dealer)
    return dealer


class RingListHooks:
    """The list connection: inside the scenario's ring bursts (TOTAL POKER ... #END) the
    records of dealt tables carry their live figures, and the dealt tables that connection was
    shown and that changed since are added before the #END."""

    def __init__(self, dealer, inner):
        self.dealer = dealer
        self.inner = inner
        self.seen = {}  # id(conn) -> {table name: record last sent}
        self.burst = {}  # id(conn) -> names sent in the running burst

    def outgoing(self, scenario, conn, text):
        if self.inner is not None:
            text = self.inner.outgoing(scenario, conn, text)
        seen = self.seen.setdefault(id(conn), {})
        if text.startswith("TOTAL POKER"):
            self.burst[id(conn)] = set()
        elif text.startswith("TOTAL"):
            self.burst.pop(id(conn), None)
        elif text.startswith("CHANNEL POKER|") and id(conn) in self.burst:
            fields = text.split("|")
            table = self.dealer.tables.get(fields[2]) if len(fields) > 8 else None
            if table is not None:
                self.burst[id(conn)].add(table.config.name)
                if re.fullmatch(r"-\d+", fields[5]):  # the row goes
                    seen.pop(table.config.name, None)
                    return text
                text = seen[table.config.name] = table.list_record(fields)
        elif text == "#END" and id(conn) in self.burst:
            sent = self.burst.pop(id(conn))
            for name, record in list(seen.items()):
                live = self.dealer.tables[name].list_record(record.split("|"))
                if name not in sent and live != record and not conn.writer.is_closing():
                    seen[name] = live
                    conn.sent.append(live)
                    scenario.server.log(f"{scenario.name}#{conn.index} send {live!r}")
                    scenario.server.changed()
                    conn.writer.write((live + "\n").encode("utf-8"))
        return text

    def take(self, scenario, conn, line):
        return self.inner is not None and self.inner.take(scenario, conn, line)

    def closed(self, scenario, conn):
        self.seen.pop(id(conn), None)
        self.burst.pop(id(conn), None)
        if self.inner is not None:
            self.inner.closed(scenario, conn)


# ---------------------------------------------------------------------------------------------
# Tables


class Player:
    def __init__(self, seat, name, stack, key, session=None, view=None):
        self.seat = seat
        self.name = name
        self.stack = stack
        self.key = key
        self.session = session  # None for a bot
        self.view = view
        self.out = False  # sitting out
        self.fresh = True  # has not been dealt in since taking the seat
        self.waited = 0  # hands dealt without him while he waits for the big blind
        self.wait_bb = session.wait_bb if session else False
        self.muck = session.muck if session else False
        self.pending = 0  # chips bought during a hand, added at its end
        self.gone = False  # left the table during the hand
        # Bots wear one of the demo site's avatars, the same for the same name; a player of a
        # connection has none of his own here.
        self.avatar = web_side.demo_avatar(name) if session is None else "no_avatar"
        self.new_hand()

    @property
    def bot(self):
        return self.session is None

    def new_hand(self):
        self.cards = []
        self.up = []  # per card: dealt face up (stud)
        self.folded = False
        self.all_in = False
        self.bet = 0  # in the current betting round
        self.total = 0  # in the whole hand
        self.acted = False  # since the last full bet or raise

    def pay(self, amount):
        amount = min(amount, self.stack)
        self.stack -= amount
        self.bet += amount
        self.total += amount
        if self.stack == 0:
            self.all_in = True
        return amount


class Hand:
    def __init__(self, number, players, deck):
        self.number = number
        self.players = players  # from the dealer's left
        self.deck = deck
        self.board = []
        self.current_bet = 0
        self.last_raise = 0
        self.bets = 0  # bets and raises of the round, for the fixed-limit cap
        self.street = 0  # 0 pre-flop, 1 flop, 2 turn, 3 river; stud 0 to 4; draw 0 and 1
        self.bring_in = None  # stud: the player who still owes the bring-in
        self.muck = []  # discarded cards, shuffled in when the deck runs out
        self.allin_told = False  # the all-in players' cards went out before the showdown

    @property
    def pot(self):
        return sum(p.total for p in self.players)

    @property
    def live(self):
        return [p for p in self.players if not p.folded]

    @property
    def active(self):
        return [p for p in self.players if not p.folded and not p.all_in]


class Table:
    def __init__(self, dealer, config, rng):
        self.dealer = dealer
        self.config = config
        self.rng = rng
        self.seats = [None] * config.max_players
        self.views = []
        self.waiting = []  # sessions, first is next
        self.reserved = {}  # seat -> (session, timer handle)
        self.hand = None
        self.hand_number = 0
        self.button = -1
        self.wake = None
        self.task = None
        self.turn = None  # (player, future) while a player of a connection is to answer
        self.bot_names = [name for name, _ in config.bots] + \
            [n for n in BOT_NAMES if n not in {name for name, _ in config.bots}]
        self.bot_count = 0
        count = min(max(len(config.bots), MIN_BOTS), MAX_BOTS, config.max_players)
        for seat in sorted(rng.sample(range(config.max_players), count)):
            wanted = config.bots[self.bot_count][1] if self.bot_count < len(config.bots) else None
            self.add_bot(seat, wanted, announce=False)

    @property
    def options(self):
        return self.dealer.options

    @property
    def turn_seconds(self):
        return max(1, math.ceil(self.options.turn_time))

    # lines ---------------------------------------------------------------------------------

    def grb(self, text):
        for view in list(self.views):
            view.grb(text)

    def log(self, text):
        self.dealer.server.log(f"dealer {self.config.name}: {text}")

    # bots ----------------------------------------------------------------------------------

    def name_taken(self, name):
        names = {p.name for p in self.seats if p is not None}
        names |= {v.session.name for v in self.views if v.session.name}
        return name.lower() in {n.lower() for n in names}

    def add_bot(self, seat, stack=None, announce=True):
        c = self.config
        while True:
            name = self.bot_names[self.bot_count % len(self.bot_names)]
            if self.bot_count >= len(self.bot_names):
                name += str(self.bot_count // len(self.bot_names) + 1)
            self.bot_count += 1
            if not self.name_taken(name):
                break
        if stack is None:
            stack = self.rng.randrange(c.min_buyin, c.max_buyin + 1, c.small_blind)
        stack = max(c.min_buyin, min(c.max_buyin, stack))
        player = Player(seat, name, stack, str(7000 + self.bot_count))
        player.fresh = False
        self.seats[seat] = player
        if announce:
            self.grb(f"seat use {seat} {name} {player.avatar} null {player.key}")
            self.grb(f"deposit {seat} {stack}")

    def list_record(self, fields):
        """The list's record of this table (fields of a CHANNEL POKER record) with the seats
        taken and free and the waiting list as they are now."""
        seated = sum(1 for p in self.seats if p is not None)
        fields = list(fields)
        fields[5] = str(seated)
        fields[6] = str(self.config.max_players - seated)
        fields[8] = str(len(self.waiting))
        return "|".join(fields)

    # views ---------------------------------------------------------------------------------

    def watchers(self):
        seated = {id(p.session) for p in self.seats if p is not None and p.session is not None}
        return sum(1 for v in self.views if id(v.session) not in seated)

    def join(self, view):
        # The client takes a seat under its own name for its own: a bot of that name goes.
        name = (view.session.name or "").lower()
        for p in self.seats:
            if p is not None and p.bot and p.name.lower() == name:
                self.unseat(p)
                self.views.append(view)  # so that no bot of its name comes instead
                self.fill_bots()
                self.views.remove(view)
        for other in self.views:
            other.grb(f"join {view.session.name or 'GUEST'} -1 no_avatar null "
                      f"{view.session.player_id}")
        self.views.append(view)
        self.snapshot(view)
        if self.task is None:
            self.wake = asyncio.Event()
            self.task = asyncio.get_running_loop().create_task(self.run())
            self.dealer.scenario.tasks.add(self.task)
        dealer_social.start_bot_chat(self)
        self.wake.set()

    def room_line(self):
        c = self.config
        hand = self.hand
        pot = hand.pot if hand else 0
        active = sum(p.bet for p in hand.players) if hand else 0
        players = sum(1 for p in self.seats if p is not None)
        return (f'state room ruleset="{c.rules.ruleset or c.game}" room={c.name} '
                f"currency={c.currency} "
                f"minbuyin={c.min_buyin} maxbuyin={c.max_buyin} dealer={self.button} pot={pot} "
                f"active_pot={active} players={players} rake=0 timer={self.turn_seconds}")

    def snapshot(self, view):
        c = self.config
        view.gr("ok join")
        board = c.style == "board"
        view.gr(f"state rules max_player={c.max_players} hi_lo={int(c.rules.hi_lo)} "
                f"watching={self.watchers()} pot_limit={int(c.limit == 'PL')} "
                f"no_restrict={int(c.limit == 'NL')} has_blind={int(c.style != 'stud')} "
                f"community_cards={5 if board else 0} player_cards={c.hole_cards}")
        view.gr(self.room_line())
        in_hand = {id(p) for p in self.hand.players} if self.hand else set()
        for p in self.seats:
            if p is None:
                continue
            playing = id(p) in in_hand
            view.gr(f"state player seat={p.seat} name={p.name} balance={p.stack} "
                    f"out={int(p.out)} bet={p.bet if playing else 0} "
                    f"folded={int(playing and p.folded)} allin={int(playing and p.all_in)} "
                    f"country=- avatar={p.avatar} level=0 key={p.key} rank=null")
        for p in self.seats:
            if p is None:
                continue
            cards = "0"
            if id(p) in in_hand and not p.folded and p.cards:
                own = p.session is view.session
                cards = "".join(card if own or up else "xx" for card, up in zip(p.cards, p.up))
            view.gr(f"state cards seat={p.seat} cards={cards}")
        board = "".join(self.hand.board) if self.hand and self.hand.board else "0"
        view.gr(f"state cards community cards={board}")
        view.gr("state end")

    def leave(self, view):
        if view in self.views:
            self.views.remove(view)
        if view.session in self.waiting:
            self.waiting.remove(view.session)
            self.grb(f"waiting {len(self.waiting)}")
        for seat, (session, handle) in list(self.reserved.items()):
            if session is view.session:
                handle.cancel()
                del self.reserved[seat]
                self.offer_seats()
        player = next((p for p in self.seats if p is not None and p.view is view), None)
        if player is None:
            self.grb("remove -1")
        else:
            self.unseat(player)
        if self.wake is not None:
            self.wake.set()

    def unseat(self, player):
        """The player leaves the seat; chips not in the pot go back to the wallet."""
        if self.hand is not None and player in self.hand.players and not player.folded:
            player.folded = True
            self.grb(f"fold {player.seat}")
        if self.turn is not None and self.turn[0] is player and not self.turn[1].done():
            self.turn[1].set_result(None)
        if player.session is not None:
            player.session.move(self.config.currency, player.stack + player.pending)
            player.session.push_balance()
        player.stack = player.pending = 0
        player.gone = True
        self.seats[player.seat] = None
        self.grb(f"leave player {player.seat}")
        self.offer_seats()

    def info(self, session):
        c = self.config
        slot = next((v.slot for v in session.views.values() if v.table is self), "0")
        players = "".join(f"{p.name},{p.stack},1," for p in self.seats if p is not None)
        prefix = f"GR {slot} poker info {c.name}"
        session.push(f"{prefix} players {players}")
        session.push(f"{prefix} rules min_player=2 max_player={c.max_players} "
                     f"hi_lo={int(c.rules.hi_lo)} "
                     f"min_buyin={c.min_buyin} max_buyin={c.max_buyin} watching={self.watchers()}")
        names = ",".join(s.name or "GUEST" for s in self.waiting) or "-"
        session.push(f"{prefix} waiting {len(self.waiting)} {names}")

    def chat(self, name, text):
        for view in list(self.views):
            view.session.push(f"CHAT {view.slot} {name}: {text}")

    # commands ------------------------------------------------------------------------------

    def player_of(self, session):
        return next((p for p in self.seats if p is not None and p.session is session), None)

    def command(self, view, words):
        verb, args = words[0], words[1:]
        session = view.session
        player = self.player_of(session)
        if verb in ("fold", "check", "call", "bet", "raise", "ante"):
            if self.turn is not None and self.turn[0] is player and not self.turn[1].done():
                self.turn[1].set_result(words)
            else:
                self.log(f"{' '.join(words)} out of turn")
        elif verb == "canbuy":
            view.gr(f"info buyin minbuyin={self.config.min_buyin} maxbuyin={self.config.max_buyin}")
        elif verb == "buyin":
            self.buyin(view, player, args)
        elif verb == "leave":
            session.views.pop(view.slot, None)
            self.leave(view)
        elif verb == "wait":
            if player is None and session not in self.waiting:
                self.waiting.append(session)
                self.grb(f"waiting {len(self.waiting)}")
            view.gr(f"ok waiting {len(self.waiting)}")
            self.offer_seats()
        elif verb == "out" and args and player is not None:
            out = args[0] == "1"
            if out != player.out:
                player.out = out
                self.grb(f"out {player.seat} {int(out)}")
                self.wake.set()
        elif verb == "wait_BB" and args:
            session.wait_bb = args[0] == "1"
            if player is not None and player.fresh:
                player.wait_bb = session.wait_bb
                self.wake.set()
        elif verb == "muck" and args:
            session.muck = args[0] == "1"
            if player is not None:
                player.muck = session.muck
        else:
            self.log(f"not served: {' '.join(words)}")

    def refuse(self, view, code, text):
        view.gr(f"ERR {code} {text}")

    def buyin(self, view, player, args):
        c = self.config
        session = view.session
        try:
            amount, seat = int(float(args[0])), int(args[1])
        except (IndexError, ValueError):
            return self.refuse(view, BUYIN_RANGE, BELOW_MINIMUM)
        if not session.name or session.name.upper() == "GUEST":
            return self.refuse(view, NO_PERMISSION, "log in first")
        if player is not None:  # a rebuy
            if amount <= 0:
                return self.refuse(view, BUYIN_RANGE, BELOW_MINIMUM)
            if player.stack + player.pending + amount > c.max_buyin:
                return self.refuse(view, BUYIN_RANGE, ABOVE_MAXIMUM)
            if amount > session.balance(c.currency):
                return self.refuse(view, NO_FUNDS, "insufficient funds")
            session.move(c.currency, -amount)
            view.gr("ok buyin")
            session.push_balance()
            if self.hand is not None and player in self.hand.players:
                player.pending += amount
            else:
                player.stack += amount
                self.grb(f"deposit {player.seat} {amount}")
                self.wake.set()
            return None
        held = self.reserved.get(seat)
        if not 0 <= seat < c.max_players or self.seats[seat] is not None or \
                (held is not None and held[0] is not session):
            return self.refuse(view, SEAT_TAKEN, "seat taken")
        if amount < c.min_buyin:
            return self.refuse(view, BUYIN_RANGE, BELOW_MINIMUM)
        if amount > c.max_buyin:
            return self.refuse(view, BUYIN_RANGE, ABOVE_MAXIMUM)
        if amount > session.balance(c.currency):
            return self.refuse(view, NO_FUNDS, "insufficient funds")
        for number, (holder, handle) in list(self.reserved.items()):
            if holder is session:  # the seat offered to him, or the one he took instead
                handle.cancel()
                del self.reserved[number]
        if session in self.waiting:
            self.waiting.remove(session)
            self.grb(f"waiting {len(self.waiting)}")
        session.move(c.currency, -amount)
        player = Player(seat, session.name, amount, session.player_id, session, view)
        self.seats[seat] = player
        view.gr("ok buyin")
        self.grb(f"seat use {seat} {player.name} {player.avatar} null {player.key}")
        self.grb(f"deposit {seat} {amount}")
        session.push_balance()
        self.offer_seats()
        self.wake.set()
        return None

    def offer_seats(self):
        """Free seats go to the waiting list, first come first served."""
        for seat, occupant in enumerate(self.seats):
            if occupant is not None or seat in self.reserved:
                continue
            while self.waiting:
                session = self.waiting.pop(0)
                view = next((v for v in session.views.values() if v.table is self), None)
                if view is None or self.player_of(session) is not None:
                    continue
                self.grb(f"waiting {len(self.waiting)}")
                handle = asyncio.get_running_loop().call_later(
                    OFFER_SECONDS, self.offer_expired, seat)
                self.reserved[seat] = (session, handle)
                view.gr(f"can buyin {seat} {OFFER_SECONDS}")
                break

    def offer_expired(self, seat):
        self.reserved.pop(seat, None)
        self.offer_seats()

    # dealing -------------------------------------------------------------------------------

    def eligible(self):
        return [p for p in self.seats if p is not None and p.stack > 0 and not p.out]

    def ready(self):
        players = self.eligible()
        if len(players) < 2 or not self.views:
            return False
        if self.options.deal_when_seated:
            return any(not p.bot for p in players)
        return True

    async def run(self):
        try:
            while True:
                while not self.ready():
                    self.wake.clear()
                    await self.wake.wait()
                delay = self.options.start_delay
                self.grb(f"timer start {math.ceil(delay)}")
                await asyncio.sleep(delay)
                if not self.ready():
                    continue
                await self.play_hand()
                await self.after_hand()
        except asyncio.CancelledError:
            raise
        except Exception:
            self.dealer.warn(f"table {self.config.name} stopped:\n{traceback.format_exc()}")

    def clockwise(self, players, after):
        """The players in seat order, starting with the first seat after 'after'."""
        return sorted(players, key=lambda p: (p.seat - after - 1) % len(self.seats))

    def positions(self, players):
        """(button, small blind, big blind) of the players."""
        order = self.clockwise(players, self.button)
        button = order[0]
        rest = self.clockwise(players, button.seat)
        if len(players) == 2:
            return button, button, rest[0]
        return button, rest[0], rest[1]

    def take_part(self):
        """The players of the next hand. A newcomer who waits for the big blind is dealt in
        when the big blind reaches him, at once when the table needs him to play, or once the
        blinds went round the others without reaching him (the button then moves among the
        others only, and the big blind might never come to his seat)."""
        candidates = self.eligible()
        waiting = [p for p in candidates if p.fresh and p.wait_bb]
        if waiting:
            others = [p for p in candidates if p not in waiting]
            if len(others) >= 2:
                big = self.positions(candidates)[2]
                dealt = [p for p in waiting if p is big or p.waited >= len(others)]
                for p in waiting:
                    if p not in dealt:
                        p.waited += 1
                candidates = others + dealt
        return candidates

    async def play_hand(self):
        if self.config.style == "stud":
            await self.play_stud()
        else:
            await self.play_blinds()

    def begin(self, players):
        self.hand_number += 1
        deck = rules.new_deck()
        self.rng.shuffle(deck)
        for p in players:
            p.new_hand()
            p.fresh = False
        hand = self.hand = Hand(self.hand_number, self.clockwise(players, self.button), deck)
        self.grb("start")
        self.grb(f"stage ante {self.turn_seconds}")
        return hand

    def next_card(self, hand):
        if not hand.deck:  # a draw can use up the deck: the discards are shuffled in
            hand.deck, hand.muck = hand.muck, []
            self.rng.shuffle(hand.deck)
        return hand.deck.pop()

    def deal(self, hand, p, up=False, card=None):
        """One card to the player: face up to everyone, or face down to all but its owner."""
        card = card or self.next_card(hand)
        p.cards.append(card)
        p.up.append(up)
        for view in list(self.views):
            view.grb(f"deal {p.seat} {card if up or p.session is view.session else 'xx'}")
        return card

    def new_round(self, hand, street):
        hand.street = street
        hand.bring_in = None  # (owed only by a player who had chips left to bring in)
        for p in hand.players:
            p.bet = 0
            p.acted = False
        hand.current_bet = 0
        hand.last_raise = self.bet_size(hand)
        hand.bets = 0

    async def play_blinds(self):
        """Hold'em, Omaha and draw: the blinds, the own cards, then the board or the draw."""
        c = self.config
        players = self.take_part()
        if len(players) < 2:
            return
        button, small, big = self.positions(players)
        self.button = button.seat
        hand = self.begin(players)
        turn = self.turn_seconds
        self.grb(f"dealer {self.button}")

        # Blinds: a player who does not post sits out and takes no part in the hand.
        posted_small = await self.post(hand, small, c.small_blind, 1)
        blind_order = self.clockwise(hand.players, small.seat if posted_small else button.seat)
        if len(players) == 2:
            blind_order = [big]
        big_blind = None
        for p in blind_order:
            if p in hand.players and not (posted_small and p is small):
                if await self.post(hand, p, c.big_blind, 2):
                    big_blind = p
                    break
        self.grb("end ante")
        if big_blind is None or len(hand.live) < 2:
            await self.finish(hand)
            return

        # A player who left meanwhile has folded: he gets no cards.
        dealt = hand.live
        for _ in range(c.hole_cards):
            for p in dealt:
                self.deal(hand, p)

        hand.current_bet = max(c.big_blind, max(p.bet for p in hand.players))
        hand.last_raise = c.big_blind
        hand.bets = 1
        first = self.clockwise(hand.players, big_blind.seat)[0]
        await self.betting_round(hand, first)
        if c.style == "draw":
            if len(hand.live) >= 2:
                await self.draw(hand)
                self.new_round(hand, 1)
                await self.betting_round(hand, self.clockwise(hand.players, self.button)[0])
            await self.finish(hand)
            return
        for street, count in ((1, 3), (2, 1), (3, 1)):
            if len(hand.live) < 2:
                break
            self.new_round(hand, street)
            self.grb(f"stage deal {turn}")
            for _ in range(count):
                card = hand.deck.pop()
                hand.board.append(card)
                self.grb(f"deal community {card}")
            await self.betting_round(hand, self.clockwise(hand.players, self.button)[0])
        await self.finish(hand)

    async def draw(self, hand):
        """The one draw, from the dealer's left: each player's discards are chosen by the
        dealer (the client sends none), told with the discard line, then replaced in place."""
        self.grb(f"stage discard {self.turn_seconds}")
        for p in self.clockwise(hand.live, self.button):
            self.grb(f"turn {self.turn_seconds} {p.seat}")
            if not p.bot and not p.gone:
                p.view.gr("can discard")
            await asyncio.sleep(self.options.bot_pause)
            if p.folded:
                continue  # left the table meanwhile
            numbers = draw_choice(p.cards)
            for view in list(self.views):
                own = p.session is view.session
                marks = "".join(f" {n},{p.cards[n - 1] if own else 'xx'}" for n in numbers)
                view.grb(f"discard {p.seat} {len(numbers)}{marks}")
            if numbers:  # the marked cards stand out a moment before they go
                await asyncio.sleep(self.options.bot_pause)
            if p.folded:
                continue
            for n in numbers:
                hand.muck.append(p.cards[n - 1])
                card = p.cards[n - 1] = self.next_card(hand)
                for view in list(self.views):
                    view.grb(f"deal {p.seat} {card if p.session is view.session else 'xx'}")
        self.grb("end discard")

    async def play_stud(self):
        """Seven Card Stud: antes, two down and one up, the bring-in by the lowest up card, three
        more up cards and the last one down, each round opened by the best showing hand."""
        c = self.config
        players = self.eligible()
        if len(players) < 2:
            return
        hand = self.begin(players)
        for p in list(hand.players):
            await self.post(hand, p, c.ante, 0)
        self.grb("end ante")
        for p in hand.players:
            p.bet = 0  # antes are in the pot, not bets of the round
        if len(hand.live) < 2:
            await self.finish(hand)
            return
        dealt = hand.live
        for up in (False, False, True):
            for p in dealt:
                self.deal(hand, p, up)
        # No bet is up yet: the bring-in opens, a completion is the first full bet.
        hand.bring_in = min(hand.live, key=lambda p: rules.bring_in_key(p.cards[2]))
        hand.last_raise = c.big_blind
        await self.betting_round(hand, hand.bring_in)
        for street in (1, 2, 3, 4):
            if len(hand.live) < 2:
                break
            self.new_round(hand, street)
            self.grb(f"stage deal {self.turn_seconds}")
            self.deal_street(hand, street)
            await self.betting_round(hand, self.best_showing(hand))
        await self.finish(hand)

    def deal_street(self, hand, street):
        """A card to every live player, face up up to sixth street; when the deck holds too
        few for everyone, one card in the middle that every hand shares."""
        if len(hand.deck) < len(hand.live):
            card = hand.deck.pop()
            hand.board.append(card)
            self.grb(f"deal community {card}")
            return
        for p in hand.live:
            self.deal(hand, p, up=street < 4)

    def best_showing(self, hand):
        """The live player with the best up cards; between equal ones the first from seat 0."""
        def key(p):
            shown = [card for card, up in zip(p.cards, p.up) if up]
            return rules.showing_score(shown), -p.seat
        return max(hand.live, key=key)

    async def post(self, hand, player, amount, kind):
        if not player.bot:
            answer = await self.ask(player, f"can ante {min(amount, player.stack)} kind={kind}",
                                    lambda words: words[:2] in (["ante", "1"], ["ante", "0"]))
            if answer != ["ante", "1"]:
                hand.players.remove(player)
                if not player.gone and not player.out:
                    player.out = True
                    self.grb(f"out {player.seat} 1")
                return False
        paid = player.pay(amount)
        self.grb(f"ante {player.seat} {paid} kind={kind}")
        return True

    def bet_size(self, hand):
        c = self.config
        if c.limit == "FL":
            return c.big_blind * (2 if hand.street >= c.big_street else 1)
        return c.big_blind

    def choices(self, hand, p):
        """The legal options of the player: (prompt words, {action: (min, max)})."""
        c = self.config
        if hand.bring_in is p:
            return self.bring_in_choices(p)
        owed = hand.current_bet - p.bet
        words, legal = ["fold"], {"fold": None}
        if owed <= 0:
            words.append("check")
            legal["check"] = None
        else:
            words.append(f"call={min(owed, p.stack)}")
            legal["call"] = None
        others = [q for q in hand.active if q is not p]
        if p.stack <= owed or not others:
            return words, legal
        all_in = p.bet + p.stack
        size = self.bet_size(hand)
        if hand.current_bet == 0:
            action = "bet"
            if c.limit == "FL":
                low = high = min(size, p.stack)
            else:
                low = min(c.big_blind, p.stack)
                high = p.stack if c.limit == "NL" else max(low, min(p.stack, hand.pot))
            extra = low
        else:
            if p.acted or (c.limit == "FL" and hand.bets >= 4):
                return words, legal
            action = "raise"
            if c.limit == "FL":
                # Over stud's bring-in the first raise completes the bet to the small bet.
                target = hand.current_bet + size if hand.current_bet >= size else size
                low = high = min(target, all_in)
            else:
                high = all_in if c.limit == "NL" else \
                    min(all_in, hand.current_bet + hand.pot + owed)
                low = min(hand.current_bet + hand.last_raise, high)
            # The client's pot-sized amount is extra + pot - min: a raise by the pot after calling.
            extra = hand.current_bet + owed + low
        step = size if c.limit == "FL" else (math.gcd(low, c.small_blind) or 1)
        words.append(f"{action}={low},{high},{step},{extra}")
        legal[action] = (low, high)
        return words, legal

    def bring_in_choices(self, p):
        """Stud's first player: the bring-in, or a bet of the full small bet (the completion)."""
        c = self.config
        bring_in = min(c.bring_in, p.stack)
        words, legal = [f"bringin={bring_in}"], {"bet": (bring_in, bring_in)}
        if p.stack > bring_in:
            low = min(c.big_blind, p.stack)
            high = low if c.limit == "FL" else p.stack if c.limit == "NL" else \
                max(low, min(p.stack, self.hand.pot + low))
            step = c.big_blind if c.limit == "FL" else (math.gcd(low, bring_in) or 1)
            words.append(f"bet={low},{high},{step},{low}")
            legal["bet"] = (bring_in, high)
        return words, legal

    async def betting_round(self, hand, first):
        turn = self.turn_seconds
        needs = [p for p in hand.active]
        if len(hand.live) >= 2 and (len(needs) > 1 or any(p.bet < hand.current_bet for p in needs)):
            self.grb(f"stage bet {turn}")
            order = hand.players
            index = order.index(first)
            while needs and len(hand.live) >= 2:
                p = order[index % len(order)]
                index += 1
                if p not in needs:
                    continue
                needs.remove(p)
                if p.folded or p.all_in:
                    continue
                if len(hand.active) == 1 and p.bet >= hand.current_bet:
                    continue  # alone against all-ins, with nothing to call
                raised = await self.act(hand, p)
                if raised:
                    needs = [q for q in self.clockwise(hand.active, p.seat) if q is not p]
        elif hand.allin_told:
            return  # the cards run out without betting
        self.end_round(hand)

    async def act(self, hand, p):
        """One player's turn; True when the bet went up."""
        words, legal = self.choices(hand, p)
        self.grb(f"turn {self.turn_seconds} {p.seat}")
        if p.bot:
            await asyncio.sleep(self.options.bot_pause)
            action, amount = self.bot_choice(hand, p, legal)
        else:
            def valid(answer):
                return self.read_answer(answer, legal) is not None

            answer = await self.ask(p, "can " + " ".join(words), valid)
            if answer:
                action, amount = self.read_answer(answer, legal)
            else:  # out of time: a free check is taken, else the hand is given up
                action, amount = ("check", None) if "check" in legal else ("fold", None)
        if p.gone:
            return False
        p.acted = True
        owed = hand.current_bet - p.bet
        if hand.bring_in is p:
            hand.bring_in = None
            if amount < min(self.config.big_blind, p.stack):
                # The bring-in: a bet below the small bet that a completion still raises.
                amount = min(self.config.bring_in, p.stack)
                self.grb(f"bet {p.seat} {p.pay(amount)}")
                hand.current_bet = amount
                hand.last_raise = max(1, self.config.big_blind - amount)
                return True
        if action == "fold":
            p.folded = True
            self.grb(f"fold {p.seat}")
        elif action == "check":
            self.grb(f"check {p.seat}")
        elif action == "call":
            self.grb(f"call {p.seat} {p.pay(owed)}")
        else:
            before, bet = hand.current_bet, p.bet
            p.pay(amount - p.bet)
            if action == "bet":
                self.grb(f"bet {p.seat} {amount}")
            else:
                self.grb(f"raise {p.seat} {before - bet} {amount - before} {amount}")
            if amount > before:
                hand.current_bet = amount
                if amount - before >= hand.last_raise:  # a full raise opens the betting again
                    # (completing stud's bring-in counts as the round's first full bet)
                    hand.last_raise = max(amount - before, self.bet_size(hand))
                    hand.bets += 1
                    for q in hand.players:
                        q.acted = q is p
                return True
        return False

    def read_answer(self, words, legal):
        """(action, amount) of a prompt's answer, None when it is not a legal one. Amounts
        outside the offered range are brought into it."""
        if not words:
            return None
        action = words[0]
        if action not in legal:
            return None
        if legal[action] is None:
            return action, None
        low, high = legal[action]
        try:
            amount = round(float(words[1]))
        except (IndexError, ValueError, OverflowError):
            return None
        return action, max(low, min(high, amount))

    async def ask(self, player, prompt, valid):
        """Sends the prompt to the player's window and waits for a valid answer; None when the
        time ran out or the player left."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + self.options.turn_time
        while not player.gone:
            future = loop.create_future()
            self.turn = (player, future)
            player.view.gr(prompt)
            try:
                # Not wait_for: it can swallow the task's cancel when the answer comes with it.
                await asyncio.wait({future}, timeout=max(0.0, deadline - loop.time()))
            finally:
                self.turn = None
            if not future.done():
                future.cancel()
                player.view.gr("time expired")
                return None
            answer = future.result()
            if answer is None:
                return None
            if valid(answer):
                return answer
            self.refuse(player.view, INVALID_BET, "invalid action")
        return None

    def bot_choice(self, hand, p, legal):
        """A bot's action: mostly sensible, now and then bold, decided by the table's dice."""
        rng = self.rng
        if hand.bring_in is p:  # now and then the bot completes
            low, high = legal["bet"]
            return "bet", high if rng.random() < 0.25 else low
        known = len(p.cards) + len(hand.board)
        if self.config.style == "board" and hand.board:
            strength = rules.best_hand(p.cards, hand.board, self.config.omaha)[1]
        elif self.config.style != "board" and known >= 5:
            strength = rules.best_hand(p.cards, hand.board)[1]
        else:
            values = sorted((rules.value(card) for card in p.cards), reverse=True)
            pair = len(set(values)) < len(values)
            strength = 3 if pair and values[0] >= 10 else 2 if pair or values[0] >= 13 else 1
        roll = rng.random()
        raise_action = "bet" if "bet" in legal else "raise" if "raise" in legal else None
        if raise_action and roll < 0.04 * strength:
            return raise_action, legal[raise_action][1]  # all in, or as much as allowed
        if raise_action and roll < 0.15 * strength:
            low, high = legal[raise_action]
            return raise_action, rng.choice([low, (low + high) // 2, low])
        if "check" in legal:
            return "check", None
        if roll < 0.35 + 0.2 * strength:
            return "call", None
        return "fold", None

    def end_round(self, hand):
        """The end of a betting round: hands of all-in players are told before they show,
        side pots are named."""
        # A draw is still to change the cards: nothing is told before it.
        showdown_ahead = len(hand.live) >= 2 and len(hand.active) <= 1 and \
            hand.street < self.config.last_street and self.config.style != "draw"
        if showdown_ahead and not hand.allin_told:
            hand.allin_told = True
            for p in hand.live:
                for view in list(self.views):
                    view.gr(f"state allin hand={hand.number} seat={p.seat} "
                            f"cards={''.join(p.cards)}")
        self.grb("end bet")
        pots = rules.build_pots({id(p): p.total for p in hand.players},
                                {id(p) for p in hand.live})
        sides = [amount for amount, eligible in pots[1:] if len(eligible) > 1]
        for number, amount in enumerate(sides, 1):
            self.grb(f"sidepot seat={number} chips={amount}")
        if sides:
            for view in list(self.views):
                view.gr(self.room_line())

    async def finish(self, hand):
        c = self.config
        live = hand.live
        by_id = {id(p): p for p in hand.players}
        pots = rules.build_pots({id(p): p.total for p in hand.players}, {id(p) for p in live})
        showdown = len(live) >= 2
        best = {id(p): rules.best_hand(p.cards, hand.board, c.omaha) for p in live} \
            if showdown else {}
        lows = {}
        if showdown and c.rules.hi_lo:
            lows = {id(p): rules.best_low(p.cards, hand.board, c.omaha) for p in live}
            lows = {k: v for k, v in lows.items() if v is not None}
        order = [id(p) for p in hand.players]
        results = rules.award_hi_lo(pots, {k: v[0] for k, v in best.items()},
                                    {k: v[0] for k, v in lows.items()}, order)
        self.grb(f"stage score {self.turn_seconds}")
        won, high_winners = {}, set()
        # The high shares of every pot, then the low halves: the client counts them apart.
        for share, index in (("100", 1), ("50", 2)):
            for result in results:
                for key, amount in result[index].items():
                    p = by_id[key]
                    p.stack += amount
                    won[key] = won.get(key, 0) + amount
                    if share == "100":
                        high_winners.add(key)
                    self.grb(f"distribute {share} {p.seat} {amount} {result[0]}")
        for key in order:
            if key in won:
                self.grb(f"winner {by_id[key].seat} {won[key]}")
        if sum(won.values()) != hand.pot:
            self.dealer.warn(f"{c.name} hand {hand.number}: {hand.pot} in the pot, "
                             f"{sum(won.values())} paid out")
        if showdown:
            for p in live:
                if p.muck and id(p) not in won:
                    continue
                score, kind, five = best[id(p)]
                if id(p) in won and id(p) not in high_winners:
                    five = lows[id(p)][1]  # a low half alone: the low is the hand shown
                    kind = rules.score_five(five)[1]
                board = set(hand.board)
                shown = " ".join(("C:" if card in board else "P:") + ace_one(card) for card in five)
                hole = " ".join(ace_one(card) for card in p.cards)
                self.grb(f"hand {p.seat} kind={kind} {shown} {len(p.cards)} {hole}")
        self.grb("end game")
        self.hand = None
        for p in hand.players:
            p.bet = 0
            if p.pending and not p.gone:
                p.stack += p.pending
                self.grb(f"deposit {p.seat} {p.pending}")
                p.pending = 0

    async def after_hand(self):
        rng = self.rng
        bots = [p for p in self.seats if p is not None and p.bot]
        if bots and rng.random() < 0.15:
            self.chat(rng.choice(bots).name, rng.choice(BOT_WORDS))
        for p in bots:
            # A broke bot leaves; so, now and then, does one at a full table with a queue.
            full = all(s is not None for s in self.seats)
            if p.stack == 0 or (full and self.waiting and rng.random() < 0.5):
                self.unseat(p)
        self.fill_bots()
        await asyncio.sleep(self.options.hand_pause)

    def fill_bots(self):
        bots = [p for p in self.seats if p is not None and p.bot]
        free = [i for i, s in enumerate(self.seats) if s is None and i not in self.reserved]
        if len(bots) < MIN_BOTS and free and not self.waiting:
            self.add_bot(self.rng.choice(free))


def ace_one(card):
    """Shown hands write the ace as "1"."""
    return ("1" + card[1]) if card[0] == "A" else card


def draw_choice(cards):
    """The numbers (from 1) of the cards a player throws away at the draw: a made hand of five
    stands pat; pairs and sets keep their cards; four of a suit keep the four; else the two
    highest stay."""
    kind = rules.score_five(list(cards))[1]
    if kind >= rules.STRAIGHT:
        return []
    values = [rules.value(card) for card in cards]
    if kind > rules.HIGH_CARD:
        return [n for n, v in enumerate(values, 1) if values.count(v) == 1]
    suits = [card[1] for card in cards]
    flush = next((s for s in suits if suits.count(s) == 4), None)
    if flush:
        return [n for n, s in enumerate(suits, 1) if s != flush]
    keep = sorted(range(5), key=lambda i: values[i], reverse=True)[:2]
    return [n for n in range(1, 6) if n - 1 not in keep]
