// The club's public pages: rendered against a store (members of any era,
// hostile texts included), and served by the executable to members made
// through the protocol.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <deque>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"
#include "server/site.h"
#include "server/sqlitestore.h"
#include "support/club_server.h"

namespace vellory::server {
namespace {

namespace fs = std::filesystem;
using club::Cp1251ToUtf8;
using club::Utf8ToCp1251;

// Every text of `html` between `open` and the next "<", in order: the cells
// of a column, say.
std::vector<std::string> Texts(const std::string& html, const std::string& open) {
  std::vector<std::string> found;
  // Texts("<td>5</td><td>7</td>", "<td>") gives "5" and "7". The search goes on one character past
  // the last hit.
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const std::size_t from = at + open.size();
    // When no "<" follows, find gives npos and the length comes out huge; substr cuts it at the
    // end, so the rest of the text is taken.
    found.push_back(html.substr(from, html.find('<', from) - from));
  }
  return found;
}

// ---- Language ----

TEST(SiteLanguageTest, QueryFirstThenTheHeaviestAcceptLanguageEntry) {
  // `explicitly` is what ChooseLanguage should report through its out-parameter: true when the
  // query named the language, false when the header or the default decided.
  struct Case {
    const char* query;
    const char* accept;
    SiteLanguage expected;
    bool explicitly;
  };
  const SiteLanguage en = SiteLanguage::English, ru = SiteLanguage::Russian;
  // An entry without q weighs 1, so "en-US" beats "ru;q=0.8". In "de;q=0.5, RU-ru ;q=0.7,
  // en;q=0.6" Russian wins with 0.7, and neither its capitals nor the space before the semicolon
  // may spoil the match. English is the answer when nothing fits.
  const Case cases[] = {
      {"", "", en, false},
      {"", "ru", ru, false},
      {"", "ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7", ru, false},
      {"", "en-US,en;q=0.9,ru;q=0.8", en, false},
      {"", "de;q=0.5, RU-ru ;q=0.7, en;q=0.6", ru, false},
      {"", "en;q=0.5,ru;q=0.5", en, false},  // equal weights: the first
      {"", "ru;q=0", en, false},             // not acceptable at all
      {"", "ru;q=banana", en, false},
      {"", "rus,run", en, false},  // other languages that begin alike
      {"", "*", en, false},
      {"lang=en", "ru", en, true},
      {"a=1&lang=ru", "en", ru, true},
      {"lang=de", "ru", ru, false},  // not one of ours: the header decides
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a ChooseLanguage that forgets to write it
    // fails the case.
    bool explicitly = !c.explicitly;
    EXPECT_EQ(ChooseLanguage(c.query, c.accept, &explicitly), c.expected) << c.query << " | " << c.accept;
    EXPECT_EQ(explicitly, c.explicitly) << c.query << " | " << c.accept;
  }
}

TEST(SiteEscapeTest, HtmlAndAddressSegments) {
  // The input is plain text, not HTML: an "&amp;" already in it becomes "&amp;amp;", so the
  // browser shows exactly what was typed.
  EXPECT_EQ(HtmlEscape(R"(<a href="x" title='y'>&amp;</a>)"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
  EXPECT_EQ(HtmlEscape("Анна"), "Анна");
  EXPECT_EQ(club::PercentEncodePath("Ann_1.-~"), "Ann_1.-~");
  // The slash is encoded too, so a nick with one stays a single segment of the address.
  EXPECT_EQ(club::PercentEncodePath("a/b?c#d e%"), "a%2Fb%3Fc%23d%20e%25");
  // The encoding works on the bytes of UTF-8: А is D0 90 and н is D0 BD, so two letters make four
  // escapes.
  EXPECT_EQ(club::PercentEncodePath("Ан"), "%D0%90%D0%BD");
}

// ---- Pages against a store ----

// A fresh SQLite store, the built site folder and photos of chosen members.
class SiteTest : public ::testing::Test {
 protected:
  SiteTest() {
    // mkdtemp writes the folder's real name over the six X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "site-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    store_ = std::make_unique<SqliteStore>((dir_ / "club.sqlite").string());
    // The site asks this function instead of looking for photo files. It reads photos_ at the
    // moment of the call, so a test may add a nick after the site is built.
    site_ = std::make_unique<Site>(*store_, VELLORY_SITE_DIR,
                                   [this](const std::string& nick) { return photos_.count(nick) > 0; });
  }
  ~SiteTest() override {
    // This body runs before the members are destroyed, so the folder goes while store_ still
    // exists; POSIX lets open files be removed. The error_code form keeps a failed removal from
    // throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A member as the store keeps it, whatever today's filters would say of
  // the texts (earlier versions and imported clubs had none).
  club::TQuzUser& Add(const std::string& nickUtf8, const std::string& cityUtf8 = "Oslo",
                      const std::string& country = "1-035") {
    club::TQuzUser u;
    // The store keeps texts in code page 1251, while the tests write them in UTF-8.
    u.Nick = Utf8ToCp1251(nickUtf8);
    u.City = Utf8ToCp1251(cityUtf8);
    u.Country1 = "Norway";
    u.Country2 = country;
    u.Sex = "W";
    // The address, the balance in R04 and the password hash are unusual values, so the card test
    // can search a page for them without chance matches.
    u.EMail = "hidden@mail.example";
    u.R04 = 987654;
    // EXPECT, because ASSERT returns without a value and this function has to return a reference.
    EXPECT_TRUE(store_->AddMember({u, "hash-of-the-password"})) << nickUtf8;
    members_.push_back(u);
    return members_.back();
  }
  void Play(const club::TQuzUser& u, int32_t kon, int32_t best, double rating) {
    // The callback ignores the record already stored, so a second Play for the same member
    // replaces the first one's numbers. The nullopt leaves the game without a charge time.
    ASSERT_TRUE(store_->ChangeGame(u.Nick, std::string(club::GameId), [&](const std::optional<StoredGame>&) {
      return std::optional<StoredGame>(StoredGame{GameRecord{kon, best, rating, 0, "0"}, std::nullopt});
    }));
  }
  std::string Home(SiteLanguage language = SiteLanguage::English) {
    // The false says that the language was not picked in the query; the statistics test passes
    // true and expects links that carry it on.
    const Reply r = site_->Home({language, false});
    EXPECT_EQ(r.status, 200);
    return r.body;
  }
  // Takes the last segment of the address as a browser sends it, still percent-encoded.
  Reply Card(const std::string& addressNick) { return site_->Member(addressNick, {SiteLanguage::English, false}); }

  // Members are destroyed in reverse order, so site_ goes before the store_ it was built on.
  fs::path dir_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<Site> site_;
  std::set<std::string> photos_;
  // A deque, because push_back leaves references to its elements valid. Tests go on using what Add
  // returned after adding more members; a vector could move them.
  std::deque<club::TQuzUser> members_;
};

// The rating 1000 + 10.25 * i grows with the number: Player12 leads with 1123 and Player3 is
// tenth. Player1, Player2 and the unrated Newcomer stay out of the table, yet the member count
// includes them.
TEST_F(SiteTest, TopTenHoldsTheStoresTenBestInOrderWithTheMemberCount) {
  // Twelve rated members and one who never played a rated game.
  for (int i = 1; i <= 12; ++i) Play(Add("Player" + std::to_string(i)), i, 1500 + i, 1000 + 10.25 * i);
  Add("Newcomer");
  const std::string html = Home();
  EXPECT_NE(html.find("Club members: <strong>13</strong>"), std::string::npos);

  std::vector<std::string> nicks, games, best, ratings;
  // The expected cells come from the store's own ranking, so the page must repeat its order and
  // numbers.
  for (const RankedMember& m : store_->TopByRating(std::string(club::GameId), 10)) {
    nicks.push_back(Cp1251ToUtf8(m.user.Nick));
    games.push_back(std::to_string(m.kon));
    best.push_back(std::to_string(m.best));
  }
  ASSERT_EQ(nicks.size(), 10u);
  EXPECT_EQ(nicks.front(), "Player12");
  // The ranking rows only: the World Top Ten tables have no games column.
  const std::string topTen = html.substr(0, html.find("class=\"world\""));
  // The opening ends inside the nick, so "Player12" in a link yields just "12".
  EXPECT_EQ(Texts(topTen, "\">Player"), std::vector<std::string>({"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
  EXPECT_EQ(Texts(topTen, "<td class=\"games\">"), games);
  EXPECT_EQ(Texts(topTen, "<td class=\"best\">"), best);
  // 1000 + 10.25 * 12 = 1123, written with three decimals; the Russian page uses a decimal comma.
  EXPECT_EQ(Texts(topTen, "<td class=\"rating\">")[0], "1123.000");
  EXPECT_EQ(Texts(Home(SiteLanguage::Russian), "<td class=\"rating\">")[0], "1123,000");
  EXPECT_EQ(Texts(topTen, "<td class=\"place\">").back(), "10");
  // The country code 1-035 names the picture Flag1_035: the hyphen turns into an underscore.
  EXPECT_NE(topTen.find("<img class=\"flag\" src=\"/site/img/Flag1_035.png\""), std::string::npos);
  EXPECT_EQ(html.find("Newcomer"), std::string::npos);
}

TEST_F(SiteTest, MembersTextsShowAsTextNeverAsMarkup) {
  // Nick, city and profile as an attacker would write them.
  const std::string nick = "<script>\"'Ан";
  // The city begins by closing a quote and a tag, so it would break out of an attribute as well as
  // out of plain text.
  club::TQuzUser& u = Add(nick, "\"><img src=x>");
  Play(u, 3, 1700, 1500);
  club::TInfo14 info;
  info.About = Utf8ToCp1251("<script>alert('x')</script> & \"Юля\"");
  info.WebSite = "https://example.org/?a=1&b=\"><script>";
  info.VK = "javascript:alert(1)";
  store_->SetProfile(u.Nick, info);
  // With a photo on record the card also writes the nick into an image address, one more place
  // where it needs encoding.
  photos_.insert(u.Nick);

  const std::string escapedNick = "&lt;script&gt;&quot;&#39;Ан";
  const std::string address = "/member/%3Cscript%3E%22%27%D0%90%D0%BD";
  const std::string home = Home();
  // "/member/" is 8 characters long; what follows is the encoded nick that Card expects.
  const Reply card = Card(address.substr(8));
  ASSERT_EQ(card.status, 200);
  for (const std::string* html : {&home, &card.body}) {
    // Looks for any script tag at all, so it would also fail if a page gained a script of its own.
    EXPECT_EQ(html->find("<script"), std::string::npos) << *html;
    EXPECT_EQ(html->find("<img src=x"), std::string::npos) << *html;
    EXPECT_NE(html->find(escapedNick), std::string::npos) << *html;
    EXPECT_NE(html->find("&quot;&gt;&lt;img src=x&gt;"), std::string::npos) << *html;
  }
  EXPECT_NE(home.find("<a href=\"" + address + "\">" + escapedNick + "</a>"), std::string::npos) << home;
  EXPECT_NE(card.body.find("<img class=\"photo\" src=\"/photo/%3Cscript%3E%22%27%D0%90%D0%BD.jpg\""),
            std::string::npos);
  EXPECT_NE(card.body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Юля&quot;"),
            std::string::npos);
  // A web site is a link only as an http(s) address, escaped in its attribute.
  EXPECT_NE(card.body.find("<a href=\"https://example.org/?a=1&amp;b=&quot;&gt;&lt;script&gt;\""), std::string::npos);
  EXPECT_EQ(card.body.find("href=\"javascript"), std::string::npos);
  // The address in code page 1251, as the game spells nicks, finds the same card.
  EXPECT_EQ(Card("%3Cscript%3E%22%27%C0%ED").status, 200);
}

TEST_F(SiteTest, CardShowsTheRecordAndProfileButNeverTheAccountsSecrets) {
  // Leader's 2000.5 is above Анна's 1104.5, which makes Анна second; Idle has no game and
  // therefore no place.
  Play(Add("Leader"), 9, 2400, 2000.5);
  club::TQuzUser& u = Add("Анна", "Берген");
  Play(u, 4, 1600, 1104.5);
  Add("Idle");
  club::TInfo14 info;
  info.Name1 = Utf8ToCp1251("Анна");
  info.Telephone = "+47 555";
  store_->SetProfile(u.Nick, info);

  const Reply card = Card("%D0%90%D0%BD%D0%BD%D0%B0");
  ASSERT_EQ(card.status, 200);
  EXPECT_EQ(Texts(card.body, "<dd class=\"place\">"), std::vector<std::string>{"2"});
  EXPECT_EQ(Texts(card.body, "<dd class=\"games\">"), std::vector<std::string>{"4"});
  EXPECT_EQ(Texts(card.body, "<dd class=\"best\">"), std::vector<std::string>{"1600"});
  EXPECT_EQ(Texts(card.body, "<dd class=\"rating\">"), std::vector<std::string>{"1104.500"});
  EXPECT_EQ(Texts(card.body, "<dd class=\"city\">"), std::vector<std::string>{"Берген"});
  EXPECT_EQ(Texts(card.body, "<dd class=\"country\">"), std::vector<std::string>{"Norway"});
  EXPECT_NE(card.body.find("<dd>+47 555</dd>"), std::string::npos);
  // No photo: the figure in its place.
  EXPECT_NE(card.body.find("src=\"/site/img/GAcNoF.png\""), std::string::npos);
  // None of these may appear anywhere in the page, whatever the markup around it.
  for (const char* secret : {"hidden@mail.example", "987654", "hash-of-the-password"})
    EXPECT_EQ(card.body.find(secret), std::string::npos) << secret;
  // Unranked: no place.
  EXPECT_EQ(Texts(Card("Idle").body, "<dd class=\"place\">"), std::vector<std::string>{"no rated games yet"});
}

TEST_F(SiteTest, AnUnknownOrMalformedNickIsANotFoundPage) {
  Add("Ann");
  // Only Ann exists. "%zz" is no valid escape and "An%2Fn" decodes to a nick with a slash; these,
  // the overlong nick and the empty one get the same page as a plain unknown nick.
  for (const std::string& address : std::vector<std::string>{"Nobody", "%zz", "An%2Fn", std::string(200, 'A'), ""}) {
    const Reply r = Card(address);
    EXPECT_EQ(r.status, 404) << address;
    EXPECT_EQ(r.contentType, "text/html; charset=utf-8");
    EXPECT_NE(r.body.find("No such member"), std::string::npos);
  }
}

TEST_F(SiteTest, WorldTablesAndStatisticsFromTheStore) {
  const auto result = [](int score, const char* nick, const char* country, const char* city, const char* sex) {
    club::TQuzRecord r;
    r.Score = score;
    r.Nick = nick;
    r.Country = country;
    r.City = city;
    r.R07 = sex;
    return r;
  };
  // Table 1 is the Windows one and 101 the Android one, as the ids world1 and world101 below show.
  // The last argument is the member the result belongs to.
  store_->AddWorldResult(1, result(2450, "Ann", "1-035", "Oslo", "W"), "Ann");
  store_->AddWorldResult(1, result(2100, "Bob", "9-999", "Moscow", "M"), "Bob");
  store_->AddWorldResult(101, result(1900, "Eve", "1-035", "Bergen", "W"), "Eve");
  club::TQuzStat delta;
  delta.Stat1 = 12;
  delta.Stat2 = 3;
  delta.Stat3 = 7;
  delta.Stat4 = "<b>Anna</b>";
  delta.StatX[0] = 40;
  delta.StatX[1] = 5;
  store_->AddStatistics(1, delta);

  const std::string html = Home();
  // Cuts out the Windows table alone. The closing quote in the search keeps id="world1" from
  // matching id="world101".
  const std::string windows = html.substr(html.find("id=\"world1\""), html.find("id=\"world101\"") - html.find("id=\"world1\""));
  const std::string android = html.substr(html.find("id=\"world101\""));
  EXPECT_EQ(Texts(windows, "<span class=\"name\">"), std::vector<std::string>({"Ann", "Bob"}));
  EXPECT_EQ(Texts(windows, "<td class=\"score\">"), std::vector<std::string>({"2450", "2100"}));
  EXPECT_EQ(Texts(windows, "<td class=\"city\">"), std::vector<std::string>({"Oslo", "Moscow"}));
  EXPECT_NE(windows.find("Flag1_035.png"), std::string::npos);
  // Counts the results of table 1 alone; Eve's on the Android table is left out.
  EXPECT_NE(windows.find("All games: <strong>2</strong>"), std::string::npos);
  // The Android table writes the country after the city, with no flag.
  EXPECT_EQ(Texts(android, "<td class=\"city\">"), std::vector<std::string>({"Bergen, 1-035"}));
  EXPECT_EQ(android.find("Flag1_035.png"), std::string::npos);

  const Reply stats = site_->Statistics({SiteLanguage::Russian, true});
  // The cells follow the order Stat1 to Stat4, then the first two of StatX. Stat4 is a text and
  // arrives escaped.
  EXPECT_EQ(Texts(stats.body, "</th><td>"),
            std::vector<std::string>({"12", "3", "7", "&lt;b&gt;Anna&lt;/b&gt;", "40", "5"}));
  EXPECT_NE(stats.body.find("Число уникальных запусков"), std::string::npos);
  // Chosen in the query: the page's own links keep the language.
  EXPECT_NE(stats.body.find("href=\"/?lang=ru\""), std::string::npos);
  // The link to the other language stays on the same page.
  EXPECT_NE(stats.body.find("href=\"/stats?lang=en\" hreflang=\"en\""), std::string::npos);
}

TEST_F(SiteTest, SiteFilesOnlyFromTheFolder) {
  const Reply css = site_->File("site.css");
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.contentType, "text/css; charset=utf-8");
  const Reply flag = site_->File("img/Flag1_035.png");
  EXPECT_EQ(flag.status, 200);
  EXPECT_EQ(flag.contentType, "image/png");
  // A PNG file starts with the byte 0x89, followed by the letters "PNG".
  EXPECT_EQ(flag.body.substr(1, 3), "PNG");
  // The empty name and "img" are folders, not files. "img/../site.css" would lead to the
  // stylesheet served above, yet it is refused: a name that climbs with ".." is not resolved
  // first.
  for (const char* name : {"", "img", "nothing.css", "../site/site.css", "img/../site.css", "/etc/passwd"})
    EXPECT_EQ(site_->File(name).status, 404) << name;
}

// ---- The executable ----

class SiteServerTest : public ::testing::Test {
 protected:
  // SetUp instead of a constructor, since ASSERT needs a function returning void; a fatal failure
  // here also keeps the test's body from running.
  void SetUp() override {
    server_ = std::make_unique<vellory::testing::ClubServer>(VELLORY_CLUB_EXECUTABLE);
    ASSERT_TRUE(server_->Running()) << server_->error();
  }
  // The text Stop returns must be empty, so these tests also check how the server ends.
  void TearDown() override { EXPECT_EQ(server_->Stop(), ""); }

  // The result is empty when no answer came, so check it before following the arrow.
  httplib::Result Get(const std::string& path, const std::string& acceptLanguage = "") {
    httplib::Client c("127.0.0.1", server_->port());
    // The time limits, in seconds, turn a server that hangs into a failed test instead of a stuck
    // run.
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    httplib::Headers headers;
    if (!acceptLanguage.empty()) headers.emplace("Accept-Language", acceptLanguage);
    return c.Get(path.c_str(), headers);
  }
  std::string Club(const club::Fields& fields) {
    httplib::Client c("127.0.0.1", server_->port());
    const auto r = c.Post("/club", club::EncodeTextBody(fields), std::string(club::kFormContentType).c_str());
    // A lost connection becomes a text too, so comparing with "ok" fails with a readable message.
    return r ? r->body : "no answer";
  }
  // A member through the protocol, with one rated game charged.
  void Join(const std::string& nickUtf8, const std::string& city) {
    const std::string nick = Utf8ToCp1251(nickUtf8);
    // Registration comes first, because a game is kept only for a member that exists. The nick is
    // converted to code page 1251 but the city is sent as given, so pass it in ASCII.
    ASSERT_EQ(Club({{"nick", nick}, {"pw", "secret"}, {"city", city}, {"country1", "Norway"}, {"country2", "1-035"},
                    {"sex", "W"}, {"email", "a@x.no"}, {"dater", "1.2.2020"}}),
              "ok");
    ASSERT_EQ(Club({{"nick", nick}, {"pw", "secret"}, {"anyvlkon", "1"}, {"anyvlbest", "0"}, {"anyvlrating", "1"},
                    {"anyvlR1", "0"}, {"anyvlR2", "0"}}),
              "ok");
  }

  std::unique_ptr<vellory::testing::ClubServer> server_;
};

TEST_F(SiteServerTest, PagesWithTheirHeadersInTheAskedLanguage) {
  Join("Анна", "\"><b>x</b>");
  // The last two addresses name the same member, in UTF-8 and in code page 1251; both must open
  // the card.
  for (const char* path : {"/", "/stats", "/member/%D0%90%D0%BD%D0%BD%D0%B0", "/member/%C0%ED%ED%E0"}) {
    const auto ru = Get(path, "ru-RU,ru;q=0.9,en;q=0.8");
    ASSERT_TRUE(ru) << path;
    EXPECT_EQ(ru->status, 200) << path;
    EXPECT_EQ(ru->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(ru->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(ru->get_header_value("Cache-Control"), "public, max-age=5");
    // The same address gives different pages by Accept-Language. Without Vary a shared cache could
    // hand the Russian page to an English reader.
    EXPECT_EQ(ru->get_header_value("Vary"), "Accept-Language");
    const std::string policy = ru->get_header_value("Content-Security-Policy");
    // default-src 'none' forbids whatever no other directive allows. With no script-src present,
    // scripts fall under it and the browser runs none.
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(policy.find("script-src"), std::string::npos);
    EXPECT_NE(ru->body.find("<html lang=\"ru\">"), std::string::npos) << path;
    EXPECT_NE(ru->body.find("Статистика"), std::string::npos) << path;
    // The query asks for English and the header for Russian: the query wins.
    const auto en = Get(std::string(path) + "?lang=en", "ru");
    ASSERT_TRUE(en);
    EXPECT_NE(en->body.find("<html lang=\"en\">"), std::string::npos) << path;
    EXPECT_NE(en->body.find(">Statistics<"), std::string::npos) << path;
  }
  const auto home = Get("/");
  EXPECT_NE(home->body.find("<a href=\"/member/%D0%90%D0%BD%D0%BD%D0%B0\">Анна</a>"), std::string::npos);
  EXPECT_NE(home->body.find("&quot;&gt;&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(home->body.find("<b>x</b>"), std::string::npos);
  const auto missing = Get("/member/Nobody");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

TEST_F(SiteServerTest, PhotoAddressOfTheCardServesThePhoto) {
  Join("Анна", "Oslo");
  {
    // The file name is in code page 1251 while the card's link is in UTF-8, so the server has to
    // convert between them. The inner block closes the stream, which writes the bytes out before
    // the request.
    std::ofstream photo(server_->dir() / "photos" / Utf8ToCp1251("Анна.jpg"), std::ios::binary);
    // The space after \xD8 matters: a hex escape takes in all hex digits that follow, and the "a"
    // would be one.
    photo << "\xFF\xD8 a photo \xFF\xD9";
  }
  const auto card = Get("/member/%D0%90%D0%BD%D0%BD%D0%B0");
  ASSERT_TRUE(card);
  std::smatch src;
  // The address is taken from the card instead of being spelled here, so the link and the photo
  // route are tested against each other. The match points into card->body, which must outlive it.
  ASSERT_TRUE(std::regex_search(card->body, src, std::regex("<img class=\"photo\" src=\"(/photo/[^\"]+)\"")))
      << card->body;
  const auto photo = Get(src[1]);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->status, 200) << src[1];
  EXPECT_EQ(photo->body, "\xFF\xD8 a photo \xFF\xD9");
}

TEST_F(SiteServerTest, StylesheetAndPicturesWithLongerCaching) {
  const auto css = Get("/site/site.css");
  ASSERT_TRUE(css);
  EXPECT_EQ(css->status, 200);
  EXPECT_EQ(css->get_header_value("Content-Type"), "text/css; charset=utf-8");
  // An hour for the stylesheet and a day for pictures, against five seconds for the pages, whose
  // contents change with the store.
  EXPECT_EQ(css->get_header_value("Cache-Control"), "public, max-age=3600");
  for (const char* picture : {"Earth48", "Windows", "Android", "FaceMan16", "GAcNoM", "Flag6_054"}) {
    const auto png = Get(std::string("/site/img/") + picture + ".png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200) << picture;
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(png->get_header_value("Cache-Control"), "public, max-age=86400");
  }
  EXPECT_EQ(Get("/site/img/nothing.png")->status, 404);
}

}  // namespace
}  // namespace vellory::server
