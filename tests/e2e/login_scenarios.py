"""Scenarios shared by the login and dispatch end-to-end tests.

The balancer names the game server and then the list server; moving the list connection
to the list server leaves the game connection up, so the game server sees one session: the
connect report's lines, then the test's own blocks."""

from __future__ import annotations

import pathlib

BALANCER = """\
expect LOBBY4
send C:${host}:${game.port}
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

def game(*blocks):
    """One block per connection of the game server, in order."""
    return GAME_HEADER + "\n---\n".join(blocks)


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
