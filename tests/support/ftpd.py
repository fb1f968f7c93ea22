"""A real FTP server for tests: pyftpdlib on 127.0.0.1, on a port the system
chooses, serving one directory to one user with every permission.

Usage: ftpd.py ROOT USER PASSWORD [--refuse-active] [--ipv6]
                [--tls PEM [--tls-required] [--session-reuse-required] [--refuse-prot]]

--refuse-active answers PORT and EPRT with 500, as a server does that allows
only passive mode; --ipv6 listens on ::1 instead. --tls offers explicit FTP
over TLS with the certificate and key in PEM; --tls-required refuses USER
before AUTH TLS and transfers before PROT P; --session-reuse-required answers
a protected data connection that does not resume the control connection's
TLS session with "522 SSL connection failed: session reuse required" and
closes it, as widely used servers do; --refuse-prot answers PROT with 536.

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


def tls_handler(options):
    from OpenSSL._util import lib
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class EarlyHandshakeDTPHandler(TLS_DTPHandler):
        # pyftpdlib closes a data connection that has something to read
        # before its transfer command, taking it for one the client gave up.
        # A client may start the TLS handshake right after connecting in
        # passive mode, as curl does and servers in use accept.
        def readable(self):
            return self._ssl_accepting or super().readable()

    class ReuseCheckingDTPHandler(EarlyHandshakeDTPHandler):
        def send(self, data):
            # Writing would end the handshake inside OpenSSL, past the check.
            if self._ssl_accepting:
                return 0
            return super().send(data)

        def handle_ssl_established(self):
            if not lib.SSL_session_reused(self.socket._ssl):
                self.cmd_channel.respond("522 SSL connection failed: session reuse required")
                self.close()
                return
            super().handle_ssl_established()

    class Handler(TLS_FTPHandler):
        if "--refuse-prot" in options:
            def ftp_PROT(self, line):
                self.respond("536 Protection level not supported.")

    Handler.certfile = options[options.index("--tls") + 1]
    Handler.tls_control_required = "--tls-required" in options
    Handler.tls_data_required = "--tls-required" in options
    Handler.dtp_handler = EarlyHandshakeDTPHandler
    if "--session-reuse-required" in options:
        Handler.dtp_handler = ReuseCheckingDTPHandler
    return Handler


def main():
    root, user, password = sys.argv[1:4]
    options = sys.argv[4:]
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    if "--tls" in options:
        handler = tls_handler(options)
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
