#!/usr/bin/env python3
"""A slow link for the tests on 127.0.0.1: forwards each connection to --target, carrying each direction
at --rate bytes a second, smoothly, behind a large receive buffer on the client's side (a server whose
system takes a lot at once and whose program reads it slowly).

Prints its port on the first line of standard output and exits by itself after --lifetime seconds."""
import argparse
import os
import socket
import threading
import time

p = argparse.ArgumentParser()
p.add_argument('--target', type=int, required=True)
p.add_argument('--rate', type=int, required=True)
p.add_argument('--rcvbuf', type=int, default=4 << 20)
p.add_argument('--lifetime', type=int, default=120)
args = p.parse_args()
threading.Timer(args.lifetime, lambda: os._exit(0)).start()

CHUNK = 1024


def pump(source, sink):
    """Carries the bytes at the rate; ends both directions when one side ends. A pause banks no time: the
    bytes after an idle minute go at the rate too, not at once."""
    due = time.monotonic()   # when the link may carry its next byte
    try:
        while True:
            data = source.recv(CHUNK)
            if not data:
                break
            sink.sendall(data)
            due = max(due, time.monotonic()) + len(data) / args.rate
            ahead = due - time.monotonic()
            if ahead > 0:
                time.sleep(ahead)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(client):
    server = socket.create_connection(('127.0.0.1', args.target))
    threading.Thread(target=pump, args=(client, server), daemon=True).start()
    threading.Thread(target=pump, args=(server, client), daemon=True).start()


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.rcvbuf)
listener.bind(('127.0.0.1', 0))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    serve(connection)
