#!/usr/bin/env python3
"""Runs a command on an X server of its own, under a window manager if asked.

    x_session.py [--wm openbox] [--screen 1600x1200x24] -- COMMAND [ARG...]

Xvfb picks a free display (-displayfd), so several runs share a machine. With --wm the command
starts once the window manager has taken the screen (its check window is on the root). The
command's exit status is the script's.
"""

import argparse
import os
import subprocess
import sys
import time


def wm_ready(env):
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                         capture_output=True, text=True).stdout
    return "window id" in out


class XSession:
    """Xvfb (and a window manager) for the life of a with block; .env has its DISPLAY."""

    def __init__(self, screen="1600x1200x24", wm=None):
        self.screen = screen
        self.wm = wm
        self.procs = []
        self.env = dict(os.environ)

    def __enter__(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen,
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.procs.append(xvfb)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    self.__exit__()
                    raise RuntimeError("Xvfb did not start")
                number += c
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.env.pop("XAUTHORITY", None)
        if self.wm:
            wm = subprocess.Popen([self.wm], env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            self.procs.append(wm)
            deadline = time.monotonic() + 30
            while not wm_ready(self.env):
                if wm.poll() is not None or time.monotonic() > deadline:
                    self.__exit__()
                    raise RuntimeError(f"{self.wm} did not take the screen")
                time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs = []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wm")
    parser.add_argument("--screen", default="1600x1200x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    with XSession(args.screen, args.wm) as x:
        return subprocess.run(command, env=x.env).returncode


if __name__ == "__main__":
    sys.exit(main())
