#!/usr/bin/python3
"""The club's photo upload server: FTP (explicit TLS when given a certificate)
into the club's photo folder, for members only.

Usage: /usr/bin/python3 server/photo_ftp.py --club URL [options] PHOTO_FOLDER

  --club URL              the club server's /club address (e.g.
                          http://127.0.0.1:8765/club); it may repeat: the next
                          one is asked when one does not answer
  --listen HOST:PORT      where to listen (default 127.0.0.1:2121)
  --passive-ports LO-HI   ports of the data connections (default 30000-30100)
  --public-address IP     the address to announce for data connections, for a
                          server behind NAT (default: the one the client reached)
  --certificate FILE      the certificate (chain) in PEM: with --key, TLS is
  --key FILE              required on the control and the data connections
  --refusal-delay SEC     pause before a refused login is answered (default 3)
  --club-timeout SEC      how long a login waits for the club (default 10)

A login is the member's nick and password, checked by the club server's own
login request, which carries the FTP client's address in X-Forwarded-For: the
club must name this server with --trusted-proxy so that its login throttle
counts the FTP client. A member may store one file, its own NICK.jpg in the
folder itself: a JPEG of 200 x 250 pixels, at most 2 MB. It lands under a
temporary name, is checked, and replaces the old photo in one step; anything
else is removed and refused with a 5xx answer. Listing shows the member's own
photo at most; deleting, renaming, appending, resuming, new folders and
changes of mode or time are refused.

SIGTERM or SIGINT stops it. It logs logins (nick, address, ok or refused) and
refusals, never a password.
"""
import argparse
import errno
import http.client
import ipaddress
import logging
import os
import signal
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from OpenSSL import SSL
from PIL import Image
from pyftpdlib.authorizers import AuthenticationFailed
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

LARGEST_PHOTO = 2 * 1024 * 1024  # the size the club server still serves
PHOTO_SIZE = (200, 250)  # the profile editor's frame
TEMPORARY_PREFIX = ".upload-"  # never a nick, never .jpg: the club serves no such file
STALE_UPLOAD_SECONDS = 3600

log = logging.getLogger("photo_ftp")

# ---- Nicks ----

_NICK_SIGNS = frozenset(b"!(),-.?@_")


def _nick_byte_allowed(b):
    # The club's nick filter on code page 1251 bytes: Latin letters, digits,
    # a few signs and the Cyrillic letters (0xC0-0xFF, Ё 0xA8, ё 0xB8).
    return (0x41 <= b <= 0x5A or 0x61 <= b <= 0x7A or 0x30 <= b <= 0x39 or b in _NICK_SIGNS
            or b >= 0xC0 or b in (0xA8, 0xB8))


def _good_nick(cp1251):
    return (1 < len(cp1251) <= 12 and all(_nick_byte_allowed(b) for b in cp1251)
            and b".." not in cp1251)


def nick_bytes(raw):
    """The code page 1251 bytes of the nick an FTP client sent as `raw`
    (UTF-8 as RFC 2640 has it, or the club's own code page 1251); None when
    it is no nick of the club."""
    try:
        as_utf8 = raw.decode("utf-8").encode("cp1251")
        if _good_nick(as_utf8):
            return as_utf8
    except UnicodeError:
        pass
    return raw if _good_nick(raw) else None


def wire_bytes(text):
    """The bytes of a command argument as the client sent them (pyftpdlib
    decodes them with surrogateescape, see PhotoHandler)."""
    return text.encode("utf-8", "surrogateescape")


def shown(cp1251):
    """A nick for the log."""
    return cp1251.decode("cp1251", "replace")


def password_text(raw):
    """The password as text: UTF-8 when it decodes so, else code page 1251."""
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1251", "replace")


# ---- The club ----

class ClubUnavailable(Exception):
    pass


class Club:
    """Asks the club server whether a nick and password log in."""

    def __init__(self, urls, timeout):
        self.urls = urls
        self.timeout = timeout

    def login(self, nick_cp1251, password, client_ip):
        """True or False as the club answers; ClubUnavailable when no club
        address answers."""
        # The login request as the game sends it: a field list, its values
        # percent-encoded UTF-8.
        fields = [("nick", nick_cp1251.decode("cp1251")), ("pw", password), ("label0", "0")]
        body = "&".join(name + "=" + urllib.parse.quote_plus(value.encode("utf-8"), safe="*")
                        for name, value in fields).encode("ascii")
        failures = []
        for url in self.urls:
            request = urllib.request.Request(url, data=body, method="POST", headers={
                "Content-Type": "application/x-www-form-urlencoded",
                "X-Forwarded-For": client_ip,
            })
            try:
                with urllib.request.urlopen(request, timeout=self.timeout) as answer:
                    text = answer.read(4096)
            except (urllib.error.URLError, OSError, ValueError, http.client.HTTPException) as err:
                failures.append("%s: %s" % (url, getattr(err, "reason", err)))
                continue
            # A member's record "$City ...$" logs in; "no" refuses (also a
            # throttled guesser).
            return text.startswith(b"$")
        raise ClubUnavailable("; ".join(failures))


# ---- Logins ----

class MemberAuthorizer:
    """pyftpdlib's authorizer interface: every login is a member of the club,
    whose one right is to store its own photo."""

    def __init__(self, club, folder):
        self.club = club
        self.folder = folder

    def validate_authentication(self, username, password, handler):
        nick = nick_bytes(wire_bytes(username))
        address = handler.remote_ip
        if nick is None:
            log.info("login refused: %r from %s is no nick of the club", username[:40], address)
            raise AuthenticationFailed("Login incorrect.")
        try:
            ok = self.club.login(nick, password_text(wire_bytes(password)), address)
        except ClubUnavailable as err:
            log.warning("login refused: %s from %s: the club does not answer (%s)", shown(nick), address, err)
            raise AuthenticationFailed("The club does not answer; try again later.")
        if not ok:
            log.info("login refused: %s from %s", shown(nick), address)
            raise AuthenticationFailed("Login incorrect.")
        log.info("login ok: %s from %s", shown(nick), address)

    def own_photo(self, username):
        """The path of the member's photo: its nick in code page 1251, the
        bytes the game asks GET /photo/NICK.jpg for."""
        return os.path.join(self.folder, os.fsdecode(nick_bytes(wire_bytes(username)) + b".jpg"))

    def is_own_photo(self, username, path):
        """Whether `path` names the member's photo, in either spelling of its
        nick."""
        folder, name = os.path.split(path)
        name = wire_bytes(name)
        return (folder == self.folder and name.endswith(b".jpg")
                and nick_bytes(name[:-4]) == nick_bytes(wire_bytes(username)))

    def has_perm(self, username, perm, path=None):
        if path is None:
            return False
        if perm == "e":
            return path == self.folder
        if perm == "l":
            return path == self.folder or self.is_own_photo(username, path)
        if perm == "w":
            return self.is_own_photo(username, path)
        return False

    def get_home_dir(self, username):
        return self.folder

    def get_perms(self, username):
        return ""

    def get_msg_login(self, username):
        return "Welcome; you may store your photo."

    def get_msg_quit(self, username):
        return "Goodbye."

    def has_user(self, username):
        return False

    def impersonate_user(self, username, password):
        pass

    def terminate_impersonation(self, username):
        pass


# ---- The photo folder ----

def _refused(what):
    return PermissionError(errno.EACCES, "%s is not allowed" % what)


class PhotoUpload:
    """The file an upload writes: a temporary one beside the photo, at most
    LARGEST_PHOTO bytes kept. Past them `on_too_large` is called once and the
    rest is dropped."""

    def __init__(self, target):
        self.target = target
        fd, self.name = tempfile.mkstemp(prefix=TEMPORARY_PREFIX, suffix=".part",
                                         dir=os.path.dirname(target))
        self.file = os.fdopen(fd, "wb")
        self.size = 0
        self.too_large = False
        self.settled = False
        self.on_too_large = None

    @property
    def closed(self):
        return self.file.closed

    def write(self, chunk):
        self.size += len(chunk)
        if self.size <= LARGEST_PHOTO:
            self.file.write(chunk)
        elif not self.too_large:
            self.too_large = True
            if self.on_too_large:
                self.on_too_large()

    def close(self):
        self.file.close()

    def discard(self):
        self.file.close()
        remove_upload(self.name)

    def fault(self):
        """Why the finished upload is no photo of the club; None when it is."""
        if self.too_large:
            return "larger than 2 MB"
        self.file.close()
        try:
            with Image.open(self.name, formats=["JPEG"]) as image:
                if image.size != PHOTO_SIZE:
                    return "%dx%d pixels, not %dx%d" % (image.size + PHOTO_SIZE)
                image.load()  # a truncated or broken JPEG fails here
        except Exception as err:  # PIL reports a bad file with many kinds
            return "not a JPEG that decodes (%s)" % err
        # Its end-of-image mark last: a cut upload would rarely decode, but
        # nothing may ride behind the picture either.
        with open(self.name, "rb") as f:
            f.seek(-2, os.SEEK_END)
            if f.read(2) != b"\xff\xd9":
                return "bytes after the end of the picture"
        return None

    def commit(self):
        # Readable by the club server, which may run as another user.
        os.chmod(self.name, 0o644)
        os.replace(self.name, self.target)


def remove_upload(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


class PhotoFS(AbstractedFS):
    """The photo folder as a member sees it: its own photo at most, which it
    may only replace whole."""

    def open(self, filename, mode):
        authorizer = self.cmd_channel.authorizer
        username = self.cmd_channel.username
        if mode != "wb" or not authorizer.is_own_photo(username, filename):
            raise _refused("this")
        return PhotoUpload(authorizer.own_photo(username))

    def chdir(self, path):
        # The process's own folder stays as it is: the sessions share it.
        if path != self.root:
            raise _refused("another folder")
        self.cwd = self.fs2ftp(path)

    def listdir(self, path):
        own = self.cmd_channel.authorizer.own_photo(self.cmd_channel.username)
        return [os.path.basename(own)] if path == self.root and os.path.isfile(own) else []

    def listdirinfo(self, path):
        return self.listdir(path)

    def mkstemp(self, *args, **kwargs):
        raise _refused("a file of another name")

    def mkdir(self, path):
        raise _refused("a new folder")

    def rmdir(self, path):
        raise _refused("removing a folder")

    def remove(self, path):
        raise _refused("deleting")

    def rename(self, src, dst):
        raise _refused("renaming")

    def chmod(self, path, mode):
        raise _refused("changing modes")

    def utime(self, path, timeval):
        raise _refused("changing times")


# ---- Sessions ----

class UploadChecks:
    """Data connection behaviour shared by the plain and the TLS handler: an
    upload past LARGEST_PHOTO is cut off, and a finished one is checked and
    put in place before the answer goes out."""

    timeout = 60  # a transfer that stalls that long ends

    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        if isinstance(self.file_obj, PhotoUpload):
            # Not from within the read: the TLS layer still works on it.
            self.file_obj.on_too_large = lambda: self.ioloop.call_later(0, self._cut_off)

    def _cut_off(self):
        if not self._closed:
            self.close()

    def close(self):
        upload = self.file_obj
        if not self._closed and isinstance(upload, PhotoUpload) and not upload.settled:
            upload.settled = True
            self._settle(upload)
        super().close()

    def _settle(self, upload):
        nick = shown(nick_bytes(wire_bytes(self.cmd_channel.username)))
        address = self.cmd_channel.remote_ip
        if not upload.too_large and not self.transfer_finished:
            upload.discard()  # pyftpdlib answers the broken transfer itself
            log.info("upload refused: %s from %s: interrupted", nick, address)
            return
        fault = upload.fault()
        if fault is None:
            try:
                upload.commit()
                log.info("photo stored: %s from %s, %d bytes", nick, address, upload.size)
                return
            except OSError as err:
                fault = "not stored (%s)" % err.strerror
                log.error("photo of %s not stored: %s", nick, err)
        upload.discard()
        log.info("upload refused: %s from %s: %s", nick, address, fault)
        self.transfer_finished = False
        self._resp = ("%s Photo refused: %s." % ("552" if upload.too_large else "550", fault), log.debug)


class PhotoDTPHandler(UploadChecks, DTPHandler):
    pass


class PhotoTLSDTPHandler(UploadChecks, TLS_DTPHandler):
    # pyftpdlib 1.5.7 closes a data connection whose TLS handshake comes
    # before the transfer command, as the game's (libcurl's) does: it must
    # read while it shakes hands, as later pyftpdlib releases do.
    def readable(self):
        return self._ssl_accepting or super().readable()


class SessionRules:
    """Control connection behaviour shared by the plain and the TLS handler."""

    # The bytes of a nick and of a file name are kept as sent, whatever
    # their code page.
    unicode_errors = "surrogateescape"
    abstracted_fs = PhotoFS
    banner = "Vellory photo upload: log in with your nick and password."
    timeout = 60
    max_login_attempts = 3

    def ftp_STOU(self, line):
        self.respond("550 Only NICK.jpg may be stored.")

    # A temporary file a data connection that broke in an odd way left.
    def on_incomplete_file_received(self, file):
        name = os.path.basename(file)
        if name.startswith(TEMPORARY_PREFIX) and name.endswith(".part"):
            remove_upload(file)

    def log_cmd(self, cmd, arg, respcode, respstr):
        if respcode >= 500 and cmd not in ("USER", "PASS") and self.authenticated:
            nick = nick_bytes(wire_bytes(self.username)) or b"?"
            if self.fs is not None and isinstance(arg, str) and arg.startswith(self.fs.root):
                arg = self.fs.fs2ftp(arg)
            log.info("refused: %s from %s: %s %s: %s", shown(nick), self.remote_ip, cmd, arg, respstr)


class PhotoHandler(SessionRules, FTPHandler):
    dtp_handler = PhotoDTPHandler


class PhotoTLSHandler(SessionRules, TLS_FTPHandler):
    dtp_handler = PhotoTLSDTPHandler
    tls_control_required = True
    tls_data_required = True
    # TLS 1.2 at the least, as the club's HTTPS.
    ssl_options = TLS_FTPHandler.ssl_options | SSL.OP_NO_TLSv1 | SSL.OP_NO_TLSv1_1


# ---- Start ----

def _address(text):
    host, _, port = text.rpartition(":")
    if not host or not port.isdigit() or not 0 <= int(port) <= 65535:
        raise argparse.ArgumentTypeError("wants HOST:PORT, got %r" % text)
    return host.strip("[]"), int(port)


def _port_range(text):
    low, _, high = text.partition("-")
    if not (low.isdigit() and high.isdigit() and 0 < int(low) <= int(high) <= 65535):
        raise argparse.ArgumentTypeError("wants LOW-HIGH, got %r" % text)
    return range(int(low), int(high) + 1)


def _ip(text):
    try:
        return str(ipaddress.ip_address(text))
    except ValueError:
        raise argparse.ArgumentTypeError("wants an IP address, got %r" % text)


def remove_stale_uploads(folder):
    """Temporary files an ended server left (another one may be writing the
    fresh ones)."""
    now = time.time()
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        try:
            # A photo is NICK.jpg, even one whose nick starts like these.
            stale = name.startswith(TEMPORARY_PREFIX) and name.endswith(".part")
            if stale and now - os.path.getmtime(path) > STALE_UPLOAD_SECONDS:
                os.remove(path)
        except OSError:
            pass


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="photo_ftp.py", usage=argparse.SUPPRESS, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--club", action="append", required=True)
    parser.add_argument("--listen", type=_address, default=("127.0.0.1", 2121))
    parser.add_argument("--passive-ports", type=_port_range, default=range(30000, 30101))
    parser.add_argument("--public-address", type=_ip)
    parser.add_argument("--certificate")
    parser.add_argument("--key")
    parser.add_argument("--refusal-delay", type=float, default=3.0)
    parser.add_argument("--club-timeout", type=float, default=10.0)
    options = parser.parse_args(argv)
    if bool(options.certificate) != bool(options.key):
        parser.error("--certificate and --key go together")
    for url in options.club:
        if urllib.parse.urlsplit(url).scheme not in ("http", "https"):
            parser.error("--club wants an http:// or https:// address, got %r" % url)
    return options


def make_server(options):
    folder = os.path.realpath(options.folder)
    os.makedirs(folder, exist_ok=True)
    remove_stale_uploads(folder)
    if options.certificate:
        handler = type("Handler", (PhotoTLSHandler,), {})
        handler.certfile = options.certificate
        handler.keyfile = options.key
        for name in (options.certificate, options.key):
            open(name, "rb").close()  # a clear message for a file that is missing
        try:
            handler.get_ssl_context()  # a certificate that does not load stops the start
        except SSL.Error as err:
            raise ValueError("the certificate or its key does not load: %s" % err)
    else:
        handler = type("Handler", (PhotoHandler,), {})
    handler.authorizer = MemberAuthorizer(Club(options.club, options.club_timeout), folder)
    handler.passive_ports = options.passive_ports
    handler.masquerade_address = options.public_address
    handler.auth_failed_timeout = options.refusal_delay
    server = ThreadedFTPServer(options.listen, handler)
    server.max_cons = 256
    server.max_cons_per_ip = 8
    return server


def main(argv):
    # A name in a code page the terminal lacks is still written.
    sys.stderr.reconfigure(errors="backslashreplace")
    logging.basicConfig(level=logging.INFO, format="photo_ftp: %(message)s", stream=sys.stderr)
    # pyftpdlib's own lines (each command) only when something goes wrong.
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)
    options = parse_arguments(argv)
    try:
        server = make_server(options)
    except (OSError, ValueError) as err:
        sys.exit("photo_ftp.py: %s" % err)
    host, port = server.address[:2]
    log.info("listening on %s:%d%s, photos in %s, club at %s", host, port,
             " (TLS required)" if options.certificate else "", os.path.realpath(options.folder),
             ", ".join(options.club))

    def stop(_signum, _frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main(sys.argv[1:])
