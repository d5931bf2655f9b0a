"""The operator's web side as the client meets it: pages answered by code rather than files.

Sign-up: "/client/check_username.php?username=U&sitecode=S" and
"/client/check_screenname.php?screenname=N&sitecode=S" answer "result=Success&message=..." for a
free name, "result=Failed&message=..." for a taken one; a POST of the sign-up form to
"/client/signup.php" answers "result=SUCCESS&message=..." or "result=Failed&message=...". Names
that start with "taken" (any case) are taken, and so is every user name signed up during the
run. Upload: a multipart POST with a "file" part to "/images/tmpUpFFace/upload_file.php" stores
the file below the site's folder in "images/tmpUpFFace/upload/" and answers
"Stored in: upload/NAME".

The operator's pages that the client opens in the system's browser (PAGES: the account, the
support site, a tournament's page, the store...) answer a short page of their own; the settings
that web_settings.py writes for the demo name them.

write_demo_site(folder) paints the pictures the demo's company and equipment lines name, and
the avatars the dealer's bots wear (demo_avatar).
"""

from __future__ import annotations

import email.parser
import html
import email.policy
import os
import re
import struct
import urllib.parse
import zlib

MAX_BODY = 8 << 20
TEXT = "text/plain; charset=utf-8"
SAFE_NAME = re.compile(r"[A-Za-z0-9_.-]{1,80}\Z")

accounts = []  # user names signed up during the run

# The operator's pages: path -> title. web_settings.py points the client's page settings here.
PAGES = {
    "/account.html": "Your account",
    "/forgot-password.html": "Forgotten password",
    "/ranks.html": "Ranks",
    "/rating.html": "Star rating",
    "/player.html": "Player",
    "/avatars.html": "Avatars",
    "/credits.html": "Get credits",
    "/membership.html": "Membership",
    "/members.html": "Members",
    "/about.html": "About us",
    "/store.html": "Store",
    "/cashier.html": "Cashier",
    "/tournaments.php": "Tournaments",
    "/support": "Support",
    "/support/": "Support",
    "/support/livechat/chat.php": "Live chat",
    "/promotions/double-points.html": "Double points",
    "/promotions/refer.php": "Refer a friend",
}


def _form(body):
    return {k: v[0] for k, v in urllib.parse.parse_qs(body.decode("utf-8", "replace"),
                                                      keep_blank_values=True).items()}


def _reply(items):
    return "&".join(f"{k}={urllib.parse.quote_plus(v)}" for k, v in items).encode()


def _taken(name):
    return name.lower().startswith("taken") or name.lower() in (a.lower() for a in accounts)


def body_record(headers, body):
    """What the report keeps of a request body."""
    kind = headers.get("content-type", "")
    record = {"type": kind, "length": len(body)}
    if kind.startswith("application/x-www-form-urlencoded"):
        record["text"] = body.decode("utf-8", "replace")[:4096]
        record["form"] = _form(body)
    elif kind.startswith("multipart/form-data"):
        record["files"] = [name for name, _, _ in _parts(kind, body)]
    return record


def _parts(kind, body):
    """(field name, file name, bytes) of each part of a multipart body."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + kind.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return []
    return [(p.get_param("name", header="content-disposition") or "", p.get_filename() or "",
             p.get_payload(decode=True) or b"") for p in message.iter_parts()]


def _check(query, key, what):
    name = query.get(key, "")
    if not name:
        return _reply([("result", "Failed"), ("message", f"No {what} given")])
    if _taken(name):
        return _reply([("result", "Failed"), ("message", f"{name} is taken")])
    return _reply([("result", "Success"), ("message", f"{name} is available")])


def _signup(form):
    needed = ("Pokername", "UserName", "ScreenName", "Password", "email")
    if any(not form.get(k) for k in needed):
        return _reply([("result", "Failed"), ("message", "All fields must be filled out")])
    if _taken(form["UserName"]):
        return _reply([("result", "Failed"), ("message", "That user name is taken, sorry")])
    accounts.append(form["UserName"])
    return _reply([("result", "SUCCESS"),
                   ("message", f"Welcome {form['ScreenName']}, your account is ready")])


def _upload(site, headers, body):
    files = [(n, f, data) for n, f, data in _parts(headers.get("content-type", ""), body)
             if n == "file"]
    if not files or not SAFE_NAME.match(os.path.basename(files[0][1])):
        return 400, b"Upload failed: no picture\n"
    name = os.path.basename(files[0][1])
    folder = os.path.join(site.root, "images", "tmpUpFFace", "upload")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(files[0][2])
    return 200, f"Stored in: upload/{name}".encode()


def answer(site, method, target, headers, body):
    """(status, content type, body) for a page of the web side; None for a file request."""
    split = urllib.parse.urlsplit(target)
    query = {k: v[0] for k, v in urllib.parse.parse_qs(split.query).items()}
    path = split.path
    if path == "/client/check_username.php" and method == "GET":
        return 200, TEXT, _check(query, "username", "user name")
    if path == "/client/check_screenname.php" and method == "GET":
        return 200, TEXT, _check(query, "screenname", "screen name")
    if path == "/client/signup.php" and method == "POST":
        return 200, TEXT, _signup(_form(body))
    if path == "/images/tmpUpFFace/upload_file.php" and method == "POST":
        status, text = _upload(site, headers, body)
        return status, TEXT, text
    if path in PAGES and method in ("GET", "HEAD"):
        return 200, "text/html; charset=utf-8", _page(PAGES[path], query)
    import promo_side  # the promotions' pages; it uses this module's helpers
    return promo_side.answer(method, path, _form(body) if method == "POST" else {})


def _page(title, query):
    """A page of the operator's site; it names what the client asked for (a tournament's id,
    the user name)."""
    items = "".join(f"<li>{html.escape(k)}: {html.escape(v)}</li>" for k, v in sorted(query.items()))
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{html.escape(title)}"
            f"</title></head><body><h1>{html.escape(title)}</h1><ul>{items}</ul></body>"
            "</html>").encode()


# ---------------------------------------------------------------------------------------------
# Demo pictures


def png(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                              0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def _ellipse(width, height, box, colour):
    x0, y0, x1, y1 = box
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def pixel(x, y):
        inside = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
        return colour + (255,) if inside else (0, 0, 0, 0)
    return png(width, height, pixel)


def _badge(width, height, colour, stripe):
    def pixel(x, y):
        edge = x < 3 or y < 3 or x >= width - 3 or y >= height - 3
        return (stripe if edge or (x + y) % 17 < 3 else colour) + (255,)
    return png(width, height, pixel)


# The demo avatar: layers of the figure (drawn over the client's own base picture of 400 x 530)
# and the item pictures of the list.
DEMO_LAYERS = {
    "legs.png": ((150, 330, 250, 520), (60, 70, 90)),
    "body.png": ((130, 160, 270, 360), (150, 40, 40)),
    "head.png": ((160, 70, 240, 170), (230, 190, 150)),
    "helmet.png": ((150, 55, 250, 120), (200, 200, 60)),
}
DEMO_ITEMS = {
    "helmet_item.png": ((200, 200, 60), (120, 120, 30)),
    "shield_item.png": ((60, 120, 200), (30, 60, 120)),
    "boots_item.png": ((120, 80, 40), (60, 40, 20)),
}

# The bots' avatars: a face of its own colour on a light ground, and the stand-in for a player
# without one ("no_avatar" is fetched as no_img.png).
DEMO_AVATARS = {
    "bot1.png": (200, 40, 40),
    "bot2.png": (40, 150, 60),
    "bot3.png": (40, 80, 200),
    "bot4.png": (220, 160, 20),
    "bot5.png": (140, 50, 170),
    "bot6.png": (20, 160, 170),
}
AVATAR_SIDE = 64


def demo_avatar(name):
    """The avatar a bot of this name wears: the same one in every run."""
    names = sorted(DEMO_AVATARS)
    return names[zlib.crc32(name.encode("utf-8")) % len(names)]


def _avatar(colour):
    side = AVATAR_SIDE
    c = (side - 1) / 2

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d <= side * 0.30:  # the face
            return colour + (255,)
        if d <= side * 0.36:
            return (250, 250, 250, 255)
        return (225, 225, 215, 255)
    return png(side, side, pixel)


def write_demo_site(folder):
    pictures = {
        "images/company/falcons.png": _badge(96, 96, (40, 80, 160), (230, 230, 230)),
        "images/company/falcons_table.png": _badge(180, 96, (20, 110, 60), (240, 200, 60)),
        "images/avatars/no_img.png": _avatar((150, 150, 150)),
    }
    for name, colour in DEMO_AVATARS.items():
        pictures["images/avatars/" + name] = _avatar(colour)
    for name, (box, colour) in DEMO_LAYERS.items():
        pictures["images/soldier/" + name] = _ellipse(400, 530, box, colour)
    for name, (colour, stripe) in DEMO_ITEMS.items():
        pictures["images/equipment/" + name] = _badge(64, 64, colour, stripe)
    for relative, data in pictures.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if not os.path.isfile(path):
            with open(path, "wb") as f:
                f.write(data)
