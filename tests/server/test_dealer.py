"""Tests of the dealer: its rules on their own, then hands dealt over a socket by server.py."""

import json
import pathlib
import random
import shutil
import re
import socket
import subprocess
import sys
import tempfile
import time
import types
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import dealer  # noqa: E402
import poker_rules as rules  # noqa: E402
from harness import SERVER, ScenarioServer, Wire  # noqa: E402

SCENARIOS = HERE / "scenarios"


# ---------------------------------------------------------------------------------------------
# The rules


class EvaluatorTest(unittest.TestCase):
    HANDS = [
        # hole, board, kind, the five that count
        ("As Ks", "Qs Js Ts 2c 3d", rules.ROYAL_FLUSH, "As Ks Qs Js Ts"),
        ("9h 8h", "7h 6h 5h Ah Kh", rules.STRAIGHT_FLUSH, "9h 8h 7h 6h 5h"),
        ("Ah 2h", "3h 4h 5h 9c 9d", rules.STRAIGHT_FLUSH, "5h 4h 3h 2h Ah"),
        ("7c 7d", "7h 7s Kd 2c 3c", rules.FOUR_OF_A_KIND, "7c 7d 7h 7s Kd"),
        ("Ah Ad", "As Kc Kh 9s Kd", rules.FULL_HOUSE, "Ah Ad As Kc Kh"),
        ("2c 9c", "Jc 4c 6c Ac 3d", rules.FLUSH, "Ac Jc 9c 6c 4c"),
        ("Ah 2s", "3d 4c 5h 9s Kd", rules.STRAIGHT, "5h 4c 3d 2s Ah"),
        ("Th Js", "Qd Kc Ah 2s 3d", rules.STRAIGHT, "Ah Kc Qd Js Th"),
        ("5d 5h", "5s Kd 2c 9h 3s", rules.THREE_OF_A_KIND, "5d 5h 5s Kd 9h"),
        ("Kd Qh", "Ks Qc 2c 2d 9h", rules.TWO_PAIR, "Kd Ks Qh Qc 9h"),
        ("Ac 3d", "Ah 8c 9d Jh 2s", rules.ONE_PAIR, "Ac Ah Jh 9d 8c"),
        ("2c 4d", "7h 9s Jc Qd Kh", rules.HIGH_CARD, "Kh Qd Jc 9s 7h"),
        ("Kd Qh", "Ks Qc", None, None),  # fewer than five cards: no hand
    ]

    def test_holdem_hands(self):
        for hole, board, kind, five in self.HANDS:
            with self.subTest(hole=hole, board=board):
                if kind is None:
                    self.assertIsNone(rules.best_hand(hole.split(), board.split()))
                    continue
                _, got_kind, got_five = rules.best_hand(hole.split(), board.split())
                self.assertEqual(got_kind, kind)
                self.assertEqual(got_five, five.split())

    def test_omaha_takes_two_and_three(self):
        cases = [
            # four hearts on the board make no flush with one heart in the hand
            ("Ah Kd Qc 2s", "3h 7h 9h Jh 4c", rules.HIGH_CARD),
            ("Ah Kh Qc 2s", "3h 7h 9h Jc 4c", rules.FLUSH),
            # a board straight does not count without two hole cards in it
            ("Ac Ad 2c 2d", "5h 6s 7d 8c 9h", rules.ONE_PAIR),
            ("Ac Ad Kc 2d", "As Kd Kh 9c 8c", rules.FULL_HOUSE),
        ]
        for hole, board, kind in cases:
            with self.subTest(hole=hole, board=board):
                _, got, five = rules.best_hand(hole.split(), board.split(), omaha=True)
                self.assertEqual(got, kind)
                self.assertEqual(len(set(five) & set(hole.split())), 2)

    def test_ties_and_order(self):
        def score(hole, board="2c 7d 9h Js Kc"):
            return rules.best_hand(hole.split(), board.split())[0]

        self.assertGreater(score("Ah 3d"), score("Qh 3s"))  # high card
        self.assertEqual(score("Ah 3d"), score("Ad 3h"))  # a tie splits
        self.assertGreater(score("Kh 9d", "Kc 8d 5h 3s 2c"), score("Kd 7h", "Kc 8d 5h 3s 2c"))
        # the sixth card does not count
        self.assertEqual(score("Kh 4d", "Kc Qd Jh 9s 2c"), score("Kd 6h", "Kc Qd Jh 9s 2c"))
        self.assertGreater(score("6s 8s", "Tc 9c 7d 2h 2s"), score("Ac 8h", "Tc 9c 7d 2h 2s"))
        self.assertGreater(score("2s 3s", "4s 5s 6d Kd Kc"), score("Ah 2h", "3c 4d 5c Kd Kc"))


class LowAndStudTest(unittest.TestCase):
    def test_eight_or_better_lows(self):
        cases = [
            # hole, board, omaha, the low from the top (None: no low)
            ("Ah 2d Kc Kd", "3s 4c 5h Qd Jd", True, (5, 4, 3, 2, 1)),  # the wheel is the best
            ("Ah 3d Kc Kd", "2s 6c 8h Qd Jd", True, (8, 6, 3, 2, 1)),
            # Omaha: two of the hand; a board of three small cards is not enough alone
            ("Kh Qd Kc Jd", "Ac 2c 3h 4s 5d", True, None),
            # one small hole card and a pair do not make a low
            ("Ah Ad Kc Kd", "2s 3c 9h Qd Jd", True, None),
            ("7h 8d Kc Kd", "2s 3c 4h 9d 9s", True, (8, 7, 4, 3, 2)),
            # a nine spoils; pairs on the board are passed over
            ("9h 2d Kc Kd", "3s 4c 5h 5d Jd", True, None),
            ("Ah 2d Kc Kd", "3s 3c 6h 7d 7s", True, (7, 6, 3, 2, 1)),
            # any five of seven (stud): the best five low cards
            ("Ah 2d 3c 7h 8s 4d", "6c", False, (6, 4, 3, 2, 1)),
        ]
        for hole, board, omaha, low in cases:
            with self.subTest(hole=hole, board=board):
                got = rules.best_low(hole.split(), board.split(), omaha)
                self.assertEqual(got and got[0], low)
        # the lower low wins: 7-5 beats 7-6
        self.assertLess(rules.low_five("7c 5d 4h 3s 2c".split()),
                        rules.low_five("7c 6d 4h 3s 2c".split()))

    def test_hi_lo_award(self):
        pots = [(1001, [0, 1, 2]), (400, [1, 2])]
        scores = {0: (2,), 1: (5,), 2: (3,)}
        cases = [
            # lows -> the shares of each pot: (pot, high, low)
            ({0: (8, 6, 4, 2, 1), 2: (7, 5, 3, 2, 1)},
             [(0, {1: 501}, {2: 500}), (1, {1: 200}, {2: 200})]),
            # no low: the high hand takes all
            ({}, [(0, {1: 1001}, {}), (1, {1: 400}, {})]),
            # a low of a seat not in the side pot takes half of the main pot only
            ({0: (8, 6, 4, 2, 1)}, [(0, {1: 501}, {0: 500}), (1, {1: 400}, {})]),
            # two equal lows share the low half; the odd chip from the dealer's left
            ({0: (8, 6, 4, 2, 1), 2: (8, 6, 4, 2, 1)},
             [(0, {1: 501}, {2: 250, 0: 250}), (1, {1: 200}, {2: 200})]),
        ]
        for lows, expected in cases:
            with self.subTest(lows=lows):
                got = rules.award_hi_lo(pots, scores, lows, order=[2, 0, 1])
                self.assertEqual(got, expected)
                paid = sum(sum(h.values()) + sum(l.values()) for _, h, l in got)
                self.assertEqual(paid, 1401)

    def test_stud_showing_order_and_bring_in(self):
        ordered = [  # the up cards, strongest first
            "5c 5d 5h 2s", "Kc Kd 3h 3s", "2c 2d Ah", "Ah Kd Qs Jc", "Ah Kd Qs Tc", "Ac", "Kc",
        ]
        scores = [rules.showing_score(shown.split()) for shown in ordered]
        self.assertEqual(scores, sorted(scores, reverse=True))
        self.assertEqual(len(set(scores)), len(scores))
        # four to a flush or a straight shows nothing
        self.assertEqual(rules.showing_score("9h 8h 7h 6h".split())[0], rules.HIGH_CARD)
        # the lowest card brings in, clubs before diamonds
        up = ["2d", "Ah", "2c", "3s"]
        self.assertEqual(min(up, key=rules.bring_in_key), "2c")

    def test_stud_shares_a_card_when_the_deck_runs_out(self):
        config = dealer.TableConfig("S", "XJQ", "7 Card Stud", "FL", 50, 100, 8, 2000, 10000, [])
        table = dealer.Table(types.SimpleNamespace(options=None), config, random.Random(1))
        lines = []
        table.views = [types.SimpleNamespace(grb=lines.append, session=object())]  # a watcher
        deck = rules.new_deck()
        players = [dealer.Player(seat, f"p{seat}", 1000, "0") for seat in range(8)]
        for p in players:
            for _ in range(6):
                table.deal(dealer.Hand(1, [], deck), p, up=True)
        hand = dealer.Hand(1, players, deck)
        self.assertEqual(len(deck), 4)
        lines.clear()
        table.deal_street(hand, 4)
        self.assertEqual(lines, [f"deal community {hand.board[0]}"])
        self.assertEqual([len(p.cards) for p in players], [6] * 8)
        # with a card for everyone, seventh street goes face down to each
        for p in players[:5]:
            p.folded = True
        lines.clear()
        table.deal_street(dealer.Hand(1, players, deck), 4)
        self.assertEqual(lines, [f"deal {seat} xx" for seat in range(5, 8)])

    def test_draw_choice(self):
        cases = [
            ("9c Td Jh Qs Kd", []),  # a straight stands pat
            ("Ah Ad 7c 4s 2d", [3, 4, 5]),
            ("7h 9c 7d 9s Kd", [5]),
            ("2h 9h Jh 4h Kd", [5]),  # four to a flush
            ("2h 9c Jd 4s Kd", [1, 2, 4]),  # the jack and king stay
        ]
        for cards, thrown in cases:
            with self.subTest(cards=cards):
                self.assertEqual(dealer.draw_choice(cards.split()), thrown)


class PotTest(unittest.TestCase):
    def test_pots(self):
        cases = [
            # contributions, live seats, pots
            ({0: 100, 1: 100}, {0, 1}, [(200, [0, 1])]),
            ({0: 100, 1: 300, 2: 300, 3: 50}, {0, 1, 2}, [(350, [0, 1, 2]), (400, [1, 2])]),
            # three all-ins of different sizes and a caller
            ({0: 50, 1: 200, 2: 500, 3: 500}, {0, 1, 2, 3},
             [(200, [0, 1, 2, 3]), (450, [1, 2, 3]), (600, [2, 3])]),
            # a bet that nobody could match forms a pot of its own
            ({0: 1000, 1: 300}, {0, 1}, [(600, [0, 1]), (700, [0])]),
            # everyone else folded: one pot, folded chips in it
            ({0: 20, 1: 60, 2: 10}, {1}, [(90, [1])]),
            # folded chips above every live level go to the last pot
            ({0: 400, 1: 100, 2: 100}, {1, 2}, [(600, [1, 2])]),
        ]
        for contributions, live, pots in cases:
            with self.subTest(contributions=contributions, live=live):
                got = rules.build_pots(contributions, live)
                self.assertEqual(got, pots)
                self.assertEqual(sum(a for a, _ in got), sum(contributions.values()))

    def test_award_with_split_and_odd_chips(self):
        pots = rules.build_pots({0: 101, 1: 101, 2: 101, 3: 40}, {0, 1, 2, 3})
        # seat 3 (all in) holds the best hand; 0 and 2 tie for the side pot
        scores = {3: (9,), 0: (5,), 2: (5,), 1: (2,)}
        results = rules.award(pots, scores, order=[2, 3, 0, 1])
        self.assertEqual(results, [(0, {3: 160}), (1, {2: 92, 0: 91})])
        # three-way tie of 100: the odd chip goes to the first seat from the dealer's left
        self.assertEqual(rules.split(100, [5, 1, 3]), {5: 34, 1: 33, 3: 33})
        self.assertEqual(rules.split(101, [5, 1, 3]), {5: 34, 1: 34, 3: 33})


class PromptTest(unittest.TestCase):
    """The options a player is offered: minimum raise, pot limit, fixed-limit cap, short stacks."""

    def prompt(self, limit, street, current, last_raise, bets, me, others, acted=False):
        """me and others: (stack, bet of the round); the pot is the round's bets plus 100."""
        config = dealer.TableConfig("T", "XJQ", "Texas Hold'em", limit, 5, 10, 6, 200, 1000,
                                    [])
        table = dealer.Table(types.SimpleNamespace(options=None), config, random.Random(1))
        players = [dealer.Player(seat, f"p{seat}", stack, "0")
                   for seat, (stack, _) in enumerate([me] + others)]
        for p, (stack, bet) in zip(players, [me] + others):
            p.bet = p.total = bet
            p.all_in = stack == 0
        players[1].total += 100
        hand = dealer.Hand(1, players, [])
        hand.street, hand.current_bet = street, current
        hand.last_raise, hand.bets = last_raise, bets
        players[0].acted = acted
        return " ".join(table.choices(hand, players[0])[0])

    def test_options(self):
        cases = [
            # limit, street, current bet, last raise, bets, me, others -> prompt
            (("NL", 0, 10, 10, 1, (1000, 0), [(500, 10)]), "fold call=10 raise=20,1000,5,40"),
            (("NL", 0, 10, 10, 1, (1000, 10), [(500, 10)]), "fold check raise=20,1010,5,30"),
            # after a raise to 30 the next raise is to 50 at least
            (("NL", 0, 30, 20, 2, (1000, 0), [(500, 30)]), "fold call=30 raise=50,1000,5,110"),
            (("NL", 1, 0, 10, 0, (1000, 0), [(500, 0)]), "fold check bet=10,1000,5,10"),
            # pot limit: a bet up to the pot, a raise up to the pot after calling
            (("PL", 1, 0, 10, 0, (1000, 0), [(500, 0)]), "fold check bet=10,100,5,10"),
            (("PL", 0, 10, 10, 1, (1000, 0), [(500, 10)]), "fold call=10 raise=20,130,5,40"),
            # fixed limit: one size, the big bet from the turn, four bets at most
            (("FL", 0, 10, 10, 1, (1000, 0), [(500, 10)]), "fold call=10 raise=20,20,10,40"),
            (("FL", 2, 0, 20, 0, (1000, 0), [(500, 0)]), "fold check bet=20,20,20,20"),
            (("FL", 2, 80, 20, 4, (1000, 60), [(500, 80)]), "fold call=20"),
            # short stacks: all in for less, or a raise that is all the player has
            (("NL", 0, 300, 290, 2, (200, 0), [(500, 300)]), "fold call=200"),
            (("NL", 0, 30, 20, 2, (40, 0), [(500, 30)]), "fold call=30 raise=40,40,5,100"),
            # an all-in raise short of a full one (30 to 45) does not reopen the betting for me
            (("NL", 0, 45, 20, 2, (1000, 30), [(500, 45)], True), "fold call=15"),
            (("NL", 0, 45, 20, 2, (1000, 30), [(500, 45)], False),
             "fold call=15 raise=65,1030,5,125"),
            # nobody left who could answer a raise
            (("NL", 1, 100, 100, 1, (1000, 0), [(0, 100)]), "fold call=100"),
        ]
        for args, prompt in cases:
            with self.subTest(args=args):
                self.assertEqual(self.prompt(*args), prompt)


# ---------------------------------------------------------------------------------------------
# Over the wire

CARD = r"[2-9TJQKA][cdhs]"
SHOWN = r"[2-9TJQK1][cdhs]"
# Every line the dealer sends, by kind.
LINE_FORMATS = {
    "ok join": r"GR \d poker ok join",
    "state rules": r"GR \d poker state rules max_player=\d+ hi_lo=[01] watching=\d+ "
                   r"pot_limit=[01] no_restrict=[01] has_blind=[01] community_cards=[05] "
                   r"player_cards=[2457]",
    "state room": r'GR \d poker state room ruleset="[^"=]+" room=\S+ currency=[A-Z]{3} '
                  r"minbuyin=\d+ maxbuyin=\d+ dealer=-?\d pot=\d+ active_pot=\d+ players=\d+ "
                  r"rake=0 timer=\d+",
    "state player": r"GR \d poker state player seat=\d name=\S+ balance=\d+ out=[01] bet=\d+ "
                    r"folded=[01] allin=[01] country=- avatar=(no_avatar|bot\d\.png) level=0 key=\S+ rank=null",
    "state cards": rf"GR \d poker state cards (seat=\d|community) cards=(0|({CARD}|xx)+)",
    "state allin": rf"GR \d poker state allin hand=\d+ seat=\d cards=({CARD})+",
    "state end": r"GR \d poker state end",
    "can ante": r"GR \d poker can ante \d+ kind=[012]",
    "can": r"GR \d poker can (fold (check|call=\d+)( (bet|raise)=\d+,\d+,\d+,\d+)?"
           r"|bringin=\d+( bet=\d+,\d+,\d+,\d+)?)",
    "can discard": r"GR \d poker can discard",
    "can buyin": r"GR \d poker can buyin \d \d+",
    "info buyin": r"GR \d poker info buyin minbuyin=\d+ maxbuyin=\d+",
    "ok buyin": r"GR \d poker ok buyin",
    "ok waiting": r"GR \d poker ok waiting \d+",
    "refusal": r"GR \d poker ERR E\d{4} .+",
    "time expired": r"GR \d poker time expired",
    "timer start": r"GRB \d poker timer start \d+",
    "start": r"GRB \d poker start",
    "stage": r"GRB \d poker stage (ante|bet|deal|score|discard) \d+",
    "dealer": r"GRB \d poker dealer \d",
    "blind": r"GRB \d poker ante \d \d+ kind=[012]",
    "end": r"GRB \d poker end (ante|bet|game|discard)",
    "deal": rf"GRB \d poker deal (\d|community) ({CARD}|xx)",
    "discard": rf"GRB \d poker discard \d [0-5]( [1-5],({CARD}|xx))*",
    "turn": r"GRB \d poker turn \d+ \d",
    "bet or call": r"GRB \d poker (bet|call) \d \d+",
    "raise": r"GRB \d poker raise \d \d+ \d+ \d+",
    "check or fold": r"GRB \d poker (check|fold) \d",
    "sidepot": r"GRB \d poker sidepot seat=\d+ chips=\d+",
    "distribute": r"GRB \d poker distribute (100|50) \d \d+ \d+",
    "winner": r"GRB \d poker winner \d \d+",
    "hand": rf"GRB \d poker hand \d kind=([1-9]|10)( [CP]:{SHOWN}){{5}} [24567]( {SHOWN}){{2,7}}",
    "seat use": r"GRB \d poker seat use \d \S+ (no_avatar|bot\d\.png) null \S+",
    "deposit": r"GRB \d poker deposit \d \d+",
    "join": r"GRB \d poker join \S+ -1 no_avatar null \S+",
    "leave": r"GRB \d poker leave player \d",
    "remove": r"GRB \d poker remove -1",
    "out": r"GRB \d poker out \d [01]",
    "waiting": r"GRB \d poker waiting \d+",
    "chat": r"CHAT \d \S+: .+",
    "profile": r"USERPROFILEDATA \d \d+ \d+ \d+ \d+ \d+",
    "balance": r"BALANCE( [A-Z]{3}=-?\d+)+",
    "not available": r"GR \d CHNOTAVAIL",
    "info": r"GR \d poker info \S+ (players (\S+,\d+,1,)*|rules( \w+=\d+)+|waiting \d+ \S+)",
    "accepted": r"ACCEPTED \S+ \d+",  # the scenario's
}
FORMATS = [(kind, re.compile(pattern)) for kind, pattern in LINE_FORMATS.items()]


def kind_of(line):
    return next((kind for kind, pattern in FORMATS if pattern.fullmatch(line)), None)


TABLES = """\
CHANNEL POKER|XJQ|Nolimit|0.05/0.10 NL|Texas Hold'em|3|3|0|0|all
GR 0 poker info Nolimit rules min_player=2 max_player=6 min_buyin=200 max_buyin=1000 watching=0
GR 0 poker info Nolimit players Ada,900,1,Bo,300,1,Cy,1000,1,
CHANNEL POKER|XJQ|Fixed|0.10/0.20 FL|Texas Hold'em|4|4|0|0|all
CHANNEL POKER|FUN|Omaha|0.25/0.50 PL|Omaha|3|3|0|0|all
GR 0 poker info Omaha players Ada,1000,1,Bo,1200,1,Cy,5000,1,
CHANNEL POKER|XJQ|Duel|1/2 NL|Texas Hold'em|2|0|0|0|all
GR 0 poker info Duel players Pia,4000,1,Per,4000,1,
CHANNEL POKER|XJQ|Triple|1/2 FL|Triple Draw|2|4|0|0|all
CHANNEL POKER|FUN|Hilo|0.10/0.20 PL|Omaha Hi/Lo|3|3|0|0|all
GR 0 poker info Hilo players Ada,1000,1,Bo,2000,1,Cy,600,1,
CHANNEL POKER|XJQ|Studio|1/2 FL|7 Card Stud|5|3|0|0|all
GR 0 poker info Studio players Ada,4000,1,Bo,2000,1,Cy,6000,1,Di,800,1,Ed,3000,1,
CHANNEL POKER|XJQ|Drawn|0.05/0.10 NL|5 Card Draw|3|3|0|0|all
GR 0 poker info Drawn players Ada,900,1,Bo,300,1,Cy,1000,1,
"""

GAME = """\
on LOGIN (?P<user>\\S+) .*
reply ACCEPTED ${user} 4711
stay-open
"""


class Seat:
    def __init__(self, name):
        self.name = name
        self.stack = 0
        self.bet = 0


class Table:
    """What the lines of one slot say about its table; raises at any line that breaks the
    rules or the chip count, and answers its prompts with a seeded player's choices.
    style: "board", "stud" or "draw"; omaha and hi_lo as the game plays."""

    def __init__(self, wire, slot, me, omaha=False, seed=0, style="board", hi_lo=False):
        self.wire, self.slot, self.me, self.omaha = wire, str(slot), me, omaha
        self.style, self.hi_lo = style, hi_lo
        self.rng = random.Random(seed)
        self.seats = {}
        self.my_seat = None
        self.paid = self.hands = 0
        self.current = 0
        self.board, self.cards = [], {}
        self.won = 0
        self.shown = 0
        self.side_pots = 0
        self.lines = []
        self.allin = {}
        self.allins = 0
        self.rebuy = 0  # chips to buy when broke
        self.blind = 0
        self.in_hand = False
        self.replacing = {}  # seat -> card numbers the draw still replaces
        self.round_opened = True  # the round's first turn was checked
        self.bring_in = None
        self.counts = {}  # what the hands had: low halves, discards, stud's shared card...
        self.high, self.low, self.hole = set(), set(), {}

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def feed(self, line):
        w = line.split(" ")
        if w[1] != self.slot:
            return
        if kind_of(line) not in ("join", "remove"):  # a second window comes at any time
            self.lines.append(line)
        if w[0] == "CHAT":
            return
        if w[0] == "GR":
            if w[3:5] == ["state", "player"]:
                v = dict(x.split("=", 1) for x in w[5:])
                seat = self.seats.setdefault(int(v["seat"]), Seat(v["name"]))
                assert seat.stack == int(v["balance"]) or not self.hands, (line, seat.stack)
                seat.stack, seat.bet = int(v["balance"]), int(v["bet"])
            elif w[3] == "can" and w[4] == "ante":
                self.wire.send(f"CLIENT {self.slot} ante 1")
            elif w[3] == "can" and w[4] not in ("buyin", "discard"):
                self.answer(w[4:])
            elif w[3:5] == ["state", "allin"]:
                v = dict(x.split("=", 1) for x in w[5:])
                self.allin[int(v["seat"])] = re.findall("..", v["cards"])
            return
        key = w[3]
        if key == "seat":
            self.seats[int(w[5])] = Seat(w[6])
            if w[6] == self.me:
                self.my_seat = int(w[5])
        elif key == "deposit":
            self.seats[int(w[4])].stack += int(w[5])
        elif key in ("leave", "remove") and w[4] != "-1":
            del self.seats[int(w[5] if key == "leave" else w[4])]
        elif key == "start":
            self.paid, self.won, self.board, self.cards, self.allin = 0, 0, [], {}, {}
            self.high, self.low, self.hole, self.replacing = set(), set(), {}, {}
            for seat in self.seats.values():
                seat.bet = 0
            self.current = 0
            self.in_hand = True
        elif key == "deal":
            self.deal(w, line)
        elif key == "discard":
            seat, marks = int(w[4]), [x.split(",") for x in w[6:]]
            assert len(marks) == int(w[5]) and self.style == "draw", line
            if seat == self.my_seat:  # my own cards, as they were dealt
                assert all(self.cards[seat][int(n) - 1] == c for n, c in marks), line
            self.replacing[seat] = [int(n) for n, _ in marks]
            self.count("discards")
        elif key in ("ante", "bet", "call"):
            if key == "bet" and self.bring_in is not None:  # the bring-in or its completion
                assert int(w[4]) == self.bring_in, (line, self.bring_in)
                self.bring_in = None
                self.count("bring-ins")
            self.pay(int(w[4]), int(w[5]))
            if key == "ante" and w[6] == "kind=2":
                self.blind = max(self.blind, int(w[5]))
        elif key == "end" and w[4] == "ante":
            if self.style == "stud":  # antes are no bets of the round
                for seat in self.seats.values():
                    seat.bet = 0
                self.current = 0
            self.current = max(self.current, self.blind)  # a short big blind is called in full
        elif key == "stage" and w[4] in ("bet", "deal"):
            self.round_opened = False
        elif key == "turn":
            self.check_first_turn(int(w[5]), line)
        elif key == "raise":
            seat, call, more, total = (int(x) for x in w[4:8])
            s = self.seats[seat]
            assert s.bet + call == self.current and total == self.current + more, (line, s.bet)
            self.pay(seat, call + more)
        elif key == "fold":
            self.cards.pop(int(w[4]), None)
        elif key == "end" and w[4] == "bet":
            for seat in self.seats.values():
                seat.bet = 0
            self.current = 0
        elif key == "end" and w[4] == "discard":
            assert not any(self.replacing.values()), self.replacing
        elif key == "sidepot":
            self.side_pots += 1
        elif key == "distribute":
            assert w[4] == "100" or self.hi_lo, line
            (self.high if w[4] == "100" else self.low).add(int(w[5]))
            self.seats[int(w[5])].stack += int(w[6])
            self.won += int(w[6])
            if w[4] == "50":
                self.count("low halves")
        elif key == "hand":
            self.check_hand(w)
        elif key == "end" and w[4] == "game":
            assert self.won == self.paid, f"{self.paid} paid in, {self.won} paid out"
            self.check_low()
            self.hands += 1
            self.in_hand = False
            if self.rebuy and self.seats[self.my_seat].stack == 0:
                self.wire.send(f"CLIENT {self.slot} buyin {self.rebuy} {self.my_seat}")

    def deal(self, w, line):
        if w[4] == "community":
            self.board.append(w[5])
            if self.style == "stud":
                assert len(self.board) == 1, line  # the one card every hand shares
                self.count("shared cards")
            return
        seat = int(w[4])
        cards = self.cards.setdefault(seat, [])
        if self.replacing.get(seat):
            cards[self.replacing[seat].pop(0) - 1] = w[5]
        else:
            cards.append(w[5])
        # Stud's third to sixth cards are dealt face up; all others only to their owner.
        up = self.style == "stud" and 3 <= len(cards) <= 6 and not self.replacing.get(seat)
        assert (w[5] == "xx") == (seat != self.my_seat and not up), line

    def up_cards(self, seat):
        return self.cards.get(seat, [])[2:6] if self.style == "stud" else []

    def check_first_turn(self, seat, line):
        """Stud: the lowest up card brings in; later rounds open with the best showing hand
        (or the next one when that player has nothing left to bet)."""
        if self.round_opened or self.style != "stud":
            return
        self.round_opened = True
        live = [s for s in self.cards if self.seats[s].stack > 0]
        if len(self.cards[seat]) == 3:
            lowest = min(self.cards, key=lambda s: rules.bring_in_key(self.cards[s][2]))
            assert seat == lowest, (line, self.cards)
            self.bring_in = seat
            return
        best = max(self.cards, key=lambda s: (rules.showing_score(self.up_cards(s)), -s))
        if best in live:
            assert seat == best, (line, self.cards)

    def pay(self, seat, amount):
        s = self.seats[seat]
        s.stack -= amount
        s.bet += amount
        assert s.stack >= 0, f"seat {seat} below 0"
        self.current = max(self.current, s.bet)
        self.paid += amount

    def check_hand(self, w):
        seat, kind = int(w[4]), int(w[5].split("=")[1])
        five = [x.split(":") for x in w[6:11]]
        hole = [("A" + c[1]) if c[0] == "1" else c for c in w[12:]]
        ace = [(t, ("A" + c[1]) if c[0] == "1" else c) for t, c in five]
        cards_in_play = {"board": len(hole) + 5, "stud": 7, "draw": 5}[self.style]
        assert len(hole) == int(w[11]) and len(hole) + len(self.board) == cards_in_play, w
        assert all((c in hole) if t == "P" else (c in self.board) for t, c in ace), w
        if seat == self.my_seat:
            assert hole == self.cards[seat], (hole, self.cards[seat])
        for mine, told in zip(hole, self.cards.get(seat, [])):
            assert told in ("xx", mine), (hole, self.cards[seat])  # up cards as dealt
        if self.allin:  # the cards told before the showdown are the ones shown
            assert hole[:len(self.allin[seat])] == self.allin[seat], (hole, self.allin)
            self.allins += 1
        if self.omaha:
            assert [t for t, _ in ace].count("P") == 2, w
        self.hole[seat] = hole
        shown = [c for _, c in ace]
        if seat in self.low and seat not in self.high:  # a low half alone shows the low
            low = rules.best_low(hole, self.board, self.omaha)
            assert low and rules.low_five(shown) == low[0], (w, low)
            expected = rules.score_five(shown)[1]
        else:
            expected = rules.best_hand(hole, self.board, self.omaha)[1]
        assert kind == expected, (w, expected)
        self.shown += 1

    def check_low(self):
        """A hi/lo showdown pays a low half exactly when a shown hand has a low, and the best
        low shown is among its winners."""
        if not self.hi_lo or len(self.hole) < 2:
            return
        lows = {s: rules.best_low(h, self.board, self.omaha) for s, h in self.hole.items()}
        lows = {s: low[0] for s, low in lows.items() if low}
        assert bool(lows) == bool(self.low), (lows, self.low)
        if lows:
            best = min(lows.values())
            assert {s for s, low in lows.items() if low == best} <= self.low, (lows, self.low)

    def answer(self, options):
        """A player who mostly calls, sometimes folds or raises, now and then goes all in."""
        legal = {}
        for word in options:
            key, _, value = word.partition("=")
            legal[key] = [int(x) for x in value.split(",")] if value else []
        roll = self.rng.random()
        me = self.seats[self.my_seat]
        owed = self.current - me.bet
        if "call" in legal:
            assert legal["call"][0] == min(owed, me.stack), (options, owed)
        action = next((a for a in ("bet", "raise") if a in legal), None)
        if "bringin" in legal:  # stud's bring-in, or now and then the completion
            amount = legal["bet"][0] if action and roll < 0.3 else legal["bringin"][0]
            words = ["bet", str(amount)]
        elif action and roll < 0.08:
            words = [action, str(legal[action][1])]
        elif action and roll < 0.25:
            low, high = legal[action][:2]
            words = [action, str(self.rng.randint(low, high))]
        elif "check" in legal:
            words = ["check"]
        elif roll < 0.8:
            words = ["call"]
        else:
            words = ["fold"]
        self.wire.send(f"CLIENT {self.slot} " + " ".join(words))


class DealerServer:
    """server.py with a dealer on the scenario "game", started without a report (hundreds of
    hands make the live report slow)."""

    def __init__(self, test, game=GAME, tables=TABLES, seed="7", seated=True, extra=()):
        self.folder = tempfile.TemporaryDirectory(prefix="zentak-dealer-")
        test.addCleanup(self.folder.cleanup)
        path = pathlib.Path(self.folder.name)
        (path / "game.txt").write_text(game, encoding="utf-8")
        (path / "tables.txt").write_text(tables, encoding="utf-8")
        ready = path / "ready.json"
        self.stderr = open(path / "stderr.txt", "w+", encoding="utf-8")
        test.addCleanup(self.stderr.close)
        args = [sys.executable, str(SERVER), "--scenario", f"game=0:{path / 'game.txt'}",
                "--dealer", "game", "--tables", str(path / "tables.txt"), "--seed", seed,
                "--bot-pause", "0", "--hand-pause", "0", "--start-delay", "0",
                "--timeout", "50", "--ready-file", str(ready), *extra]
        if seated:
            args.append("--deal-when-seated")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)
        test.addCleanup(self.stop)
        test.addCleanup(self.report_errors)
        deadline = time.monotonic() + 10
        while not ready.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the server did not start: {self.errors()}")
            time.sleep(0.01)
        self.port = json.loads(ready.read_text())["ports"]["game"]

    def connect(self, test, name="bob"):
        wire = Wire(self.port, kind_of, timeout=10)
        test.addCleanup(wire.close)
        if name:
            wire.send(f"LOGIN {name} pw VZD 0")
            test.assertEqual(wire.line(), f"ACCEPTED {name} 4711")
        return wire

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read()

    def report_errors(self):
        if self.errors():
            print(f"--- the server's stderr ---\n{self.errors()}", file=sys.stderr)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def pump(wire, tables, regex, feed_last=True):
    """Feeds the lines to their tables (which answer prompts) up to the first that matches."""
    pattern = re.compile(regex)
    while True:
        line = wire.line()
        if pattern.fullmatch(line) and not feed_last:
            return line
        for table in tables:
            table.feed(line)
        if pattern.fullmatch(line):
            return line


def join(wire, slot, name, table=None):
    wire.send(f"JOIN {slot} poker {name}")
    snapshot = wire.until(rf"GR {slot} poker state end")
    for line in snapshot if table else ():
        table.feed(line)
    return snapshot


def sit(wire, table, seat, amount, tables=()):
    slot = table.slot
    wire.send(f"CLIENT {slot} wait_BB 0", f"CLIENT {slot} canbuy", "UPBAL ALL",
              f"CLIENT {slot} buyin {amount} {seat}")
    pump(wire, tables or [table], rf"GRB {slot} poker deposit {seat} {amount}")


def free_seat(table, count=6):
    return next(s for s in range(count) if s not in table.seats)


class ProtocolTest(unittest.TestCase):
    def test_join_sit_buy_in_and_play_to_the_end(self):
        server = DealerServer(self)
        wire = server.connect(self)
        wire.send("JOIN 1 poker Triple")  # a game the dealer does not deal
        self.assertEqual(wire.line(), "GR 1 CHNOTAVAIL")
        table = Table(wire, 0, "bob", seed=3)
        snapshot = join(wire, 0, "Nolimit", table)
        self.assertEqual([kind_of(line) for line in snapshot[:3]],
                         ["ok join", "state rules", "state room"])
        self.assertIn("max_player=6 hi_lo=0 watching=1 pot_limit=0 no_restrict=1", snapshot[1])
        self.assertIn('ruleset="Texas Hold\'em" room=Nolimit currency=XJQ minbuyin=200 '
                      'maxbuyin=1000 dealer=-1 pot=0', snapshot[2])
        players = [l for l in snapshot if kind_of(l) == "state player"]
        self.assertEqual([re.search(r"name=(\S+) balance=(\d+)", l).groups() for l in players],
                         [("Ada", "900"), ("Bo", "300"), ("Cy", "1000")])
        taken, free = next(iter(table.seats)), free_seat(table)

        wire.send("CLIENT 0 canbuy", "UPBAL ALL")
        self.assertEqual([wire.line(), wire.line()],
                         ["GR 0 poker info buyin minbuyin=200 maxbuyin=1000",
                          "BALANCE XJQ=125000 FUN=500000 EUR=2500 PTS=1840 BTC=15 CRD=32000"])
        refusals = [
            (f"100 {free}", "E6230 Error: Requested buyin less than the minimum"),
            (f"1001 {free}", "E6230 Error: Requested buyin greater than the maximum"),
            (f"500 {taken}", "E6022 seat taken"),
            ("500 6", "E6022 seat taken"),
        ]
        for words, answer in refusals:
            with self.subTest(buyin=words):
                wire.send(f"CLIENT 0 buyin {words}")
                self.assertEqual(wire.line(), "GR 0 poker ERR " + answer)
        sit(wire, table, free, 1000)
        self.assertEqual(wire.seen[-3:], ["GR 0 poker ok buyin",
                                          f"GRB 0 poker seat use {free} bob no_avatar null 4711",
                                          f"GRB 0 poker deposit {free} 1000"])
        # A wrong answer is refused and asked again.
        prompt = pump(wire, [table], r"GR 0 poker can fold call=\d+.*", feed_last=False)
        wire.send("CLIENT 0 check")
        self.assertEqual(wire.line(), "GR 0 poker ERR E6222 invalid action")
        self.assertEqual(wire.line(), prompt)
        table.answer(prompt.split(" ")[4:])
        while table.hands < 12:
            pump(wire, [table], r"GRB 0 poker end game")
        wire.send("CHAT 0 hello all: fine")
        pump(wire, [table], r"CHAT 0 bob: hello all: fine")

        # Leaving pays the stack back.
        wire.send("CLIENT 0 leave", "UPBAL ALL")
        balance = pump(wire, [table], r"BALANCE .*")
        self.assertIn(f"XJQ={125000 - 1000 + table.seats[free].stack} ", balance)
        self.assertEqual(server.errors(), "")

    # name, buy-in, the Table checker's arguments
    BOARD_GAMES = [("Nolimit", 200, {}), ("Fixed", 300, {}), ("Omaha", 1000, {"omaha": True})]
    OTHER_GAMES = [("Hilo", 800, {"omaha": True, "hi_lo": True}),
                   ("Studio", 4000, {"style": "stud"}), ("Drawn", 400, {"style": "draw"})]

    def test_many_seeded_hands_keep_every_chip_and_repeat(self):
        runs = [self.play_hands(seed, self.BOARD_GAMES) for seed in ("42", "42", "43")]
        self.assertEqual(runs[0], runs[1], "one seed, the same hands")
        self.assertNotEqual(runs[0], runs[2])

    def test_hi_lo_stud_and_draw_seeded(self):
        runs = [self.play_hands(seed, self.OTHER_GAMES, per_table=60) for seed in ("5", "5")]
        self.assertEqual(runs[0], runs[1], "one seed, the same hands")

    def play_hands(self, seed, games, per_table=100):
        """Three tables at once, a player of the test seated at each; halfway a second window
        on each table checks that its snapshot agrees with what the lines told."""
        server = DealerServer(self, seed=seed)
        wire = server.connect(self)
        names = [name for name, _, _ in games]
        tables = [Table(wire, slot, "bob", seed=int(seed) + slot, **kwargs)
                  for slot, (_, _, kwargs) in enumerate(games)]
        for table, name in zip(tables, names):
            join(wire, table.slot, name, table)
        for table, (_, buyin, _) in zip(tables, games):
            table.rebuy = buyin
            sit(wire, table, free_seat(table, 8), buyin, tables)
        playing = {t.slot: t for t in tables}
        snapshot = []
        while playing:
            line = wire.line()
            slot = line.split(" ")[1]
            if slot == "7":  # its other lines are the table's own
                if line.endswith("ok join") or snapshot:
                    snapshot.append(line)
                if line.endswith("state end"):
                    self.check_snapshot(snapshot, dict(zip(names, tables)))
                    snapshot = []
                    wire.send("CLIENT 7 leave")
                continue
            table = playing.get(slot)
            if table is None:
                continue  # after leaving
            table.feed(line)
            if not line.endswith("end game"):
                continue
            if table.hands == per_table:
                wire.send(f"CLIENT {slot} leave")
                del playing[slot]
            elif table.hands == per_table // 2:
                wire.send(f"JOIN 7 poker {names[int(slot)]}")
        self.assertEqual(server.errors(), "")
        self.assertGreater(sum(t.shown for t in tables), 50)
        counts = {}
        for t in tables:
            for what, n in t.counts.items():
                counts[what] = counts.get(what, 0) + n
        if any(t.style == "board" and not t.hi_lo for t in tables):
            self.assertGreater(sum(t.side_pots for t in tables), 0, "no hand had a side pot")
            self.assertGreater(sum(t.allins for t in tables), 0, "no all-in showdown")
        else:
            for what in ("low halves", "bring-ins", "discards"):
                self.assertGreater(counts.get(what, 0), 0, f"no {what}: {counts}")
        return [t.lines for t in tables]

    def check_snapshot(self, snapshot, tables):
        """A second window's snapshot: stacks, bets and the cards it may see as told."""
        name = re.search(r"room=(\S+)", snapshot[2]).group(1)
        table = tables[name]
        for line in snapshot:
            if kind_of(line) == "state player":
                v = dict(x.split("=", 1) for x in line.split(" ")[5:])
                seat = table.seats[int(v["seat"])]
                self.assertEqual((seat.stack, seat.bet), (int(v["balance"]), int(v["bet"])), line)
            elif kind_of(line) == "state cards":
                who = line.split(" ")[5]
                if not table.in_hand:
                    told = []  # between hands
                elif who == "community":
                    told = table.board
                else:
                    told = table.cards.get(int(who.split("=")[1]), [])
                self.assertEqual(line.split("cards=")[1], "".join(told) or "0", line)


class SeatingTest(unittest.TestCase):
    def test_waiting_list_gets_the_seat_a_bot_leaves(self):
        server = DealerServer(self, game=GAME + "---\nstay-open\n", seated=False,
                              extra=["--turn-time", "5"])
        wire = server.connect(self)
        other = server.connect(self, "eve")
        table = Table(wire, 0, "bob")
        join(wire, 0, "Duel", table)
        self.assertEqual(len(table.seats), 2, "the heads-up table is full")
        join(other, 3, "Duel")
        self.assertEqual(pump(wire, [table], r"GRB 0 poker join .*"),
                         "GRB 0 poker join eve -1 no_avatar null 4711")
        wire.send("CLIENT 0 wait")
        self.assertEqual(pump(wire, [table], r"GR 0 poker ok waiting \d+"),
                         "GR 0 poker ok waiting 1")
        offer = pump(wire, [table], r"GR 0 poker can buyin \d \d+")
        seat = int(offer.split(" ")[5])
        self.assertEqual(offer, f"GR 0 poker can buyin {seat} 20")
        other.send(f"CLIENT 3 buyin 4000 {seat}")  # the seat is held for bob
        self.assertEqual(other.until(r"GR 3 poker ERR .*")[-1], "GR 3 poker ERR E6022 seat taken")
        sit(wire, table, seat, 4000)
        self.assertEqual(table.my_seat, seat)
        self.assertEqual(server.errors(), "")

    def test_info_names_the_seats_as_they_are(self):
        """INFO answers from the table's seats: its bots, then the player who sat down."""
        server = DealerServer(self)
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)

        def info():
            wire.send("INFO poker Nolimit")
            items = pump(wire, [table], r"GR 0 poker info Nolimit players .*").split(" ")[6]
            items = items.rstrip(",").split(",")
            return {items[i]: int(items[i + 1]) for i in range(0, len(items), 3)}

        self.assertEqual(info(), {"Ada": 900, "Bo": 300, "Cy": 1000})
        sit(wire, table, free_seat(table), 500)
        self.assertEqual(set(info()), {seat.name for seat in table.seats.values()})
        self.assertIn("bob", set(info()))

    def test_a_player_who_does_not_answer_checks_when_free_else_folds(self):
        server = DealerServer(self, extra=["--turn-time", "0.3"])
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)
        seat = free_seat(table)
        sit(wire, table, seat, 500)
        seen = set()
        while seen != {"check", "fold"}:
            line = wire.line()
            if not re.fullmatch(r"GR 0 poker can fold .*", line):
                table.feed(line)
                continue
            free = line.split(" ")[5] == "check"
            self.assertEqual(wire.line(), "GR 0 poker time expired")
            action = wire.line()
            self.assertEqual(action, f"GRB 0 poker {'check' if free else 'fold'} {seat}")
            table.feed(action)
            seen.add("check" if free else "fold")

    def test_a_bot_of_the_players_name_makes_room(self):
        server = DealerServer(self)
        wire = server.connect(self, "pia")  # the client would take the bot's seat for its own
        snapshot = join(wire, 0, "Duel")
        names = [re.search(r"name=(\S+)", line).group(1) for line in snapshot
                 if kind_of(line) == "state player"]
        self.assertEqual(len(names), 2, "another bot comes, so that hands are dealt")
        self.assertIn("Per", names)
        self.assertNotIn("pia", [n.lower() for n in names])

    def test_sitting_out_at_the_blind_and_back(self):
        server = DealerServer(self, seated=False, extra=["--turn-time", "5"])
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)
        seat = free_seat(table)
        sit(wire, table, seat, 500)
        pump(wire, [table], r"GR 0 poker can ante \d+ kind=[12]", feed_last=False)
        wire.send("CLIENT 0 ante 0")
        pump(wire, [table], rf"GRB 0 poker out {seat} 1")
        pump(wire, [table], r"GRB 0 poker end game")  # the others play on
        wire.send("CLIENT 0 out 0")
        pump(wire, [table], rf"GRB 0 poker out {seat} 0")
        pump(wire, [table], r"GR 0 poker can ante \d+ kind=[12]")
        self.assertEqual(server.errors(), "")

    def test_a_newcomer_waiting_for_the_big_blind_is_dealt_in(self):
        """With two others the button moves between them and the big blind never reaches the
        newcomer's seat: he is dealt in once the blinds went round."""
        tables = ("CHANNEL POKER|XJQ|Trio|1/2 NL|Texas Hold'em|2|1|0|0|all\n"
                  "GR 0 poker info Trio players Pia,4000,1,Per,4000,1,\n")
        server = DealerServer(self, tables=tables)
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Trio", table)
        seat = free_seat(table, 3)
        wire.send("CLIENT 0 wait_BB 1", "CLIENT 0 canbuy", "UPBAL ALL",
                  f"CLIENT 0 buyin 4000 {seat}")
        pump(wire, [table], rf"GRB 0 poker deposit {seat} 4000")
        hands = 0
        while True:
            line = pump(wire, [table], rf"GRB 0 poker (end game|deal {seat} \S+)")
            if "deal" in line:
                break
            hands += 1
            self.assertLess(hands, 4, "the newcomer is never dealt in")
        self.assertEqual(server.errors(), "")


class HookTest(unittest.TestCase):
    def test_the_scenario_keeps_the_lines_it_claims(self):
        game = GAME.replace("stay-open", """\
on CLIENT 0 canbuy
reply GR 0 poker info buyin minbuyin=1 maxbuyin=2
on UPBAL ALL
reply BALANCE XJQ=5000 FUN=0
stay-open""")
        server = DealerServer(self, game=game)
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)
        wire.send("CLIENT 0 canbuy", "UPBAL ALL")
        self.assertEqual([wire.line(), wire.line()],
                         ["GR 0 poker info buyin minbuyin=1 maxbuyin=2", "BALANCE XJQ=5000 FUN=0"])
        wire.send(f"CLIENT 0 buyin 1000 {free_seat(table)}", "UPBAL ALL")
        # The dealer's buy-in is taken off the scenario's balance.
        self.assertEqual(pump(wire, [table], r"BALANCE .*"), "BALANCE XJQ=4000 FUN=0")
        wire.send(f"CLIENT 0 buyin 10000 {free_seat(table)}")
        self.assertEqual(pump(wire, [table], r"GR 0 poker ERR .*"),
                         "GR 0 poker ERR E6230 Error: Requested buyin greater than the maximum")

    def test_bots_chat_on_a_clock_and_profiles_are_answered(self):
        server = DealerServer(self, seated=False, extra=("--bot-chat", "0.2"))
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)
        bots = {seat.name for seat in table.seats.values()}
        chat = pump(wire, [table], r"CHAT 0 .*")
        self.assertIn(chat.split(" ")[2][:-1], bots)
        # A bot may bust and leave before the request is read: then ask for another one.
        for _ in range(5):
            keys = {}
            for line in table.lines:
                w = line.split(" ")
                if kind_of(line) == "state player":
                    keys[w[5].split("=")[1]] = line.split("key=")[1].split(" ")[0]
                elif kind_of(line) == "seat use":
                    keys[w[5]] = w[-1]
                elif kind_of(line) == "leave":
                    keys.pop(w[5], None)
            seat, key = next(iter(keys.items()))
            wire.send(f"USERPROFILE 0 {key}", "USERPROFILE 0 nosuchkey")
            answer = pump(wire, [table], rf"USERPROFILEDATA .*|GRB 0 poker leave player {seat}")
            if answer.startswith("USERPROFILEDATA"):
                break
        n = int(key)
        current = n % 7 * 1000
        self.assertEqual(answer, f"USERPROFILEDATA 0 {key} {n % 101} {current + 1000} "
                                 f"{current + n % 1000} {current}")

    def test_bad_command_lines(self):
        for args in (["--dealer", "nosuch"], ["--tables", str(SCENARIOS / "demo_list.txt")]):
            with self.subTest(args=args):
                done = subprocess.run([sys.executable, str(SERVER), "--scenario",
                                       f"game=0:{SCENARIOS / 'demo_game.txt'}", *args],
                                      capture_output=True, text=True, timeout=10)
                self.assertEqual(done.returncode, 2, done.stderr)

    def test_demo_tables(self):
        """The demo's files as tools/run gives them: a table of each game is dealt."""
        with ScenarioServer({"game": SCENARIOS / "demo_game.txt"}, loop=True, extra_args=[
                "--dealer", "game", "--tables", str(SCENARIOS / "demo_list.txt"),
                "--tables", str(SCENARIOS / "demo_game.txt"), "--bot-pause", "0",
                "--hand-pause", "0", "--start-delay", "0"]) as server:
            wire = Wire(server.ports["game"], kind_of, timeout=10)
            self.addCleanup(wire.close)
            wire.send("PROTOCOL 4", "JOIN 0 poker Nosuchtable")
            self.assertEqual(wire.line(), "GR 0 CHNOTAVAIL")
            games = [("Amberwood", {}), ("Driftwood", {}), ("Cobblestone", {"omaha": True}),
                     ("Foxglove", {"omaha": True, "hi_lo": True}), ("Goldcrest", {"style": "stud"}),
                     ("Harborview", {"style": "draw"})]
            for slot, (name, kwargs) in enumerate(games, 1):
                with self.subTest(table=name):
                    table = Table(wire, slot, "GUEST", **kwargs)
                    join(wire, slot, name, table)
                    pump(wire, [table], rf"GRB {slot} poker end game")
                    wire.send(f"CLIENT {slot} leave")
        self.assertNotIn("dealer:", server.stderr)


class RingListTest(unittest.TestCase):
    def test_the_list_follows_the_seats_and_the_waiting_list(self):
        """A list connection sees the dealt tables as they are, before and after a buy-in (the
        hand then waits for the player, so no bot comes or goes meanwhile)."""
        lists = ("on LIST POKER .*\nreply TOTAL POKER 2\n"
                 "reply CHANNEL POKER|XJQ|Nolimit|0.05/0.10 NL|Texas Hold'em|9|9|55|9|all\n"
                 "reply CHANNEL POKER|XJQ|Elsewhere|1/2 NL|Texas Hold'em|4|2|0|0|all\n"
                 "reply #END\n"
                 "on UPDATE poker .*\nreply TOTAL POKER 0\nreply #END\nstay-open\n")
        folder = pathlib.Path(tempfile.mkdtemp(prefix="zentak-list-"))
        self.addCleanup(shutil.rmtree, folder, True)
        (folder / "list.txt").write_text(lists, encoding="utf-8")
        server = DealerServer(self, extra=["--scenario", f"list=0:{folder / 'list.txt'}",
                                     "--dealer-list", "list"])
        ports = json.loads((pathlib.Path(server.folder.name) / "ready.json").read_text())["ports"]
        sock = socket.create_connection(("127.0.0.1", ports["list"]), timeout=10)
        self.addCleanup(sock.close)
        feed = sock.makefile("rb")

        def burst(request):
            sock.sendall((request + "\n").encode())
            got = []
            while not got or got[-1] != "#END":
                got.append(feed.readline().decode("utf-8").rstrip("\n"))
            return got

        first = burst("LIST POKER 0 0")
        # The dealt table's seats are its bots, nobody waits; the other record is the scenario's.
        self.assertEqual(first[1:], [
            "CHANNEL POKER|XJQ|Nolimit|0.05/0.10 NL|Texas Hold'em|3|3|55|0|all",
            "CHANNEL POKER|XJQ|Elsewhere|1/2 NL|Texas Hold'em|4|2|0|0|all", "#END"])
        wire = server.connect(self)
        table = Table(wire, 0, "bob")
        join(wire, 0, "Nolimit", table)
        sit(wire, table, free_seat(table), 500)
        self.assertEqual(burst("UPDATE poker 1"),
                         ["TOTAL POKER 0",
                          "CHANNEL POKER|XJQ|Nolimit|0.05/0.10 NL|Texas Hold'em|4|2|55|0|all",
                          "#END"])
        self.assertEqual(burst("UPDATE poker 2"), ["TOTAL POKER 0", "#END"])  # nothing changed


if __name__ == "__main__":
    unittest.main()
