#!/usr/bin/python3
"""The photo FTP server against the real club server: member logins, the one
file a member may store, the checks of a photo, and TLS.

  VELLORY_CLUB_EXECUTABLE=build/server/vellory-club \\
    /usr/bin/python3 tests/server/photo_ftp_test.py [Case ...]

Every server listens on 127.0.0.1 on free ports and dies with the test.
"""
import ctypes
import ftplib
import io
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import urllib.request

from OpenSSL import crypto
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
PHOTO_FTP = os.path.join(HERE, "..", "..", "server", "photo_ftp.py")
CLUB = os.environ.get("VELLORY_CLUB_EXECUTABLE", os.path.join(HERE, "..", "..", "build", "server", "vellory-club"))
PYTHON = "/usr/bin/python3"
WAIT = 10  # seconds, for anything to start or answer


def die_with_parent():
    # The servers end when the test ends, however it ends.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def jpeg(size=(200, 250), colour=(200, 40, 40)):
    out = io.BytesIO()
    Image.new("RGB", size, colour).save(out, "JPEG", quality=90)
    return out.getvalue()


def png(size=(200, 250)):
    out = io.BytesIO()
    Image.new("RGB", size, (0, 90, 0)).save(out, "PNG")
    return out.getvalue()


def store(ftp, name, data):
    """STOR, when the server may cut the data connection off before all is
    sent; its answer."""
    ftp.voidcmd("TYPE I")
    with ftp.transfercmd("STOR " + name) as connection:
        try:
            connection.sendall(data)
        except OSError:  # reset, broken pipe, or the TLS layer's error
            pass
    return ftp.voidresp()


class Server:
    """A child process that prints "listening on HOST:PORT" once it serves."""

    def __init__(self, argv, stream):
        self.lines = []
        self.process = subprocess.Popen(argv, stdout=subprocess.PIPE if stream == "stdout" else subprocess.DEVNULL,
                                        stderr=subprocess.PIPE if stream == "stderr" else subprocess.DEVNULL,
                                        preexec_fn=die_with_parent)
        self.listening = threading.Event()
        self.port = None
        threading.Thread(target=self._read, args=(getattr(self.process, stream),), daemon=True).start()
        if not self.listening.wait(WAIT):
            self.stop()
            raise RuntimeError("%s did not start:\n%s" % (argv[0], "\n".join(self.lines)))

    def _read(self, pipe):
        for raw in pipe:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.lines.append(line)
            found = re.search(r"listening on [0-9.]+:(\d+)", line)
            if found and not self.listening.is_set():
                self.port = int(found.group(1))
                self.listening.set()

    def log(self):
        return "\n".join(self.lines)

    def stop(self):
        if os.environ.get("PHOTO_FTP_TEST_LOGS"):
            print("\n--- %s\n%s" % (os.path.basename(self.process.args[1 if "python" in self.process.args[0] else 0]),
                                    self.log()), file=sys.stderr)
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for pipe in (self.process.stdout, self.process.stderr):
            if pipe:
                pipe.close()


class ClubServer(Server):
    def __init__(self, data):
        # The FTP server, on this machine, names its clients' addresses.
        super().__init__([CLUB, "--listen", "127.0.0.1:0", "--data", data, "--fast-hash",
                          "--trusted-proxy", "127.0.0.1"], "stdout")
        self.url = "http://127.0.0.1:%d" % self.port

    def post(self, body):
        request = urllib.request.Request(self.url + "/club", data=body, method="POST")
        with urllib.request.urlopen(request, timeout=WAIT) as answer:
            return answer.read()

    def add_member(self, nick_cp1251, password):
        # The game's account request: a text body, code page 1251 bytes.
        fields = [(b"nick", nick_cp1251), (b"pw", password.encode("cp1251")), (b"city", b"Oslo"),
                  (b"country1", b"Norway"), (b"country2", b"1-035"), (b"sex", b"M"), (b"email", b""),
                  (b"dater", b"14.12.2019")]
        body = b"&".join(name + b"=" + urllib.parse.quote_plus(value).encode() for name, value in fields)
        assert self.post(body) == b"ok", nick_cp1251

    def photo(self, nick_cp1251):
        url = self.url + "/photo/" + urllib.parse.quote(nick_cp1251) + ".jpg"
        with urllib.request.urlopen(url, timeout=WAIT) as answer:
            return answer.read()

    def throttled_logins(self):
        with urllib.request.urlopen(self.url + "/metrics", timeout=WAIT) as answer:
            found = re.search(rb"^vellory_throttled_logins_total (\d+)", answer.read(), re.M)
        return int(found.group(1))


class PhotoFtpServer(Server):
    def __init__(self, folder, club_url, *more):
        passive = free_port()
        super().__init__([PYTHON, PHOTO_FTP, "--listen", "127.0.0.1:0", "--club", club_url,
                          "--passive-ports", "%d-%d" % (passive, passive + 20), "--refusal-delay", "0",
                          *more, folder], "stderr")


class ClubFixture(unittest.TestCase):
    """A club with members alice and bob, each with a photo, and its FTP
    server."""

    ftp_options = ()

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="photo-ftp-test-")
        cls.photos = os.path.join(cls.dir, "photos")
        cls.club = ClubServer(cls.dir)
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        cls.addClassCleanup(cls.club.stop)
        for nick in ("alice", "bob", "carol"):
            cls.club.add_member(nick.encode(), "pw-" + nick)
        cls.ftp = PhotoFtpServer(cls.photos, cls.club.url + "/club", *cls.make_ftp_options())
        cls.addClassCleanup(cls.ftp.stop)

    @classmethod
    def make_ftp_options(cls):
        return cls.ftp_options

    def setUp(self):
        self.old = {nick: jpeg(colour=(i * 50, 0, 0)) for i, nick in enumerate(("alice", "bob"), 1)}
        for nick, data in self.old.items():
            self.write_photo(nick, data)

    def write_photo(self, nick, data):
        with open(os.path.join(self.photos, nick + ".jpg"), "wb") as f:
            f.write(data)

    def photo_on_disk(self, nick):
        with open(os.path.join(self.photos, nick + ".jpg"), "rb") as f:
            return f.read()

    def login(self, nick, password=None, source="127.0.0.1"):
        ftp = ftplib.FTP(timeout=WAIT, source_address=(source, 0))
        self.addCleanup(ftp.close)
        ftp.connect("127.0.0.1", self.ftp.port)
        try:
            ftp.login(nick, "pw-" + nick if password is None else password)
        except ftplib.Error:
            ftp.close()  # the server takes a few connections from one address only
            raise
        return ftp

    def assertFolderHolds(self, *names):
        # No temporary file stays behind.
        self.assertEqual(sorted(os.listdir(self.photos)), sorted(names))


class MemberPhotoTest(ClubFixture):

    def test_a_member_replaces_its_own_photo(self):
        new = jpeg(colour=(10, 200, 10))
        ftp = self.login("alice")
        self.assertTrue(ftp.storbinary("STOR alice.jpg", io.BytesIO(new)).startswith("226"))
        self.assertEqual(self.photo_on_disk("alice"), new)
        self.assertEqual(self.club.photo(b"alice"), new)
        # An absolute path names the same file.
        newer = jpeg(colour=(10, 10, 200))
        ftp.storbinary("STOR /alice.jpg", io.BytesIO(newer))
        self.assertEqual(self.club.photo(b"alice"), newer)
        self.assertEqual(self.photo_on_disk("bob"), self.old["bob"])
        self.assertFolderHolds("alice.jpg", "bob.jpg")

    def test_a_first_photo_is_stored(self):
        new = jpeg()
        self.login("carol").storbinary("STOR carol.jpg", io.BytesIO(new))
        self.addCleanup(os.remove, os.path.join(self.photos, "carol.jpg"))
        self.assertEqual(self.club.photo(b"carol"), new)

    def test_nothing_but_its_own_photo_can_be_written(self):
        ftp = self.login("alice")
        picture = jpeg()
        refused = [
            ("STOR of another member's photo", lambda: ftp.storbinary("STOR bob.jpg", io.BytesIO(picture))),
            ("STOR of another name", lambda: ftp.storbinary("STOR alice.png", io.BytesIO(picture))),
            ("STOR into a folder", lambda: ftp.storbinary("STOR x/alice.jpg", io.BytesIO(picture))),
            ("APPE to its own photo", lambda: ftp.storbinary("APPE alice.jpg", io.BytesIO(picture))),
            ("STOR resumed", lambda: ftp.storbinary("STOR alice.jpg", io.BytesIO(picture), rest=100)),
            ("STOU", lambda: ftp.storbinary("STOU", io.BytesIO(picture))),
            ("DELE of another's photo", lambda: ftp.delete("bob.jpg")),
            ("DELE of its own photo", lambda: ftp.delete("alice.jpg")),
            ("rename of another's photo", lambda: ftp.rename("bob.jpg", "alice.jpg")),
            ("rename onto another's photo", lambda: ftp.rename("alice.jpg", "bob.jpg")),
            ("MKD", lambda: ftp.mkd("more")),
            ("RMD", lambda: ftp.rmd("/")),
            ("CWD elsewhere", lambda: ftp.cwd("/tmp")),
            ("SITE CHMOD", lambda: ftp.sendcmd("SITE CHMOD 777 alice.jpg")),
            ("MFMT", lambda: ftp.sendcmd("MFMT 20200101000000 alice.jpg")),
            ("RETR of another's photo", lambda: ftp.retrbinary("RETR bob.jpg", lambda _: None)),
        ]
        for what, command in refused:
            with self.subTest(what):
                with self.assertRaises(ftplib.error_perm):
                    command()
        self.assertEqual(self.photo_on_disk("alice"), self.old["alice"])
        self.assertEqual(self.photo_on_disk("bob"), self.old["bob"])
        self.assertFolderHolds("alice.jpg", "bob.jpg")
        self.assertEqual(ftp.voidcmd("NOOP")[:3], "200")  # the session goes on

    def test_a_listing_shows_nothing_of_other_members(self):
        ftp = self.login("alice")
        self.assertEqual(ftp.nlst(), ["alice.jpg"])
        lines = []
        ftp.retrlines("LIST", lines.append)
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].endswith(" alice.jpg"), lines)
        self.assertEqual([name for name, _ in ftp.mlsd()], ["alice.jpg"])
        for command in ("SIZE bob.jpg", "MDTM bob.jpg", "MLST bob.jpg", "STAT bob.jpg"):
            with self.subTest(command), self.assertRaises(ftplib.error_perm):
                ftp.sendcmd(command)
        with self.assertRaises(ftplib.error_perm):
            ftp.retrlines("LIST bob.jpg", lines.append)
        # A member without a photo sees an empty folder.
        self.assertEqual(self.login("carol").nlst(), [])

    def test_uploads_that_are_no_photo_are_refused_and_the_old_one_kept(self):
        good = jpeg()
        cases = [
            ("a PNG named .jpg", png(), "550"),
            ("a 200x251 JPEG", jpeg((200, 251)), "550"),
            ("a 250x200 JPEG", jpeg((250, 200)), "550"),
            ("a truncated JPEG", good[:len(good) // 2], "550"),
            ("a JPEG with bytes behind it", good + b"<?php ?>", "550"),
            ("text", b"hello\n" * 100, "550"),
            ("an empty file", b"", "550"),
            ("a 3 MB file", good + os.urandom(3 * 1024 * 1024), "552"),
        ]
        ftp = self.login("alice")
        for what, data, code in cases:
            with self.subTest(what):
                with self.assertRaises(ftplib.error_perm) as refusal:
                    store(ftp, "alice.jpg", data)
                self.assertTrue(str(refusal.exception).startswith(code), refusal.exception)
                self.assertEqual(self.photo_on_disk("alice"), self.old["alice"])
                self.assertFolderHolds("alice.jpg", "bob.jpg")
        self.assertIn("upload refused: alice from 127.0.0.1: 200x251 pixels", self.ftp.log())

    def test_an_upload_cut_halfway_leaves_the_old_photo(self):
        noise = Image.frombytes("RGB", (200, 250), os.urandom(200 * 250 * 3))
        out = io.BytesIO()
        noise.save(out, "JPEG", quality=95)
        new = out.getvalue()  # some 100 kB: cut in the middle of its picture data
        ftp = self.login("alice")
        ftp.voidcmd("TYPE I")
        data = ftp.transfercmd("STOR alice.jpg")
        data.sendall(new[:len(new) // 2])
        data.close()
        with self.assertRaises(ftplib.error_perm):
            ftp.voidresp()
        self.assertEqual(self.photo_on_disk("alice"), self.old["alice"])
        self.assertFolderHolds("alice.jpg", "bob.jpg")

        # The client gone altogether, control connection and all.
        ftp = self.login("alice")
        ftp.voidcmd("TYPE I")
        data = ftp.transfercmd("STOR alice.jpg")
        data.sendall(new[:len(new) // 2])
        ftp.sock.close()
        data.close()
        deadline = time.monotonic() + WAIT
        while len(os.listdir(self.photos)) > 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.photo_on_disk("alice"), self.old["alice"])
        self.assertFolderHolds("alice.jpg", "bob.jpg")

    def test_a_cyrillic_nick_in_either_code_page(self):
        nick = "Иван".encode("cp1251")
        self.club.add_member(nick, "pw-ivan")
        for encoding in ("cp1251", "utf-8"):
            with self.subTest(encoding):
                ftp = ftplib.FTP(timeout=WAIT, encoding=encoding)
                self.addCleanup(ftp.close)
                ftp.connect("127.0.0.1", self.ftp.port)
                ftp.login("Иван", "pw-ivan")
                new = jpeg(colour=(len(encoding), 90, 90))
                ftp.storbinary("STOR Иван.jpg", io.BytesIO(new))
                # Under the bytes the game asks for: code page 1251.
                self.assertEqual(self.club.photo(nick), new)
                if encoding == "cp1251":
                    self.assertEqual(ftp.nlst(), ["Иван.jpg"])
                with self.assertRaises(ftplib.error_perm):
                    ftp.storbinary("STOR alice.jpg", io.BytesIO(new))
        os.remove(os.path.join(os.fsencode(self.photos), nick + b".jpg"))


class LoginTest(ClubFixture):

    def test_a_wrong_password_or_an_unknown_nick_is_refused(self):
        for nick, password in (("alice", "pw-bob"), ("alice", ""), ("nobody", "pw-nobody"), ("x", "pw"),
                               ("../etc", "pw"), ("a/b", "pw")):
            with self.subTest(nick=nick, password=password):
                with self.assertRaises(ftplib.error_perm) as refusal:
                    self.login(nick, password)
                self.assertTrue(str(refusal.exception).startswith("530"), refusal.exception)
        self.assertIn("login refused: alice from 127.0.0.1", self.ftp.log())
        self.assertNotIn("pw-", self.ftp.log())

    def test_repeated_wrong_passwords_are_throttled_for_the_ftp_client(self):
        before = self.club.throttled_logins()
        for _ in range(10):
            with self.assertRaises(ftplib.error_perm):
                self.login("bob", "wrong", source="127.0.0.2")
        # The right password now too, from that client only.
        with self.assertRaises(ftplib.error_perm):
            self.login("bob", source="127.0.0.2")
        self.assertGreater(self.club.throttled_logins(), before)
        self.login("bob", source="127.0.0.3").voidcmd("NOOP")


class ClubDownTest(unittest.TestCase):

    def test_a_login_is_refused_while_the_club_does_not_answer(self):
        folder = tempfile.mkdtemp(prefix="photo-ftp-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        ftp_server = PhotoFtpServer(folder, "http://127.0.0.1:%d/club" % free_port())
        self.addCleanup(ftp_server.stop)
        for _ in range(2):
            ftp = ftplib.FTP(timeout=WAIT)
            self.addCleanup(ftp.close)
            ftp.connect("127.0.0.1", ftp_server.port)
            with self.assertRaises(ftplib.error_perm):
                ftp.login("alice", "pw-alice")
        self.assertIsNone(ftp_server.process.poll())
        self.assertIn("login refused: alice from 127.0.0.1: the club does not answer", ftp_server.log())


class TlsTest(ClubFixture):

    @classmethod
    def make_ftp_options(cls):
        key = crypto.PKey()
        key.generate_key(crypto.TYPE_RSA, 2048)
        certificate = crypto.X509()
        certificate.get_subject().CN = "127.0.0.1"
        certificate.set_issuer(certificate.get_subject())
        certificate.set_serial_number(1)
        certificate.gmtime_adj_notBefore(-60)
        certificate.gmtime_adj_notAfter(24 * 3600)
        certificate.set_pubkey(key)
        certificate.sign(key, "sha256")
        cls.certificate = os.path.join(cls.dir, "cert.pem")
        cls.key = os.path.join(cls.dir, "key.pem")
        with open(cls.certificate, "wb") as f:
            f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, certificate))
        with open(cls.key, "wb") as f:
            f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        return ("--certificate", cls.certificate, "--key", cls.key)

    def tls_login(self, nick):
        context = ssl.create_default_context(cafile=self.certificate)
        context.check_hostname = False
        ftp = ftplib.FTP_TLS(timeout=WAIT, context=context)
        self.addCleanup(ftp.close)
        ftp.connect("127.0.0.1", self.ftp.port)
        ftp.login(nick, "pw-" + nick)
        return ftp

    def test_an_upload_over_tls(self):
        ftp = self.tls_login("alice")
        ftp.prot_p()
        new = jpeg(colour=(7, 7, 7))
        ftp.storbinary("STOR alice.jpg", io.BytesIO(new))
        self.assertEqual(self.club.photo(b"alice"), new)
        # A client that ends TLS in haste may have its last bytes dropped:
        # the cut-off copy of the 3 MB file must not pass either.
        for data in (jpeg((200, 251)), new + b"\0" * (3 * 1024 * 1024)):
            with self.assertRaises(ftplib.error_perm):
                store(ftp, "alice.jpg", data)
        self.assertEqual(self.photo_on_disk("alice"), new)
        self.assertFolderHolds("alice.jpg", "bob.jpg")

    def test_plain_ftp_is_refused(self):
        with self.assertRaises(ftplib.error_perm):
            self.login("alice")
        ftp = self.tls_login("alice")
        ftp.voidcmd("PBSZ 0")
        try:
            ftp.prot_c()  # the data in clear
        except ftplib.error_perm:
            pass
        with self.assertRaises(ftplib.error_perm):
            ftp.storbinary("STOR alice.jpg", io.BytesIO(jpeg()))
        self.assertEqual(self.photo_on_disk("alice"), self.old["alice"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
