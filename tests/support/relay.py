"""A TCP relay on 127.0.0.1 that records what passes: every byte either way
between a client and the server on 127.0.0.1:TARGET_PORT is appended to
CAPTURE. Tests use it to see what crosses the network.

Usage: relay.py TARGET_PORT CAPTURE

Prints "PORT <number>" once it listens; ends when its standard input closes.
"""

import os
import socket
import sys
import threading


def pump(source, target, capture, lock):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            with lock:
                capture.write(data)
                capture.flush()
            target.sendall(data)
    except OSError:
        pass
    for end in (source, target):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def main():
    target_port, capture_path = int(sys.argv[1]), sys.argv[2]
    capture = open(capture_path, "ab")
    lock = threading.Lock()
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    threading.Thread(target=lambda: (sys.stdin.buffer.read(), os._exit(0)), daemon=True).start()
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        server = socket.create_connection(("127.0.0.1", target_port))
        for a, b in ((client, server), (server, client)):
            threading.Thread(target=pump, args=(a, b, capture, lock), daemon=True).start()


if __name__ == "__main__":
    main()
