#!/usr/bin/python3
"""The local photo upload server: one FTP user with write access to the club
server's photo folder, on 127.0.0.1.

Usage: /usr/bin/python3 scripts/ftp_server.py PHOTO_FOLDER
The login comes from the environment, never from the command line:
VELLORY_FTP_USER, VELLORY_FTP_PASSWORD; the port from VELLORY_FTP_PORT (2121).
Passive ports 30000-30100. SIGTERM or SIGINT stops it.
"""
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    user = os.environ.get("VELLORY_FTP_USER", "")
    password = os.environ.get("VELLORY_FTP_PASSWORD", "")
    if not user or not password:
        sys.exit("ftp_server.py: VELLORY_FTP_USER and VELLORY_FTP_PASSWORD must be set")
    port = int(os.environ.get("VELLORY_FTP_PORT", "2121"))
    os.makedirs(folder, exist_ok=True)

    authorizer = DummyAuthorizer()
    # List, change folder, read, and store or replace files; no deleting or renaming.
    authorizer.add_user(user, password, folder, perm="elrw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = range(30000, 30101)
    handler.banner = "Vellory photo upload"

    server = FTPServer(("127.0.0.1", port), handler)

    def stop(_signum, _frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
