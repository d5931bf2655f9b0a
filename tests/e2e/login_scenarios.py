"""Scenarios shared by the login and dispatch end-to-end tests.

The balancer names the game server, waits, then names the list server: moving the list
connection cycles the game connection once (its disconnect report), so the game server always
sees a first, short connection and then the session the test plays. Blocks after GAME_FIRST are
the test's own."""

from __future__ import annotations

import pathlib

BALANCER = """\
expect LOBBY4
send C:${host}:${game.port}
pause 1
send L:${host}:${list.port}
expect-close
"""

LIST = """\
ignore .*
stay-open
"""

# Lines the client sends on its own while a test plays.
GAME_HEADER = """\
ignore PING .*
ignore INFO .*
ignore GUID .*
ignore POPUPINFO
"""

GAME_FIRST = """\
expect PROTOCOL 4
expect PROMOINFO
expect-close
---
"""


def game(*blocks):
    return GAME_HEADER + GAME_FIRST + "\n---\n".join(blocks)


def lang(folder_path: pathlib.Path, key: str) -> str:
    """The text the client shows for a language key: its line in files/lang_en.txt, or the key
    itself where the file has none."""
    path = folder_path / "files" / "lang_en.txt"
    if path.exists():
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            name, sep, value = line.partition("=")
            if sep and name == key:
                return value
    return key


def read_users(folder_path: pathlib.Path):
    """files/users.dat decoded: UTF-8 with BOM, every UTF-16 unit complemented."""
    raw = (folder_path / "files" / "users.dat").read_bytes()
    assert raw.startswith(b"\xef\xbb\xbf"), raw[:8]
    text = raw[3:].decode("utf-8", "surrogatepass")
    if text.endswith("\r\n"):
        text = text[:-2]
    plain = "".join(chr(0xFFFF - ord(c)) for c in text)
    return [line for line in plain.splitlines() if line]
