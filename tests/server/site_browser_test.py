#!/usr/bin/python3
"""The club's public pages in a real browser: headless Chromium against the
vellory-club executable, with members made through the club's own requests.

Checks that the pages render, that the tables hold what the store holds,
that hostile texts (a nick with <script>, quotes and Cyrillic letters, a
city and a profile holding markup) show as text and add no element, that
the Russian page is Russian, and that a 360-px-wide window has nothing to
scroll sideways (measured through chromedriver).

  site_browser_test.py                   the checks; exit 77 without Chromium
  VELLORY_SITE_SCREENSHOTS=DIR site_browser_test.py
                                         also writes site-*.png screenshots
Everything listens on 127.0.0.1 on free ports and is stopped at the end.
"""
import base64
import html.parser
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

SERVER = os.environ.get("VELLORY_CLUB_EXECUTABLE", "build/server/vellory-club")
CHROMIUM = shutil.which("chromium")
CHROMEDRIVER = shutil.which("chromedriver")
SCREENSHOTS = os.environ.get("VELLORY_SITE_SCREENSHOTS", "")

# The hostile nick arrives from a club of earlier versions, whose nicks had
# no filter: today's requests refuse it, but the pages must not trust that.
HOSTILE_NICK = "<script>\"'Ан"
HOSTILE_CITY = "\"><b>x</b>"
HOSTILE_ABOUT = "<script>document.title='owned'</script><img src=x>"

failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + ("" if ok or not detail else f"\n     {detail}"))
    if not ok:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def post(url, fields, cookie="", encoding="cp1251"):
    """A body as the game sends it: a text body in code page 1251 bytes, or a
    field list (the login) in UTF-8, %-escaped."""
    body = "&".join(f"{name}={urllib.parse.quote_from_bytes(value.encode(encoding), safe='')}"
                    for name, value in fields).encode()
    request = urllib.request.Request(url, data=body, method="POST")
    request.add_header("Content-Type", "application/x-www-form-urlencoded")
    if cookie:
        request.add_header("Cookie", cookie)
    with urllib.request.urlopen(request, timeout=10) as answer:
        return answer.read().decode("cp1251"), answer.headers.get("Set-Cookie", "")


class Page(html.parser.HTMLParser):
    """Elements and texts of a DOM dump: every start tag, the texts of the
    cells of each class, and the page's whole text."""

    def __init__(self, dump):
        super().__init__(convert_charrefs=True)
        self.tags, self.cells, self.text = [], {}, []
        self._cell = None
        self.feed(dump)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append((tag, attrs))
        if tag == "td":
            self._cell = [attrs.get("class", ""), ""]

    def handle_endtag(self, tag):
        if tag == "td" and self._cell:
            self.cells.setdefault(self._cell[0], []).append(self._cell[1])
            self._cell = None

    def handle_data(self, data):
        self.text.append(data)
        if self._cell is not None:
            self._cell[1] += data


def chromium(args, timeout=60):
    profile = tempfile.mkdtemp(prefix="site-chromium-")
    try:
        return subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                               f"--user-data-dir={profile}"] + args,
                              capture_output=True, timeout=timeout, text=True).stdout
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def dump(url, language):
    return Page(chromium([f"--accept-lang={language}", "--dump-dom", url]))


class Driver:
    """The few WebDriver commands the checks need, over chromedriver: a phone
    of `width` CSS pixels (a desktop window may not be that narrow)."""

    def __init__(self, width, height=900):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix="site-chromedriver-")
        self.process = subprocess.Popen([CHROMEDRIVER, f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.session = None
        for _ in range(100):
            try:
                self._call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        options = {"binary": CHROMIUM,
                   "args": ["--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                            "--accept-lang=en-US", f"--user-data-dir={self.profile}"],
                   "mobileEmulation": {"deviceMetrics": {"width": width, "height": height, "pixelRatio": 1}}}
        answer = self._call("POST", "/session",
                            {"capabilities": {"alwaysMatch": {"goog:chromeOptions": options}}})
        self.session = answer["value"]["sessionId"]

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method)
        request.add_header("Content-Type", "application/json")
        with urllib.request.urlopen(request, timeout=60) as answer:
            return json.loads(answer.read())

    def run(self, script):
        return self._call("POST", f"/session/{self.session}/execute/sync", {"script": script, "args": []})["value"]

    def open(self, url):
        self._call("POST", f"/session/{self.session}/url", {"url": url})

    def dom(self, url):
        self.open(url)
        return Page(self.run("return document.documentElement.outerHTML;"))

    def widths(self, url):
        self.open(url)
        return self.run("return [document.documentElement.scrollWidth, window.innerWidth, document.readyState];")

    def screenshot(self, url, file):
        self.open(url)
        with open(file, "wb") as out:
            out.write(base64.b64decode(self._call("GET", f"/session/{self.session}/screenshot")["value"]))

    def close(self):
        try:
            if self.session:
                self._call("DELETE", f"/session/{self.session}")
        except OSError:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def start_server(data):
    server = subprocess.Popen(["timeout", "300", SERVER, "--listen", "127.0.0.1:0", "--data", data, "--fast-hash",
                               "--rated-game-seconds", "0"], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on 127.0.0.1:"):
        server.kill()
        sys.exit(f"site_browser_test: the server did not start: {line!r}")
    return server, int(line.rsplit(":", 1)[1])


def make_members(url, data):
    """Members through the protocol, each with a rated game and a World Top
    Ten result; the hostile nick written into the store as an old club's."""
    players = [("Анна", "Oslo", "1-035", "W", 1900), ("Bob", HOSTILE_CITY, "1-001", "M", 1700)]
    # The widest names there may be fill the tables, for the phone.
    players += [(f"WWWWWWWWWWW{i}", "Vladivostokskiy", "2-010", "M", 1600 + i) for i in range(1, 9)]
    cookies = {}
    for nick, city, country, sex, score in players:
        answer, _ = post(url + "/club", [("nick", nick), ("pw", "secret"), ("city", city), ("country1", "x"),
                                         ("country2", country), ("sex", sex), ("email", "private@mail.example"),
                                         ("dater", "1.2.2020")])
        assert answer == "ok", answer
        _, cookie = post(url + "/club", [("nick", nick), ("pw", "secret"), ("label0", "0")], encoding="utf-8")
        cookie = cookies[nick] = cookie.split(";")[0]
        for kon, best, rating in ((1, 0, 1), (1, score, score + 1)):
            answer, _ = post(url + "/club", [("nick", nick), ("pw", "secret"), ("anyvlkon", str(kon)),
                                             ("anyvlbest", str(best)), ("anyvlrating", str(rating)),
                                             ("anyvlR1", "0"), ("anyvlR2", "0")], cookie)
            assert answer == "ok", answer
        answer, _ = post(url + "/wtt", [("gid", "1"), ("nick", nick), ("city", "Oslo" if city == HOSTILE_CITY else city),
                                        ("country", country), ("score", str(score)), ("R7", sex), ("R8", "2.2"),
                                        ("R9", "#"), ("R10", "#*")], cookie)
        assert answer.startswith("$"), answer
    answer, _ = post(url + "/club", [("nick", "Bob"), ("labelinfosave", "0"), ("namei", "Bob"),
                                     ("about", HOSTILE_ABOUT)], cookies["Bob"])
    assert answer == "ok", answer
    with sqlite3.connect(os.path.join(data, "club.sqlite"), timeout=10) as db:
        nick = HOSTILE_NICK.encode("cp1251")
        db.execute("INSERT INTO members (nick, hash, city, country1, country2, sex, email, dater, r01, r02, r03) "
                   "VALUES (CAST(? AS TEXT), 'x', 'Bergen', 'x', '1-035', 'M', 'private@mail.example', "
                   "'1.2.2020', '', '', '')", (nick,))
        db.execute("INSERT INTO games (nick, tag, kon, best, rating, r1, r2) "
                   "VALUES (CAST(? AS TEXT), 'anyvl', 2, 1600, 1650.5, 0, '0')", (nick,))


def main():
    if not CHROMIUM or not CHROMEDRIVER:
        print("site_browser_test: skipped: chromium and chromium-driver are not installed (scripts/install-deps.sh)")
        return 77
    data = tempfile.mkdtemp(prefix="site-club-")
    server, port = start_server(data)
    url = f"http://127.0.0.1:{port}"
    driver = None
    try:
        make_members(url, data)
        # What the store holds, in its order: ratings 1901, 1701, 1650.5, then
        # 1609 down to 1602; the eleventh, 1602, is left out.
        expected = ["Анна", "Bob", HOSTILE_NICK] + [f"WWWWWWWWWWW{i}" for i in range(8, 1, -1)]

        driver = Driver(360)
        home = driver.dom(url + "/")
        check("the page renders with its tables", home.cells.get("rating") is not None
              and "Vellory club" in "".join(home.text), str(home.cells))
        # A nick cell holds the city too, shown under the nick on a phone.
        nicks = [n[:len(n) - len(c)] for n, c in zip(home.cells.get("nick", []), home.cells.get("city", []))][:10]
        check("the top ten holds the store's ten best in order", nicks == expected, str(nicks))
        check("the ratings as stored", home.cells.get("rating", [])[:4] == ["1901.000", "1701.000", "1650.500",
                                                                            "1609.000"],
              str(home.cells.get("rating")))
        check("the games and best scores as stored",
              home.cells.get("games", [])[:3] == ["1", "1", "2"] and home.cells.get("best", [])[:4] ==
              ["1900", "1700", "1600", "1608"], str(home.cells))
        check("the World Top Ten holds the ten best results sent",
              home.cells.get("score", []) == ["1900", "1700"] + [str(1600 + i) for i in range(8, 0, -1)],
              str(home.cells.get("score")))
        scripts = [t for t, _ in home.tags if t in ("script", "b")]
        check("hostile texts add no element", scripts == [], str(scripts))
        check("the hostile nick and city show as text",
              HOSTILE_NICK in "".join(home.text) and HOSTILE_CITY in "".join(home.text))
        pictures = [a.get("src", "") for t, a in home.tags if t == "img"]
        check("every picture is the site's own", all(p.startswith("/site/img/") for p in pictures), str(pictures))

        link = next(a["href"] for t, a in home.tags if t == "a" and a.get("href", "").startswith("/member/%3Cscript"))
        card = driver.dom(url + link)
        check("the hostile nick's card", HOSTILE_NICK in "".join(card.text), "".join(card.text)[:300])
        bob = driver.dom(url + "/member/Bob")
        text = "".join(bob.text)
        check("a profile with markup shows as text and runs nothing",
              HOSTILE_ABOUT in text and not [t for t, _ in bob.tags if t == "script"], text[:400])
        check("the account's e-mail is never shown", "private@mail.example" not in text)

        russian = dump(url + "/", "ru-RU")
        words = "".join(russian.text)
        check("Accept-Language ru gives the Russian page", "Членов клуба" in words and "Мировая десятка" in words,
              words[:300])
        check("the English page is English", "Club members" in "".join(home.text))
        stats = driver.dom(url + "/stats?lang=ru")
        check("the Russian statistics", "Число запусков" in "".join(stats.text))

        for path in ("/", "/stats", "/member/Bob", link, "/?lang=ru", "/member/%D0%90%D0%BD%D0%BD%D0%B0?lang=ru"):
            scroll, inner, state = driver.widths(url + path)
            # A phone widens its viewport to content that overflows.
            check(f"360 px, {path}: no horizontal scroll (content {scroll} px, viewport {inner} px)",
                  state == "complete" and scroll <= 360 and inner == 360)

        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            for name, language in (("site-desktop-en", "en-US"), ("site-desktop-ru", "ru-RU")):
                chromium([f"--accept-lang={language}", "--window-size=1100,1000",
                          f"--screenshot={os.path.abspath(os.path.join(SCREENSHOTS, name + '.png'))}", url + "/"])
            driver.close()
            driver = Driver(360, 860)
            for name, path in (("site-phone-en", "/"), ("site-phone-ru", "/?lang=ru"), ("site-member-phone-en",
                                                                                            "/member/Bob")):
                driver.screenshot(url + path, os.path.join(SCREENSHOTS, name + ".png"))
            # Small files for the documentation: 256 colours are plenty for these pages.
            from PIL import Image
            for name in os.listdir(SCREENSHOTS):
                if name.startswith("site-") and name.endswith(".png"):
                    file = os.path.join(SCREENSHOTS, name)
                    Image.open(file).convert("RGB").quantize(256, method=Image.Quantize.FASTOCTREE).save(file, optimize=True)
    finally:
        if driver:
            driver.close()
        server.terminate()
        server.wait(10)
        shutil.rmtree(data, ignore_errors=True)
    print("all checks passed" if not failures else f"{len(failures)} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
