"""The real Lobby against a hostile news banner and a flood of notifications: a page's scripts
hand nothing to the system browser (a recorder stands in for it on PATH), and 100,000
notifications leave a bounded store and memory while the keep-alive is answered."""

import os
import pathlib
import tempfile
import time
import unittest

from client import ClientFolder, ScenarioServer, wait_until
from login_scenarios import BALANCER, GAME_HEADER

LIST_QUIET = "ignore .*\nstay-open\n"

# Each scripted road to another page, one after the other; every step fetches a marker so
# the test sees how far the page got.
HOSTILE_BANNER = """<!doctype html><html><body style="margin:0">
<a id="news" href="/news.html" style="display:block;width:600px;height:70px">news</a>
<a id="popup" href="/popup.html" target="_blank">more</a>
<form id="form" action="/form.html" method="get"><input name="q" value="1"></form>
<script>
var steps = [
  function () { location = '/location.html'; },
  function () { location.assign('/assign.html'); },
  function () { document.getElementById('form').submit(); },
  function () { document.getElementById('news').click(); },
  function () { document.getElementById('popup').click(); },
];
var i = 0;
function next() {
  if (i < steps.length) {
    steps[i]();
    new Image().src = '/tried-' + i + '.png';
    i++;
    setTimeout(next, 400);
  } else {
    new Image().src = '/done.png';
  }
}
setTimeout(next, 300);
</script></body></html>
"""

# Peak resident memory of the lobby through the notification flood (the lobby alone takes
# about 100 MB; before the store was bounded the flood took it to 390 MB and rising).
PEAK_RSS_LIMIT_MB = 300
# All 100,000 notifications handled within this much of the lobby's CPU time after the last
# was sent (its own time: a loaded machine stretches the wall clock, not the work).
FLOOD_HANDLED_S = 30


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM in /proc")


def game(body):
    return GAME_HEADER + "expect PROTOCOL 4\nexpect PROMOINFO\n" + body


def cpu_seconds(pid):
    """The process's user and system CPU time so far, in seconds."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class HostilePages(unittest.TestCase):
    @unittest.skipUnless(os.environ.get("DISPLAY"), "the system browser is opened only under X")
    def test_a_banner_whose_scripts_navigate_opens_nothing(self):
        with tempfile.TemporaryDirectory(prefix="zentak-pages-") as tmp, ClientFolder() as folder:
            site = pathlib.Path(tmp, "site")
            site.mkdir()
            (site / "banner.html").write_text(HOSTILE_BANNER)
            recorder = pathlib.Path(tmp, "bin")
            recorder.mkdir()
            opened = pathlib.Path(tmp, "opened.txt")
            for name in ("xdg-open", "x-www-browser", "firefox", "sensible-browser"):
                script = recorder / name
                script.write_text(f'#!/bin/sh\necho "$@" >> "{opened}"\n')
                script.chmod(0o755)
            with ScenarioServer({"balancer": BALANCER, "list": LIST_QUIET,
                                 "game": game("stay-open\n")},
                                http={"web": str(site)}, timeout=120) as server:
                folder.point_at(server.ports["balancer"])
                # The banner's address is the site's page; the rest of it is the page's query.
                config = folder.path / "files" / "Config.Dat"
                config.write_text(config.read_text().replace(
                    "[Client]\n", "[Client]\nDomain_name=http://127.0.0.1:%d/banner.html?\n"
                    % server.ports["web"], 1))
                log = pathlib.Path(tmp, "lobby.log")
                with open(log, "w") as output:
                    lobby = folder.start_lobby(
                        output=output, PATH=f"{recorder}:{os.environ['PATH']}",
                        QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "xcb"))
                    try:
                        def paths():
                            report = server.live_report() or {}
                            return [r["path"] for r in
                                    report.get("http", {}).get("web", {}).get("requests", [])]
                        self.assertTrue(wait_until(lambda: "/done.png" in paths(), timeout=90),
                                        paths())
                        # Every try was decided before the page went on to its next step.
                        self.assertTrue(wait_until(
                            lambda: "page shut out" in log.read_text(errors="replace"),
                            timeout=10), log.read_text(errors="replace")[-3000:])
                        self.assertIsNone(lobby.poll())
                    finally:
                        folder.stop(lobby)
                out = log.read_text(errors="replace")
                self.assertFalse(opened.exists(), opened.read_text() if opened.exists() else "")
                self.assertGreaterEqual(out.count("banner: navigation cancelled"), 3, out[-3000:])
                # The pages went before their profile at the close.
                self.assertNotIn("still not deleted", out)
                # None of the scripted pages was ever requested: nothing left the view.
                for path in paths():
                    self.assertFalse(path.startswith(("/location", "/assign", "/form", "/news",
                                                      "/popup")), path)

    def test_a_hundred_thousand_notifications_keep_the_store_and_memory_bounded(self):
        game_ = game("""\
send ACCEPTED flood 42
flood 100000 0 NOTIFICATION SYSTEM 0 ${i} 7 k${i} Note_${i} Body_${i} -
mark flood-sent
send PING 10:00:06
skip-until PONG 10:00:06
mark pong
send GR 0 tournament rejoin 9001
timeout 120
skip-until TOURNJOIN 0 9001
mark handled
stay-open
""")
        with ClientFolder() as folder, ScenarioServer(
                {"balancer": BALANCER, "list": LIST_QUIET, "game": game_}, timeout=200) as server:
            folder.point_at(server.ports["balancer"])
            lobby = folder.start_lobby()
            try:
                server.wait_until(lambda r: "flood-sent" in r["hostile"]["marks"], timeout=90)
                cpu_sent = cpu_seconds(lobby.pid)
                server.wait_until(lambda r: "handled" in r["hostile"]["marks"], timeout=150)
                cpu_handled = cpu_seconds(lobby.pid) - cpu_sent
                self.assertIsNone(lobby.poll(), "the lobby must stay up")
                peak = peak_rss_mb(lobby.pid)
            finally:
                code, out = folder.stop(lobby)
            report = server.stop()
            stored = (folder.path / "files" / "notifications" /
                      "flood-Notifications.txt").read_text(encoding="utf-8").splitlines()
        # The newest 500, in order; numbers are never given twice.
        self.assertEqual([r.split("\b")[0] for r in stored],
                         [str(n) for n in range(99501, 100001)])
        self.assertEqual(stored[-1].split("\b")[5], "7 k99999")
        marks = report["hostile"]["marks"]
        print(f"peak RSS {peak:.0f} MB; pong after {marks['pong'] - marks['flood-sent']:.2f} s, "
              f"handled after {marks['handled'] - marks['flood-sent']:.1f} s "
              f"({cpu_handled:.1f} s of CPU)", flush=True)
        self.assertEqual(code, 0, out[-3000:])
        self.assertLess(marks["pong"] - marks["flood-sent"], 1.0)
        self.assertLess(cpu_handled, FLOOD_HANDLED_S)
        self.assertLess(peak, PEAK_RSS_LIMIT_MB)


if __name__ == "__main__":
    unittest.main()
