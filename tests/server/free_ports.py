#!/usr/bin/env python3
"""Prints N free TCP ports of 127.0.0.1, separated by blanks (default 1).

The ports are held open together while they are chosen, so they differ; another program may
still take one before the caller binds it. Port 0 in server.py avoids that race.
"""

import socket
import sys


def free_ports(count):
    sockets = []
    try:
        for _ in range(count):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.bind(("127.0.0.1", 0))
            sockets.append(s)
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


def main(argv):
    try:
        count = int(argv[1]) if len(argv) > 1 else 1
    except ValueError:
        count = -1
    if count < 1:
        print("usage: free_ports.py [COUNT]", file=sys.stderr)
        return 2
    print(" ".join(str(p) for p in free_ports(count)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
