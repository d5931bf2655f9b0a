"""The operator's tour pages for the test server's web stand-in: four pages under /tour/, each
with the embedded player frame the client's tour drives, and that player (a click starts it; it
advances its two time spans, "current_time_display" and "duration_display", four seconds of
video per second, so a video reaches its end).

    tour_site.answer("/tour/Grid/Grid.html", {"Grid": 0})   # a player that is never ready
"""

from __future__ import annotations

import urllib.parse

PAGES = (("TopMenu", "Top Menu", "#2e7d32"), ("SideMenu", "Side Menu", "#1565c0"),
         ("PlayerDisplay", "Player Display", "#6a1b9a"), ("Grid", "Grid", "#ef6c00"))

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title}</title>
<style>
body {{ margin: 0; background: #15191c; color: #e8eaed; font-family: sans-serif; }}
h1 {{ margin: 10px 16px 6px; font-size: 20px; font-weight: normal; }}
iframe {{ display: block; margin: 0 16px; border: 1px solid #3a4148; }}
</style></head>
<body><h1>Tour: {title}</h1>
<iframe class="tscplayer_inline" id="tscplayer" name="tscplayer" src="../player.html?topic={name}&amp;title={title_q}&amp;colour={colour_q}&amp;duration={duration}" width="752" height="440" frameborder="0" scrolling="no"></iframe>
</body></html>
"""

PLAYER = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>player</title>
<style>
body { margin: 0; background: #000; color: #fff; font-family: sans-serif; overflow: hidden; }
#screen { position: absolute; left: 0; top: 0; width: 752px; height: 400px; }
#screen .band { position: absolute; left: 0; width: 0; height: 400px; opacity: 0.85; }
#caption { position: absolute; left: 30px; top: 160px; font-size: 34px; }
#videoClickToPlay { position: absolute; left: 326px; top: 150px; width: 100px; height: 100px;
  border-radius: 50px; background: rgba(255,255,255,0.85); cursor: pointer; }
#videoClickToPlay:after { content: ""; position: absolute; left: 38px; top: 27px;
  border-left: 34px solid #222; border-top: 23px solid transparent;
  border-bottom: 23px solid transparent; }
#videoClickToPlayLink { position: absolute; left: 300px; top: 262px; color: #ddd; }
#bar { position: absolute; left: 0; top: 400px; width: 752px; height: 40px; background: #202428; }
#bar span { font-family: monospace; font-size: 15px; line-height: 40px; }
#times { position: absolute; left: 14px; }
#progress { position: absolute; left: 140px; top: 17px; width: 590px; height: 6px; background: #444; }
#progress div { width: 0; height: 6px; background: #7abc37; }
</style></head>
<body>
<div id="screen"><div class="band" id="band"></div><div id="caption"></div></div>
<div id="videoClickToPlay" title="Play"></div>
<a id="videoClickToPlayLink" href="#" onclick="play(); return false;">Click to play</a>
<div id="bar"><div id="times"><span id="current_time_display">00:00</span> / <span id="duration_display">00:00</span></div>
<div id="progress"><div id="done"></div></div></div>
<script>
var q = new URLSearchParams(location.search);
var duration = parseInt(q.get("duration") || "8", 10);
var t = 0, timer = null;
function mmss(s) { return String(Math.floor(s / 60)).padStart(2, "0") + ":" + String(s % 60).padStart(2, "0"); }
document.getElementById("caption").textContent = q.get("title") || "";
document.getElementById("band").style.background = q.get("colour") || "#2e7d32";
function show() {
  document.getElementById("current_time_display").textContent = mmss(t);
  document.getElementById("duration_display").textContent = mmss(duration);
  var part = duration > 0 ? t / duration : 0;
  document.getElementById("done").style.width = (590 * part) + "px";
  document.getElementById("band").style.width = (752 * part) + "px";
}
function play() {
  if (timer || duration <= 0) return;
  document.getElementById("videoClickToPlay").style.display = "none";
  document.getElementById("videoClickToPlayLink").style.display = "none";
  timer = setInterval(function () {
    if (t < duration) t += 1;
    show();
    if (t >= duration) { clearInterval(timer); }
  }, 250);
}
document.getElementById("videoClickToPlay").addEventListener("click", play);
// A player that is not ready yet shows no duration.
if (duration > 0) show();
</script>
</body></html>
"""


DEFAULT_DURATION = 12  # seconds of video: three seconds of the test's time


def parse_duration(text):
    """NAME=SECONDS of the --tour-duration switch."""
    name, eq, seconds = text.partition("=")
    if not eq or name not in [p[0] for p in PAGES] or not seconds.isdigit():
        raise ValueError(f"--tour-duration wants NAME=SECONDS with NAME one of "
                         f"{', '.join(p[0] for p in PAGES)}: {text!r}")
    return name, int(seconds)


def answer(path, durations=None):
    """(status, content type, body) for a tour page or the player; None for other paths.
    durations: seconds of video per page name (0 is a player that is never ready)."""
    if path == "/tour/player.html":
        return 200, "text/html; charset=utf-8", PLAYER.encode()
    for name, title, colour in PAGES:
        if path == f"/tour/{name}/{name}.html":
            duration = (durations or {}).get(name, DEFAULT_DURATION)
            body = PAGE.format(title=title, name=name, title_q=urllib.parse.quote(title),
                               colour_q=urllib.parse.quote(colour), duration=duration)
            return 200, "text/html; charset=utf-8", body.encode()
    return None
