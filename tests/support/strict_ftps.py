"""A small FTP server over TLS for tests that ends every protected data
connection as the strictest servers in use do: after a listing it sends its
close_notify and closes only once the client has answered with its own;
an upload counts only when it ends with the client's close_notify, not with
a bare close. Data connections must resume the control connection's TLS
session. Passive mode (EPSV) only; one user, one folder, on 127.0.0.1.

Usage: strict_ftps.py ROOT USER PASSWORD --tls PEM

Prints "PORT <number>" once it listens and ends when its standard input
closes. A data connection whose client never answers close_notify is given
up after WAIT_SECONDS with a 426, which tells the test what went wrong.
"""

import os
import socket
import ssl
import sys
import threading

WAIT_SECONDS = 5


def end_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


class Session(threading.Thread):
    def __init__(self, connection, context, root, user, password):
        super().__init__(daemon=True)
        self.control = connection
        self.context = context
        self.root = root
        self.user = user
        self.password = password
        self.folder = root
        self.passive = None

    def reply(self, line):
        self.control.sendall((line + "\r\n").encode())

    def lines(self):
        pending = b""
        while True:
            while b"\n" not in pending:
                part = self.control.recv(4096)
                if not part:
                    return
                pending += part
            line, pending = pending.split(b"\n", 1)
            yield line.rstrip(b"\r").decode("utf-8", "surrogateescape")

    def run(self):
        try:
            self.reply("220 Strict TLS server ready")
            self.serve()
        except (OSError, ssl.SSLError):
            pass
        finally:
            self.control.close()

    def serve(self):
        for line in self.lines():
            command, _, argument = line.partition(" ")
            command = command.upper()
            if command == "AUTH":
                self.reply("234 Proceed with TLS")
                self.control = self.context.wrap_socket(self.control, server_side=True)
                return self.serve()
            if command == "QUIT":
                self.reply("221 Bye")
                return
            handler = getattr(self, "do_" + command, None)
            if handler is None:
                self.reply("502 Not implemented here")
            else:
                handler(argument)

    def do_USER(self, argument):
        self.reply("331 Password please" if isinstance(self.control, ssl.SSLSocket) else "530 TLS first")

    def do_PASS(self, argument):
        self.reply("230 Logged in" if argument == self.password else "530 Wrong password")

    def do_PBSZ(self, argument):
        self.reply("200 PBSZ=0")

    def do_PROT(self, argument):
        self.reply("200 Protection set" if argument == "P" else "536 Only P")

    def do_TYPE(self, argument):
        self.reply("200 Type set")

    def do_SYST(self, argument):
        self.reply("215 UNIX Type: L8")

    def do_CWD(self, argument):
        target = os.path.realpath(os.path.join(self.folder, argument))
        if target.startswith(self.root) and os.path.isdir(target):
            self.folder = target
            self.reply("250 Folder changed")
        else:
            self.reply("550 No such folder")

    def do_EPSV(self, argument):
        self.passive = socket.socket()
        self.passive.bind(("127.0.0.1", 0))
        self.passive.listen(1)
        self.reply("229 Entering extended passive mode (|||%d|)" % self.passive.getsockname()[1])

    def do_PASV(self, argument):
        self.reply("502 EPSV only")

    def do_PORT(self, argument):
        self.reply("502 Passive mode only")

    def data_connection(self):
        self.passive.settimeout(WAIT_SECONDS)
        connection, _ = self.passive.accept()
        self.passive.close()
        data = self.context.wrap_socket(connection, server_side=True, suppress_ragged_eofs=False)
        data.settimeout(WAIT_SECONDS)
        if not data.session_reused:
            data.close()
            raise ValueError("522 SSL connection failed: session reuse required")
        return data

    def do_LIST(self, argument):
        self.send_listing(lambda name, path: "%s 1 owner group %d Jan 01 12:00 %s" % (
            "drwxr-xr-x" if os.path.isdir(path) else "-rw-r--r--", os.path.getsize(path), name))

    def do_NLST(self, argument):
        self.send_listing(lambda name, path: name)

    def send_listing(self, line_of):
        self.reply("150 Here it comes")
        try:
            data = self.data_connection()
        except (OSError, ValueError) as error:
            return self.reply(str(error) if isinstance(error, ValueError) else "425 No data connection")
        try:
            for name in sorted(os.listdir(self.folder)):
                data.sendall((line_of(name, os.path.join(self.folder, name)) + "\r\n").encode())
            # Our close_notify, then the client's, before the connection closes.
            data.unwrap().close()
        except (OSError, ssl.SSLError):
            data.close()
            return self.reply("426 The client did not answer close_notify")
        self.reply("226 Transfer complete")

    def do_STOR(self, argument):
        self.reply("150 Send it")
        try:
            data = self.data_connection()
        except (OSError, ValueError) as error:
            return self.reply(str(error) if isinstance(error, ValueError) else "425 No data connection")
        received = b""
        try:
            while True:
                part = data.recv(65536)
                if not part:  # the client's close_notify
                    break
                received += part
            data.unwrap().close()
        except (OSError, ssl.SSLError):
            data.close()
            return self.reply("426 The upload ended without close_notify")
        with open(os.path.join(self.folder, argument), "wb") as stored:
            stored.write(received)
        self.reply("226 Stored")


def main():
    root, user, password = sys.argv[1:4]
    options = sys.argv[4:]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options[options.index("--tls") + 1])
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    print("PORT %d" % listener.getsockname()[1], flush=True)
    root = os.path.realpath(root)
    while True:
        connection, _ = listener.accept()
        Session(connection, context, root, user, password).start()


if __name__ == "__main__":
    main()
