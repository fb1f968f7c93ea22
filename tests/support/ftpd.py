"""A real FTP server for tests: pyftpdlib on 127.0.0.1, on a port the system
chooses, serving one directory to one user with every permission.

Usage: ftpd.py ROOT USER PASSWORD [--refuse-active] [--ipv6]

--refuse-active answers PORT and EPRT with 500, as a server does that allows
only passive mode; --ipv6 listens on ::1 instead.

Prints "PORT <number>" on standard output once it listens. It ends when its
standard input closes, so it never outlives the test that started it.
"""

import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def end_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    root, user, password = sys.argv[1:4]
    options = sys.argv[4:]
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "pyftpdlib test server ready"
    if "--refuse-active" in options:
        handler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items()
                              if name not in ("PORT", "EPRT")}

    server = FTPServer(("::1" if "--ipv6" in options else "127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    print("PORT %d" % port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
