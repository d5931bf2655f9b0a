"""The hostile side of the test server: floods, time marks and listeners that misbehave.

Scenario steps (one connection each, like the other steps):

    flood COUNT RATE TEXT        send TEXT COUNT times, at RATE lines per second (0: as fast
                                 as the client takes them); ${i} is the line's number from 0,
                                 ${i%N} that number modulo N, ${pad:N} N "x" characters; a
                                 "\\n" in TEXT cuts it into lines sent together (a hand's
                                 lines); the step ends when all are sent
    flood-start COUNT RATE TEXT  the same in the background: the next steps run meanwhile; the
                                 report's "floods" notes when each began and ended
    mark NAME                    notes the time (seconds, monotonic) under NAME in the report
    seated SLOT USER             opens table window SLOT with USER seated at seat 2 among two
                                 bots (seats 0 and 4): the join reply and the table's snapshot

Listeners (`--hostile NAME=PORT:KIND`): `close` accepts every connection and closes it at
once; `silent` accepts, reads and never answers. The report counts their connections under
"hostile" with the marks.
"""

from __future__ import annotations

import asyncio
import re
import time

STEPS = ("flood", "flood-start", "mark", "seated")
KINDS = ("close", "silent")
CHUNK = 256  # lines per write

PAD_RE = re.compile(r"\$\{pad:(\d+)\}")
# ${i} or ${i%N}: the line's number, or that number modulo N.
NUMBER_RE = re.compile(r"\$\{i(?:%(\d+))?\}")


def seated_table(slot, user):
    """The lines that open a ring table's window with user seated at seat 2."""
    head = f"GR {slot} poker "
    lines = [head + "ok join",
             head + "state rules max_player=6 hi_lo=0 watching=1 pot_limit=0 no_restrict=1 "
                    "has_blind=1 community_cards=5 player_cards=2",
             head + "state room ruleset=\"Texas Hold'em\" room=Floodgate currency=XJQ "
                    "minbuyin=200 maxbuyin=100000 dealer=0 pot=0 active_pot=0 players=3 rake=0 "
                    "timer=20"]
    for seat, name in ((0, "Ada"), (2, user), (4, "Bo")):
        lines.append(head + f"state player seat={seat} name={name} balance=90000000 out=0 "
                            "bet=0 folded=0 allin=0 country=- avatar=no_avatar level=0 "
                            f"key={7000 + seat} rank=null")
    lines.append(head + "state end")
    return lines


class Hostile:
    def __init__(self, changed=lambda: None):
        self.marks = {}
        self.listeners = {}
        self.floods = []
        self.changed = changed

    def check_step(self, word, rest):
        """An error text for a malformed step, else None."""
        if word == "mark":
            return None if rest.strip() else "'mark' wants a name"
        if word == "seated":
            parts = rest.split()
            ok = len(parts) == 2 and parts[0].isdigit()
            return None if ok else "'seated' wants SLOT USER"
        parts = rest.split(" ", 2)
        if len(parts) < 3 or not parts[0].isdigit() or not re.fullmatch(r"\d+(\.\d+)?", parts[1]):
            return f"'{word}' wants COUNT RATE TEXT"
        return None

    async def play(self, scenario, conn, step, substitute):
        if step.kind == "seated":
            slot, user = substitute(step.text).split()
            conn.writer.write("".join(line + "\n" for line in seated_table(slot, user)).encode())
            await conn.writer.drain()
            conn.sent.append(f"<seated table {slot}>")
            return
        if step.kind == "mark":
            self.marks[step.text.strip()] = time.monotonic()
            self.changed()
            return
        count, rate, text = step.text.split(" ", 2)
        text = PAD_RE.sub(lambda m: "x" * int(m.group(1)), text)
        # The numbers are filled in per line, everything else once.
        pieces = NUMBER_RE.split(text)
        for k in range(0, len(pieces), 2):
            pieces[k] = substitute(pieces[k])
        for k in range(1, len(pieces), 2):
            pieces[k] = 0 if pieces[k] is None else max(1, int(pieces[k]))
        entry = {"scenario": scenario.name, "count": int(count), "sent": 0,
                 "start": time.monotonic(), "end": None}
        self.floods.append(entry)
        flood = self.flood(conn, int(count), float(rate), pieces, entry)
        if step.kind == "flood":
            await flood
        else:
            task = asyncio.ensure_future(flood)
            scenario.tasks.add(task)
            task.add_done_callback(scenario.tasks.discard)

    async def flood(self, conn, count, rate, pieces, entry):
        literal = len(pieces) == 1

        def line(k):
            out = [pieces[0]]
            for j in range(1, len(pieces), 2):
                m = pieces[j]
                out.append(str(k % m if m else k))
                out.append(pieces[j + 1])
            return "".join(out)

        start = time.monotonic()
        sent = 0
        try:
            while sent < count:
                n = min(CHUNK, count - sent)
                if literal:
                    block = (pieces[0] + "\n") * n
                else:
                    block = "".join(line(k) + "\n" for k in range(sent, sent + n))
                block = block.replace("\\n", "\n")
                conn.writer.write(block.encode("utf-8"))
                await conn.writer.drain()
                sent += n
                entry["sent"] = sent
                ahead = sent / rate - (time.monotonic() - start) if rate > 0 else 0
                # A drain that does not wait does not yield: the scenario's other steps (a
                # PING meanwhile) get their turn at every block.
                await asyncio.sleep(max(0.0, ahead))
        except (ConnectionError, OSError):
            pass  # the client cut the connection: the flood ends with it
        conn.sent.append(f"<flood of {sent} lines>")
        entry["end"] = time.monotonic()
        self.changed()

    # listeners ---------------------------------------------------------------------------

    async def listen(self, host, name, port, kind):
        entry = {"kind": kind, "connections": 0, "port": None}
        self.listeners[name] = entry

        async def on_connect(reader, writer):
            entry["connections"] += 1
            self.changed()
            try:
                if kind == "silent":
                    while await reader.read(65536):
                        pass
            except (ConnectionError, OSError):
                pass
            finally:
                writer.close()

        server = await asyncio.start_server(on_connect, host, port)
        entry["port"] = server.sockets[0].getsockname()[1]
        return server

    def report(self):
        return {"marks": self.marks, "listeners": self.listeners, "floods": self.floods}
