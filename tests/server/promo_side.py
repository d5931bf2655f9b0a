"""The operator's site for the promotions: the refer-a-friend request and the demo's pictures.

A POST of the form "user_id", "action" ("refer_a_friend"), "secure_code" and "data" to
"/actionsc/action-req.php" answers one member per friend of the data's JSON object, keyed as
the request keys it: {"Sent1": {"Result": "ok", "Info": "..."}, ...}. An address whose local
part starts with "fail" is refused ("Result": "error"), and so is one already invited during the
run. A wrong secure code answers 403, data that is no JSON object 400.

write_demo_pictures(folder) paints the pictures the demo's promotion lines name.
"""

from __future__ import annotations

import json
import os

import web_side

PATH = "/actionsc/action-req.php"
# The test run's secure code; the client has it in its settings, never in its code.
SECURE_CODE = "Dm7kQ2pX"

invited = set()  # addresses invited during the run


def _reply(status, members):
    return status, "application/json", json.dumps(members, separators=(",", ":")).encode()


def refer_answer(form):
    if form.get("secure_code") != SECURE_CODE:
        return 403, web_side.TEXT, b"Wrong secure code\n"
    if form.get("action") != "refer_a_friend" or not form.get("user_id"):
        return 400, web_side.TEXT, b"Unknown action\n"
    try:
        data = json.loads(form.get("data", ""))
    except ValueError:
        data = None
    if not isinstance(data, dict):
        return 400, web_side.TEXT, b"No friends given\n"
    answers = {}
    for key, entry in data.items():
        address = str(entry.get("Address", "")) if isinstance(entry, dict) else ""
        if not address or address.lower().startswith("fail"):
            answers[key] = {"Result": "error", "Info": "The mail server refused the address"}
        elif address.lower() in invited:
            answers[key] = {"Result": "error", "Info": "This friend was invited already"}
        else:
            invited.add(address.lower())
            answers[key] = {"Result": "ok", "Info": "Invitation sent"}
    return _reply(200, answers)


def answer(method, path, form):
    """(status, content type, body) for a promotion page; None for any other request."""
    if path == PATH and method == "POST":
        return refer_answer(form)
    return None


# ---------------------------------------------------------------------------------------------
# Demo pictures


def _promotion(width, height):
    def pixel(x, y):
        band = (x // 24 + y // 24) % 2
        if height // 5 <= y < height - height // 5 and width // 10 <= x < width - width // 10:
            return (246, 196, 60, 255) if band else (236, 176, 40, 255)
        return (32, 92, 48, 255) if band else (26, 78, 40, 255)
    return web_side.png(width, height, pixel)


def _logo(width, height):
    def pixel(x, y):
        inside = ((x - width / 2) / (width / 2)) ** 2 + ((y - height / 2) / (height / 2)) ** 2 <= 1
        return (250, 250, 250, 255) if inside else (0, 0, 0, 0)
    return web_side.png(width, height, pixel)


DEMO_PICTURES = {
    "images/promotions/refer_friends.png": lambda: _promotion(321, 194),
    "images/promotions/weekend_freeroll.png": lambda: _promotion(300, 180),
    "images/promotions/zentak_logo.png": lambda: _logo(90, 60),
    "images/promotions/banner_refer.png": lambda: _promotion(600, 70),
}


def write_demo_pictures(folder):
    for relative, paint in DEMO_PICTURES.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if not os.path.isfile(path):
            with open(path, "wb") as f:
                f.write(paint())
