#!/usr/bin/env python3
"""Runs a server on a Unix socket made here, with a long connection queue.

    listen_exec.py SOCKET_PATH PROGRAM [ARGUMENTS...]

Binds SOCKET_PATH, listens with the system's longest queue and replaces this
process by PROGRAM (same process id), the socket passed as descriptor 3 the
way a socket-activating service manager passes it (LISTEN_FDS, LISTEN_PID).

Why: PulseAudio listens on its own socket with a queue of 5, and a client's
connect beyond it fails at once with "Connection refused" (its connect is
non-blocking): the tests' sound server, with many games starting side by side,
refused bursts of connections. Given a socket this way, PulseAudio takes it
instead of making its own.
"""
import os
import socket
import sys


def main() -> int:
    if len(sys.argv) < 3:
        print("usage: listen_exec.py SOCKET_PATH PROGRAM [ARGUMENTS...]", file=sys.stderr)
        return 2
    path, argv = sys.argv[1], sys.argv[2:]
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        sock.bind(path)
        sock.listen(socket.SOMAXCONN)
    except OSError as e:
        print(f"listen_exec: {path}: {e.strerror}", file=sys.stderr)
        return 1
    fd = sock.detach()
    if fd != 3:
        os.dup2(fd, 3)
        os.close(fd)
    os.set_inheritable(3, True)
    env = dict(os.environ, LISTEN_FDS="1", LISTEN_PID=str(os.getpid()))
    env.pop("LISTEN_FDNAMES", None)
    try:
        os.execvpe(argv[0], argv, env)
    except OSError as e:
        print(f"listen_exec: {argv[0]}: {e.strerror}", file=sys.stderr)
    return 127


if __name__ == "__main__":
    sys.exit(main())
