"""Lists the login directory of an FTP-over-TLS server on 127.0.0.1 with a
data connection that starts a TLS session of its own instead of resuming the
control connection's, and prints what the server said: how a test shows that
a server refuses such data connections.

Usage: ftps_fresh_session.py PORT USER PASSWORD
"""

import ftplib
import ssl
import sys


class FreshSessionFtp(ftplib.FTP_TLS):
    def ntransfercmd(self, cmd, rest=None):
        conn, size = ftplib.FTP.ntransfercmd(self, cmd, rest)
        return self.context.wrap_socket(conn, server_hostname=self.host, session=None), size


def main():
    port, user, password = sys.argv[1:4]
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE  # the test's own self-signed certificate
    ftp = FreshSessionFtp(context=context)
    ftp.connect("127.0.0.1", int(port), timeout=5)
    ftp.login(user, password)
    ftp.prot_p()
    try:
        print("LISTED", ftp.nlst())
    except ftplib.Error as error:
        print(error)


if __name__ == "__main__":
    main()
