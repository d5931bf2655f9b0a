"""The dealer's rules: cards, the hand evaluator, the eight-or-better low, stud's showing
hands, pots and their split.

Cards are two-character codes, rank then suit ("As", "Td", "7c"). Hand kinds are the table's
numbers 1 (high card) to 10 (royal flush).
"""

from __future__ import annotations

import itertools

RANKS = "23456789TJQKA"
SUITS = "cdhs"

HIGH_CARD, ONE_PAIR, TWO_PAIR, THREE_OF_A_KIND, STRAIGHT, FLUSH, FULL_HOUSE, \
    FOUR_OF_A_KIND, STRAIGHT_FLUSH, ROYAL_FLUSH = range(1, 11)


def new_deck():
    return [r + s for s in SUITS for r in RANKS]


def value(card):
    return RANKS.index(card[0]) + 2


def score_five(cards):
    """(kind, tie-break values, the five cards in the order they count) of exactly five cards.
    Scores compare as tuples: a higher (kind, values) wins."""
    values = sorted((value(c) for c in cards), reverse=True)
    counts = {v: values.count(v) for v in values}
    # Values by how often they occur, then by height: the order in which they break ties.
    order = sorted(counts, key=lambda v: (counts[v], v), reverse=True)
    flush = len({c[1] for c in cards}) == 1
    straight_high = 0
    if len(counts) == 5:
        if values[0] - values[4] == 4:
            straight_high = values[0]
        elif values == [14, 5, 4, 3, 2]:
            straight_high = 5  # the wheel: the ace counts low
    shape = sorted(counts.values(), reverse=True)
    if straight_high and flush:
        kind = ROYAL_FLUSH if straight_high == 14 else STRAIGHT_FLUSH
        ties = (straight_high,)
    elif shape[0] == 4:
        kind, ties = FOUR_OF_A_KIND, tuple(order)
    elif shape == [3, 2]:
        kind, ties = FULL_HOUSE, tuple(order)
    elif flush:
        kind, ties = FLUSH, tuple(values)
    elif straight_high:
        kind, ties = STRAIGHT, (straight_high,)
    elif shape[0] == 3:
        kind, ties = THREE_OF_A_KIND, tuple(order)
    elif shape == [2, 2, 1]:
        kind, ties = TWO_PAIR, tuple(order)
    elif shape[0] == 2:
        kind, ties = ONE_PAIR, tuple(order)
    else:
        kind, ties = HIGH_CARD, tuple(values)

    def rank_of(card):
        v = value(card)
        if straight_high == 5 and v == 14:
            v = 1
        return (counts[value(card)] if not straight_high else 1, v)

    shown = sorted(cards, key=rank_of, reverse=True)
    # A royal flush compares like the straight flush it is.
    return (min(kind, STRAIGHT_FLUSH), ties), kind, shown


def best_hand(hole, board, omaha=False):
    """The best five of the player's cards: (score, kind, five cards). Hold'em takes any five of
    hole and board; Omaha exactly two hole cards and three board cards."""
    if omaha:
        candidates = (h + b for h in itertools.combinations(hole, 2)
                      for b in itertools.combinations(board, 3))
    else:
        candidates = itertools.combinations(list(hole) + list(board), 5)
    best = None
    for five in candidates:
        scored = score_five(list(five))
        if best is None or scored[0] > best[0]:
            best = scored
    return best


def build_pots(contributions, live):
    """Pots of a hand: [(amount, eligible seats)], the main pot first.

    contributions: seat -> chips put in during the hand (folded seats included);
    live: the seats that have not folded. Every all-in level of a live seat closes a pot; what
    a seat put in above everyone else's reach forms a last pot that only it can win."""
    levels = sorted({contributions[s] for s in live})
    pots = []
    previous = 0
    for level in levels:
        amount = sum(min(c, level) - min(c, previous) for c in contributions.values())
        eligible = sorted(s for s in live if contributions[s] >= level)
        if amount:
            pots.append([amount, eligible])
        previous = level
    # Money of folded seats above the highest live level belongs to the last pot.
    dead = sum(max(0, c - previous) for c in contributions.values())
    if dead:
        if pots:
            pots[-1][0] += dead
        else:
            pots.append([dead, sorted(live)])
    return [(amount, eligible) for amount, eligible in pots]


def split(amount, winners):
    """Shares of a pot among its winners, given in the order that takes odd chips (from the
    dealer's left): {seat: cents}."""
    share, odd = divmod(amount, len(winners))
    return {seat: share + (1 if i < odd else 0) for i, seat in enumerate(winners)}


def award(pots, scores, order):
    """Every pot split among its best eligible hands.

    scores: seat -> comparable score of every seat that shows down (a pot with one eligible
    seat needs none); order: seats from the dealer's left, for the odd chips.
    Returns [(pot id, {seat: cents})] with pot id 0 for the main pot."""
    return [(pot_id, high) for pot_id, high, _ in award_hi_lo(pots, scores, {}, order)]


# ---------------------------------------------------------------------------------------------
# Hi/Lo: the eight-or-better low


def low_value(card):
    """A card's value in a low hand: the ace counts 1."""
    return 1 if card[0] == "A" else value(card)


def low_five(cards):
    """The low of exactly five cards: their values from the highest down (lower compares
    better), or None unless they are five different ranks of eight or below. Straights and
    flushes do not spoil a low."""
    values = sorted((low_value(c) for c in cards), reverse=True)
    if len(set(values)) != 5 or values[0] > 8:
        return None
    return tuple(values)


def best_low(hole, board, omaha=False):
    """The best eight-or-better low of the player's cards: (low, five cards from the highest
    down), or None when there is none. Omaha takes exactly two hole and three board cards."""
    if omaha:
        candidates = (h + b for h in itertools.combinations(hole, 2)
                      for b in itertools.combinations(board, 3))
    else:
        candidates = itertools.combinations(list(hole) + list(board), 5)
    best = None
    for five in candidates:
        low = low_five(five)
        if low is not None and (best is None or low < best[0]):
            best = (low, sorted(five, key=low_value, reverse=True))
    return best


def award_hi_lo(pots, scores, lows, order):
    """Every pot split in a high and a low half: the high half to the best hands, the low half
    to the best qualifying lows; the odd chip of the halves goes high. Without a qualifying
    low among a pot's seats the high hands take all of it.

    lows: seat -> low (lower is better) of the seats that have one.
    Returns [(pot id, {seat: high cents}, {seat: low cents})]."""
    result = []
    position = {seat: i for i, seat in enumerate(order)}
    for pot_id, (amount, eligible) in enumerate(pots):
        if len(eligible) == 1:
            result.append((pot_id, {eligible[0]: amount}, {}))
            continue
        best = max(scores[s] for s in eligible)
        high = sorted((s for s in eligible if scores[s] == best), key=lambda s: position[s])
        qualified = [s for s in eligible if lows.get(s) is not None]
        if not qualified:
            result.append((pot_id, split(amount, high), {}))
            continue
        low_best = min(lows[s] for s in qualified)
        low = sorted((s for s in qualified if lows[s] == low_best), key=lambda s: position[s])
        low_half = amount // 2
        result.append((pot_id, split(amount - low_half, high), split(low_half, low)))
    return result


# ---------------------------------------------------------------------------------------------
# Stud: the bring-in and the order of the showing hands

SUIT_ORDER = {suit: i for i, suit in enumerate(SUITS)}  # clubs lowest, spades highest


def bring_in_key(card):
    """The lowest up card brings in; between equal ranks the lower suit."""
    return (value(card), SUIT_ORDER[card[1]])


def showing_score(cards):
    """The strength of one to four up cards: pairs, two pairs, trips and four of a kind, then the
    heights; straights and flushes do not count in an incomplete hand."""
    values = sorted((value(c) for c in cards), reverse=True)
    counts = {v: values.count(v) for v in values}
    order = sorted(counts, key=lambda v: (counts[v], v), reverse=True)
    shape = sorted(counts.values(), reverse=True)
    if shape[0] == 4:
        kind = FOUR_OF_A_KIND
    elif shape[0] == 3:
        kind = THREE_OF_A_KIND
    elif shape[:2] == [2, 2]:
        kind = TWO_PAIR
    elif shape[0] == 2:
        kind = ONE_PAIR
    else:
        kind = HIGH_CARD
    return (kind, tuple(order))
