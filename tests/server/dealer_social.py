"""The dealer's social side: bots that chat on a clock (--bot-chat) and the answer to a
client's profile request ("USERPROFILE slot KEY")."""

import asyncio
import random

CHAT_WORDS = ["gl all", "nice hand", "ty: well played", "gg", "unlucky", "ship it"]


def add_arguments(group):
    group.add_argument("--bot-chat", type=float, default=0.0, metavar="S",
                       help="a bot of every dealing table chats every S seconds (0: never)")


def start_bot_chat(table):
    """Starts the chatting bots of a table once, when --bot-chat asks for them."""
    seconds = getattr(table.options, "bot_chat", 0.0) or 0.0
    if seconds <= 0 or getattr(table, "chat_task", None) is not None:
        return
    rng = random.Random(f"{table.options.seed}:{table.config.name}:chat")

    async def chatter():
        while True:
            await asyncio.sleep(seconds)
            bots = [p for p in table.seats if p is not None and p.bot]
            if bots and table.views:
                table.chat(rng.choice(bots).name, rng.choice(CHAT_WORDS))

    table.chat_task = asyncio.get_running_loop().create_task(chatter())
    table.dealer.scenario.tasks.add(table.chat_task)


def user_profile(session, words):
    """USERPROFILEDATA for a player seated at the table of the slot; the numbers follow from
    the key, so a test knows them: stars key % 101, levels 1000 apart, points between."""
    if len(words) < 3:
        return
    view = session.views.get(words[1])
    if view is None:
        return
    key = words[2]
    player = next((p for p in view.table.seats if p is not None and p.key == key), None)
    if player is None or not key.isdigit():
        return
    n = int(key)
    current = (n % 7) * 1000
    session.push(f"USERPROFILEDATA {words[1]} {key} {n % 101} {current + 1000} "
                 f"{current + n % 1000} {current}")
