// Every club request on the wire and every reading of its answer, against the
// tiny HTTP server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "club/account.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/profile.h"
#include "club/statistics.h"
#include "club/tournament.h"
#include "club_test_support.h"

using namespace vellory;
using namespace vellory::club;
using namespace vellory::testing;
using platform::HttpClient;

namespace {

using Call = std::function<void(HttpClient&, const ClubAddresses&)>;

// Runs `call` against a server that gives `answer` once.
template <class F>
auto Answered(const std::string& answer, F call) {
  // Each call gets its own server and client, so no answer is left over for the next one. The
  // server has to exist before its port can be put into the addresses, and it lives until the call
  // has returned, so a call should hand back values and not references to its arguments.
  TinyHttpServer server(InTurn{{Answer(200, answer)}});
  HttpClient client;
  const ClubAddresses addresses = AddressesAt(server.port());
  return call(client, addresses);
}

// The four bytes of the nick must reach the wire unchanged: the CreateUser case expects them as
// %C8%E2%E0%ED, one escape for each byte.
TQuzUser NewMember() { return ValidMember("\xC8\xE2\xE0\xED", "s3cret"); }  // "Ivan" in Cyrillic, code page 1251

}  // namespace

TEST(ClubRequests, SendTheirBodiesByteForByteToTheirAddress) {
  // R1 and R2 are left at their defaults, which the SaveGame case expects as "0" and an escaped
  // "#".
  TQuzGame game;
  game.Kon = 5;
  game.Best = 1600;
  game.Rating = 885;
  TInfo14 info;
  info.Name1 = "Tom & Jerry";
  // "$" and "~" delimit records and fields in the profile answer, so they are sent as blanks:
  // "50$~" becomes "50++" in the form encoding.
  info.About = "50$~";
  info.WebSite = "w";
  info.Skype = "s";
  // The report has twelve counters: R1 is 1 for any game, R2 tells whether the score reached 1600,
  // and R3 to R12 are 0.
  std::string reportGame = "gid=1&R1=1&R2=0";
  for (int i = 3; i <= 12; ++i) reportGame += "&R" + std::to_string(i) + "=0";
  std::string goodGame = reportGame;
  // Searching for "R2=0" cannot hit "R12=0", where a 1 stands between the R and the 2. Old and new
  // text are both four characters long.
  goodGame.replace(goodGame.find("R2=0"), 4, "R2=1");

  struct Case {
    const char* name;
    // Results are dropped here. The server answers "ok" to everything, which for many calls is no
    // usable answer, so this test judges the request and the tests below judge the reading.
    Call call;
    const char* path;
    std::string body;
  };
  // ReadGame and ReadGameFull send the same body and differ just in how they read the answer. The
  // lambdas that use game or info capture them by reference, so both must outlive the loop below.
  const std::vector<Case> cases = {
      {"CreateUser", [](auto& c, auto& a) { CreateUser(c, a, NewMember()); }, "/club",
       "nick=%C8%E2%E0%ED&pw=s3cret&city=Oslo&country1=Norway&country2=1-035&sex=W&email=ann%40x.no&"
       "dater=14.12.2019&R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0"},
      {"ReadUser", [](auto& c, auto& a) { TQuzUser u; ReadUser(c, a, "Ann", "p#1", u); }, "/club",
       "nick=Ann&pw=p%231&label0=0"},
      {"ReadMemberCount", [](auto& c, auto& a) { ReadMemberCount(c, a); }, "/club", "label1=0"},
      {"ReadGame", [](auto& c, auto& a) { TQuzGame g; ReadGame(c, a, "Ann", "p#1", g); }, "/club",
       "nick=Ann&pw=p%231&anyvlbest=0"},
      {"ReadGameFull", [](auto& c, auto& a) { TQuzGame g; ReadGameFull(c, a, "Ann", "p#1", g); }, "/club",
       "nick=Ann&pw=p%231&anyvlbest=0"},
      {"SaveGame", [&](auto& c, auto& a) { SaveGame(c, a, "Ann", "p#1", game); }, "/club",
       "nick=Ann&pw=p%231&anyvlkon=5&anyvlbest=1600&anyvlrating=885&anyvlR1=0&anyvlR2=%23"},
      {"ReadPlace", [](auto& c, auto& a) { ReadPlace(c, a, 1104.5); }, "/club", "anyvlrating=1104.5"},
      {"ReadTopTen", [](auto& c, auto& a) { std::array<TQuzTop10, 10> r; ReadTopTen(c, a, r); }, "/club",
       "anyvlkon=0"},
      {"ReadQuzs", [](auto& c, auto& a) { ReadQuzs(c, a, "Ann"); }, "/club", "nick=Ann&labelquzread=0"},
      {"AddQuzs", [](auto& c, auto& a) { AddQuzs(c, a, "Ann", -5); }, "/club", "nick=Ann&labelquzsave=0&R04=-5"},
      {"ReadInfo", [](auto& c, auto& a) { TInfo14 i; ReadInfo(c, a, "Ann", i); }, "/club",
       "nick=Ann&labelinforead=0"},
      {"SaveInfo", [&](auto& c, auto& a) { SaveInfo(c, a, "Ann", info); }, "/club",
       "nick=Ann&labelinfosave=0&namei=Tom+%26+Jerry&name2=&about=50++&telephone=&emailo=&website=w&skype=s&"
       "ok=&vk=&telegram=&facebook=&twitter=&instagramm=&youtube="},
      {"ReadWorldTopTen", [](auto& c, auto& a) { std::array<TQuzRecord, 10> r; ReadWorldTopTen(c, a, 101, r); },
       "/wtt", "gid=101"},
      {"ReadWorldGameCount", [](auto& c, auto& a) { ReadWorldGameCount(c, a, 1); }, "/wtt", "rgid=1"},
      {"SendWorldResult", [](auto& c, auto& a) { SendWorldResult(c, a, "Ann", "Oslo", "1-035", "W", 2450); }, "/wtt",
       "gid=1&nick=Ann&city=Oslo&country=1-035&score=2450&R7=W&R8=2.2&R9=%23&R10=%23*"},
      {"ReadStatistics", [](auto& c, auto& a) { TQuzStat s; ReadStatistics(c, a, s); }, "/stat", "gid=1"},
      {"ReportStart", [](auto& c, auto& a) { ReportStart(c, a, false); }, "/stat", "gid=1&stat1=1&stat2=0"},
      {"ReportStart unique", [](auto& c, auto& a) { ReportStart(c, a, true); }, "/stat", "gid=1&stat1=1&stat2=1"},
      {"SendLike", [](auto& c, auto& a) { SendLike(c, a, "Ann"); }, "/stat", "gid=1&stat3=1&stat4=Ann"},
      {"ReportGame 1599", [](auto& c, auto& a) { ReportGame(c, a, 1599); }, "/stat", reportGame},
      {"ReportGame 1600", [](auto& c, auto& a) { ReportGame(c, a, 1600); }, "/stat", goodGame},
  };

  TinyHttpServer server({{"/club", Answer(200, "ok")}, {"/wtt", Answer(200, "ok")}, {"/stat", Answer(200, "ok")}});
  HttpClient client;
  const ClubAddresses addresses = AddressesAt(server.port());
  for (const Case& c : cases) {
    // The count is taken before each call, so that a call which sends nothing or sends twice is
    // noticed.
    const int before = server.Requests();
    c.call(client, addresses);
    // An ASSERT, because Last() would otherwise show the request of an earlier case and the checks
    // below would compare the wrong one.
    ASSERT_EQ(server.Requests(), before + 1) << c.name;
    const ReceivedRequest r = server.Last();
    EXPECT_EQ(r.raw.substr(0, 5), "POST ") << c.name;
    EXPECT_EQ(PathOf(r), c.path) << c.name;
    EXPECT_EQ(r.Body(), c.body) << c.name;
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded") << c.name;
    EXPECT_EQ(r.Header("User-Agent"), Config().ClientId) << c.name;
  }
}

TEST(ClubRequests, CreateUserReadsOkAndIs) {
  // "is" outweighs "ok": "ok, this nick is taken" holds both and means taken. The match respects
  // case, so "OK" counts as a failure, as does an empty answer.
  const std::pair<const char*, int> cases[] = {
      {"ok", kCreated}, {"nick is taken", kNickTaken}, {"ok, this nick is taken", kNickTaken}, {"", kCreateFailed},
      {"OK", kCreateFailed}};
  for (const auto& [answer, expected] : cases)
    EXPECT_EQ(Answered(answer, [](auto& c, auto& a) { return CreateUser(c, a, NewMember()); }), expected) << answer;
}

TEST(ClubRequests, LoginFillsTheRecordAndTellsRefusalsFromFieldsHoldingNo) {
  struct Case {
    const char* answer;
    bool loggedIn;
    const char* city;
    const char* email;
    int32_t balance;
  };
  // "no" counts as a refusal outside the "$...$" record, also behind a complete one. An answer
  // with neither a record nor "no", like "welcome", logs in with default fields. A bad balance
  // refuses the login and keeps none of the other fields.
  const Case cases[] = {
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx 250 0 0$", true, "Moscow", "x", 250},
      {"no", false, "#", "#", 0},
      {"no such member", false, "#", "#", 0},
      {"$Oslo Norway 1-035 W a@b 14.12.2019 xxx xxx xxx 5 0 0$ no", false, "#", "#", 0},
      {"welcome", true, "#", "#", 0},
      {"$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx # 0 0$", false, "#", "#", 0},
      // Members whose fields hold the letters "no" log in all the same.
      {"$Sosnovy_Bor Russia 1-001 M x 14.12.2019 xxx xxx xxx 7 0 0$", true, "Sosnovy_Bor", "x", 7},
      {"$Beirut Lebanon 2-040 M nora@x.no 14.12.2019 xxx xxx xxx 3 0 0$", true, "Beirut", "nora@x.no", 3},
  };
  for (const Case& c : cases) {
    TQuzUser user;
    // These two do not come from the server. A login resets the rest of the record, even when it
    // fails, but must carry them over.
    user.PwC = "kept";
    user.Info.Name1 = "kept";
    const bool ok = Answered(c.answer, [&](auto& cl, auto& a) { return ReadUser(cl, a, "Ann", "pw", user); });
    EXPECT_EQ(ok, c.loggedIn) << c.answer;
    EXPECT_EQ(user.Nick, "Ann") << c.answer;
    EXPECT_EQ(user.Pw, "pw") << c.answer;
    EXPECT_EQ(user.City, c.city) << c.answer;
    EXPECT_EQ(user.EMail, c.email) << c.answer;
    EXPECT_EQ(user.R04, c.balance) << c.answer;
    EXPECT_EQ(user.PwC, "kept") << c.answer;
    EXPECT_EQ(user.Info.Name1, "kept") << c.answer;
  }
  TQuzUser full;
  ASSERT_TRUE(Answered("$Moscow Russia 1-001 M x 14.12.2019 xxx xxx xxx 250 0 0$",
                       [&](auto& c, auto& a) { return ReadUser(c, a, "Ann", "pw", full); }));
  EXPECT_EQ(full.Country1, "Russia");
  EXPECT_EQ(full.Country2, "1-001");
  EXPECT_EQ(full.Sex, "M");
  EXPECT_EQ(full.DateR, "14.12.2019");
  EXPECT_EQ(full.R03, "xxx");
}

TEST(ClubRequests, BalanceIsTheFirstRecordAsASignedNumber) {
  // The value is optional so that a balance of 0 can be told from no balance. Text that is not a
  // number, a missing record and a refusal all give an empty result.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"$250$", 250}, {"$-5$", -5}, {"$abc$", std::nullopt}, {"no such member", std::nullopt},
      {"$250$ no", std::nullopt}, {"balance", std::nullopt}};
  for (const auto& [answer, expected] : cases)
    EXPECT_EQ(Answered(answer, [](auto& c, auto& a) { return ReadQuzs(c, a, "Ann"); }), expected) << answer;
}

TEST(ClubRequests, ProfileIsReadUnlessRefused) {
  TInfo14 info;
  EXPECT_TRUE(Answered("$Ann~Lee~Likes chess~~~~~~~~~~~$", [&](auto& c, auto& a) { return ReadInfo(c, a, "Ann", info); }));
  EXPECT_EQ(info.Name1, "Ann");
  EXPECT_EQ(info.Name2, "Lee");
  EXPECT_EQ(info.About, "Likes chess");
  // The last of the fourteen fields is empty in the answer and must come out as empty text.
  EXPECT_EQ(info.YouTube, "");

  // A profile about snow is shown; on the wire the web site precedes Skype.
  TInfo14 snowy;
  // "snow" contains "no" but lies inside the record, so it is not a refusal. The sixth and seventh
  // fields, "site" and "sky", show the order of the two.
  Answered("$Ann~Lee~Loves snow~555~a@b~site~sky~~~~~~~yt$", [&](auto& c, auto& a) { return ReadInfo(c, a, "Ann", snowy); });
  EXPECT_EQ(snowy.About, "Loves snow");
  EXPECT_EQ(snowy.WebSite, "site");
  EXPECT_EQ(snowy.Skype, "sky");
  EXPECT_EQ(snowy.YouTube, "yt");

  for (const char* refusal : {"no", "no such member"}) {
    // A refused read must leave the caller's profile as it was, unlike a login, which resets its
    // record.
    TInfo14 kept;
    kept.Name1 = "old";
    EXPECT_FALSE(Answered(refusal, [&](auto& c, auto& a) { return ReadInfo(c, a, "Ann", kept); })) << refusal;
    EXPECT_EQ(kept.Name1, "old") << refusal;
  }
}

TEST(ClubRequests, GameRecordsInBothLayouts) {
  TQuzGame game;
  game.Best = 7;  // not among the read's defaults
  ASSERT_TRUE(Answered("$4 1600 1104.5 0 #$", [&](auto& c, auto& a) { return ReadGame(c, a, "Ann", "pw", game); }));
  EXPECT_EQ(game.Kon, 4);
  EXPECT_EQ(game.Best, 1600);
  EXPECT_DOUBLE_EQ(game.Rating, 1104.5);
  EXPECT_EQ(game.R1, 0);
  EXPECT_EQ(game.R2, "#");

  TQuzGame empty;
  // Must be gone after the call: an answer without a record succeeds but still resets the game to
  // its defaults, so old numbers cannot pass for the server's.
  empty.Kon = 9;
  EXPECT_TRUE(Answered("welcome", [&](auto& c, auto& a) { return ReadGame(c, a, "Ann", "pw", empty); }));
  EXPECT_EQ(empty.Kon, 0);
  EXPECT_EQ(empty.Rating, 0);

  // The first field, 4, is valid, but the bad Best after it means that nothing is stored, so Kon
  // is 0.
  TQuzGame bad;
  EXPECT_FALSE(Answered("$4 x 1104.5 0 #$", [&](auto& c, auto& a) { return ReadGame(c, a, "Ann", "pw", bad); }));
  EXPECT_EQ(bad.Kon, 0);

  // Fields four to six are Sessions, KonL and Score in this layout, which moves R1 and R2 to the
  // seventh and eighth places.
  TQuzGame full;
  ASSERT_TRUE(Answered("$4 1600 1104.5 3 2 900 1 abc$",
                       [&](auto& c, auto& a) { return ReadGameFull(c, a, "Ann", "pw", full); }));
  EXPECT_EQ(full.Sessions, 3);
  EXPECT_EQ(full.KonL, 2);
  EXPECT_EQ(full.Score, 900);
  EXPECT_EQ(full.R1, 1);
  EXPECT_EQ(full.R2, "abc");
}

TEST(ClubRequests, CountsAndPlacesAreTheLastDollarNumber) {
  EXPECT_EQ(Answered("$7$", [](auto& c, auto& a) { return ReadPlace(c, a, 885); }), 7);
  EXPECT_EQ(Answered("error", [](auto& c, auto& a) { return ReadPlace(c, a, 885); }), std::nullopt);
  // Text before the "$" is ignored and a closing "$" is skipped, so "members$120$" gives 120.
  EXPECT_EQ(Answered("members$120$", [](auto& c, auto& a) { return ReadMemberCount(c, a); }), 120);
  // Eleven nines do not fit in a 32-bit integer; the result is empty, not a cut-off number.
  EXPECT_EQ(Answered("$99999999999$", [](auto& c, auto& a) { return ReadMemberCount(c, a); }), std::nullopt);
  EXPECT_EQ(Answered("$42$", [](auto& c, auto& a) { return ReadWorldGameCount(c, a, 101); }), 42);
  EXPECT_EQ(Answered("$3$", [](auto& c, auto& a) { return SendWorldResult(c, a, "A", "B", "1-001", "M", 1600); }), 3);
  EXPECT_EQ(Answered("sorry", [](auto& c, auto& a) { return SendWorldResult(c, a, "A", "B", "1-001", "M", 1600); }),
            std::nullopt);
}

TEST(ClubRequests, TopTenFillsTenRowsAtMost) {
  std::string answer = "$1 Ann Oslo Norway 1-035 W 1250.75*";
  // Together with the first row this makes twelve, two more than the array holds. The surplus must
  // neither fail the read nor be written past the end.
  for (int n = 2; n <= 12; ++n) answer += "$" + std::to_string(n) + " N" + std::to_string(n) + " C K 1-001 M 100*";
  std::array<TQuzTop10, 10> rows;
  ASSERT_TRUE(Answered(answer, [&](auto& c, auto& a) { return ReadTopTen(c, a, rows); }));
  EXPECT_EQ(rows[0], (TQuzTop10{"Ann", "Oslo", "1-035", "W", 1250.75}));
  EXPECT_EQ(rows[9].Nick, "N10");

  std::array<TQuzTop10, 10> partial;
  partial[2].Nick = "stale";
  // The call fails at the rating of row 2, yet row 1 remains filled, so a caller must look at the
  // result and not at the rows.
  EXPECT_FALSE(Answered("$1 A C K 1-001 M 5*$2 B C K 1-001 M x*",
                        [&](auto& c, auto& a) { return ReadTopTen(c, a, partial); }));
  EXPECT_EQ(partial[0].Nick, "A");
  EXPECT_EQ(partial[2].Nick, "");  // cleared before the read
}

TEST(ClubRequests, WorldTopTenRowsAndTheirDefaults) {
  std::array<TQuzRecord, 10> rows;
  ASSERT_TRUE(Answered("$1 17 2450 Ann 1-035 Oslo W 2.2 # #*$2 9 2100 Bob 1-001 Moscow M 2.2 # #*",
                       [&](auto& c, auto& a) { return ReadWorldTopTen(c, a, 1, rows); }));
  EXPECT_EQ(rows[0].Place, 1);
  EXPECT_EQ(rows[0].Score, 2450);
  EXPECT_EQ(rows[0].Country, "1-035");
  EXPECT_EQ(rows[0].R07, "W");
  EXPECT_EQ(rows[1].City, "Moscow");
  EXPECT_EQ(rows[2].Nick, "#");
  // An unread row shows "#*" here, while a row taken from the answer has "#", because its closing
  // "*" is not part of the field.
  EXPECT_EQ(rows[2].R10, "#*");
  EXPECT_EQ(rows[2].GID, 1);

  // The same array is used again on purpose. The place "x" fails at once, and row 0 must hold the
  // defaults with the new game number 101, not Ann from the read before.
  EXPECT_FALSE(Answered("$x 17 2450 Ann 1-035 Oslo W 2.2 # #*",
                        [&](auto& c, auto& a) { return ReadWorldTopTen(c, a, 101, rows); }));
  EXPECT_EQ(rows[0].Nick, "#");
  EXPECT_EQ(rows[0].GID, 101);
}

TEST(ClubRequests, StatisticsCountersAndReports) {
  TQuzStat stat;
  ASSERT_TRUE(Answered("$12 3 7 Anna 40 5*", [&](auto& c, auto& a) { return ReadStatistics(c, a, stat); }));
  EXPECT_EQ(stat.Stat1, 12);
  EXPECT_EQ(stat.Stat2, 3);
  EXPECT_EQ(stat.Stat3, 7);
  EXPECT_EQ(stat.Stat4, "Anna");
  EXPECT_EQ(stat.StatX[0], 40);
  EXPECT_EQ(stat.StatX[1], 5);

  // The double blank makes the second counter an empty field, which is not a number.
  EXPECT_FALSE(Answered("$12  3*", [&](auto& c, auto& a) { return ReadStatistics(c, a, stat); }));
  // An answer without a record is accepted and leaves a default record, so the 12, 3 and 7 read
  // earlier are gone.
  EXPECT_TRUE(Answered("counters", [&](auto& c, auto& a) { return ReadStatistics(c, a, stat); }));
  EXPECT_EQ(stat, TQuzStat{});

  // SendLike succeeds only if "ok" stands one character after the last "$" that opens a record. A
  // bare "ok" has no "$" and is turned down, although CreateUser accepts that same answer.
  const std::pair<const char*, bool> likes[] = {
      {"$ok#", false}, {"$ ok#", true}, {"$xok#", true}, {"$ ok$", true}, {"ok", false}};
  for (const auto& [answer, ok] : likes)
    EXPECT_EQ(Answered(answer, [](auto& c, auto& a) { return SendLike(c, a, "Ann"); }), ok) << answer;
}
