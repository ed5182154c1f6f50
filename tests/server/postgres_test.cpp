// The club server on PostgreSQL as a club with many players runs it: several
// instances on one database under load, and a database that goes away.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "club/protocol/codec.h"
#include "club/protocol/records.h"
#include "server/scorebounds.h"
#include "server/service.h"
#include "support/club_server.h"
#include "support/pg_server.h"

namespace vellory::server {
namespace {

using club::Fields;
using vellory::testing::ClubServer;
using vellory::testing::PgServer;

// How long the load runs: VELLORY_LOAD_SECONDS (60 for a run by hand), else
// a short run for ctest.
int LoadSeconds() {
  const char* text = std::getenv("VELLORY_LOAD_SECONDS");
  const int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 8;
}

// One client's HTTP connection to one instance.
class Client {
 public:
  explicit Client(int port) : http_("127.0.0.1", port) {
    http_.set_connection_timeout(10);
    http_.set_read_timeout(30);
    http_.set_keep_alive(true);
  }
  // The answer's status and body; status 0 when none came.
  std::pair<int, std::string> Post(const std::string& path, const std::string& body, const std::string& session = "") {
    httplib::Headers headers;
    if (!session.empty()) headers.emplace("Cookie", std::string(kSessionCookie) + "=" + session);
    const auto r = http_.Post(path, headers, body, std::string(club::kFormContentType));
    if (!r) return {0, ""};
    if (r->has_header("Set-Cookie")) lastSession = SessionFromCookieHeader(r->get_header_value("Set-Cookie"));
    return {r->status, r->body};
  }
  std::pair<int, std::string> Club(const Fields& f, const std::string& session = "") {
    return Post("/club", club::EncodeTextBody(f), session);
  }

  std::string lastSession;

 private:
  httplib::Client http_;
};

Fields Account(const std::string& nick) {
  return {{"nick", nick},        {"pw", nick + "-pw"}, {"city", "Oslo"},      {"country1", "Norway"},
          {"country2", "1-035"}, {"sex", "W"},         {"email", "a@x.no"},   {"dater", "14.12.2019"},
          {"R01", "xxx"},        {"R02", "xxx"},       {"R03", "xxx"}};
}

// Reads one whole-number answer of `sql` from the database.
int64_t QueryNumber(const std::string& url, const char* sql) {
  std::unique_ptr<PGconn, void (*)(PGconn*)> conn(PQconnectdb(url.c_str()), &PQfinish);
  std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(conn.get(), sql), &PQclear);
  EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
  return PQntuples(r.get()) == 1 ? std::atoll(PQgetvalue(r.get(), 0, 0)) : -1;
}

// A rated game of `score`: read and charged through `charge`, read and
// ended through `end`, both in the session; true when both saves took.
template <typename Ok>
bool PlayRatedGame(Client& charge, Client& end, const std::string& nick, int score, const std::string& session,
                   Ok& ok) {
  const std::string pw = nick + "-pw";
  auto save = [&](Client& c, const club::TQuzGame& g) {
    return ok(c.Club({{"nick", nick},
                      {"pw", pw},
                      {"anyvlkon", std::to_string(g.Kon)},
                      {"anyvlbest", std::to_string(g.Best)},
                      {"anyvlrating", club::FormatReal(g.Rating)},
                      {"anyvlR1", std::to_string(g.R1)},
                      {"anyvlR2", g.R2}},
                     session));
  };
  auto read = [&](Client& c, club::TQuzGame& g) {
    g = club::GameBeforeRead();
    const auto answer = c.Post("/club", club::EncodeFieldList({"nick=" + nick, "pw=" + pw, "anyvlbest=0"}), session);
    ok(answer);  // counted as any request
    return answer.first == 200 && club::ReadGameAnswer(answer.second, g);
  };
  club::TQuzGame g;
  if (!read(charge, g)) return false;
  ++g.Kon;
  g.Rating = club::RatingAddGame(g.Kon, 1, 0, g.Rating, 1);
  if (!save(charge, g) || !read(end, g)) return false;
  g.Rating = club::RatingAddScore(g.Kon, score, 0, g.Rating, 1);
  g.Best = std::max(g.Best, score);
  return save(end, g);
}

// What the clients saw, per member and per World Top Ten result.
struct Ledger {
  std::mutex mutex;
  std::map<std::string, int64_t> balance;  // rewards claimed + received - sent, from "ok" answers
  std::map<std::string, int64_t> place;    // answered place by result mark (R8)
  int64_t requests = 0, failures = 0, transfers = 0, refusedDebits = 0, rewards = 0;
};

// Two instances, 32 clients on each, all over one database: members pass
// Quzs back and forth and send World Top Ten results (close scores, so ties
// and top places are common) and claim their rewards. Every client's
// session is used on both instances in turn. Afterwards the database must
// hold exactly what the "ok" answers said, and every result must have taken
// the place its answer named, as if the results had come one by one.
TEST(PostgresClub, TwoInstancesUnderLoadNeverSpendTwiceNorShareAPlace) {
  PgServer pg;
  ASSERT_TRUE(pg.Running()) << pg.error();
  const std::string url = pg.NewDatabase();
  ASSERT_FALSE(url.empty()) << pg.error();
  std::vector<std::unique_ptr<ClubServer>> instances;
  for (int i = 0; i < 2; ++i) {
    instances.push_back(std::make_unique<ClubServer>(VELLORY_CLUB_EXECUTABLE,
                                                     std::vector<std::string>{"--database", url,
                                                                              "--rated-game-seconds", "0"}));
    ASSERT_TRUE(instances.back()->Running()) << instances.back()->error();
  }

  constexpr int kMembers = 10, kClientsPerInstance = 32;
  std::vector<std::string> members;
  for (int i = 0; i < kMembers; ++i) {
    members.push_back("m" + std::to_string(i));
    Client c(instances[static_cast<std::size_t>(i % 2)]->port());
    ASSERT_EQ(c.Club(Account(members.back())).second, "ok");
  }

  Ledger ledger;
  std::atomic<int64_t> submissions{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LoadSeconds());
  auto client = [&](int id) {
    const std::string self = members[static_cast<std::size_t>(id % kMembers)];
    std::vector<Client> to;
    for (const auto& instance : instances) to.emplace_back(instance->port());
    to[static_cast<std::size_t>(id % 2)].Post(
        "/club", club::EncodeFieldList({"nick=" + self, "pw=" + self + "-pw", "label0=0"}));
    const std::string session = to[static_cast<std::size_t>(id % 2)].lastSession;
    std::mt19937 random(static_cast<unsigned>(id));
    std::map<std::string, int64_t> balance, place;
    int64_t requests = 0, failures = 0, transfers = 0, refusedDebits = 0, rewards = 0;
    auto ok = [&](const std::pair<int, std::string>& answer) {
      ++requests;
      if (answer.first != 200) ++failures;
      return answer.second == "ok";
    };
    for (int n = 0; std::chrono::steady_clock::now() < deadline && !session.empty(); ++n) {
      Client& c = to[static_cast<std::size_t>(n % 2)];
      if (random() % 3 == 0) {
        const int64_t k = submissions++;
        const int score = std::min<int64_t>(kHighestScore, kWorldTopTenEntry + k / 2 + random() % 3);
        const std::string mark = std::to_string(id) + "." + std::to_string(n);
        // Only a rated game the club timed enters: charged on one instance,
        // ended on the other. Clients of one member race for its record; a
        // refused save leaves that client without a game to send.
        Client& d = to[static_cast<std::size_t>((n + 1) % 2)];
        if (!PlayRatedGame(c, d, self, score, session, ok)) continue;
        const auto answer = c.Post("/wtt",
                                   club::EncodeTextBody({{"gid", "1"}, {"nick", self}, {"city", "Oslo"},
                                                         {"country", "1-035"}, {"score", std::to_string(score)},
                                                         {"R7", "W"}, {"R8", mark}, {"R9", "#"}, {"R10", "#"}}) +
                                       "*",
                                   session);
        ++requests;
        const auto answered = club::LastDollarNumber(answer.second);
        if (answer.first != 200 || !answered) {
          ++failures;
          continue;
        }
        place[mark] = *answered;
        const int reward = *answered == 1 ? 25 : 10;
        if (*answered <= 10 && ok(c.Club({{"nick", self}, {"labelquzsave", "0"}, {"R04", std::to_string(reward)}},
                                         session))) {
          balance[self] += reward;
          ++rewards;
        }
      } else {
        const std::string other = members[random() % kMembers];
        // Often near the whole balance, so clients of one member race to spend it.
        const int amount = 1 + static_cast<int>(random() % 30);
        if (other == self ||
            !ok(c.Club({{"nick", other}, {"labelquzsave", "0"}, {"R04", std::to_string(amount)}}, session)))
          continue;
        // The debit goes to the other instance: the held credit is in the database.
        Client& e = to[static_cast<std::size_t>((n + 1) % 2)];
        if (ok(e.Club({{"nick", self}, {"labelquzsave", "0"}, {"R04", std::to_string(-amount)}}, session))) {
          balance[self] -= amount;
          balance[other] += amount;
          ++transfers;
        } else {
          ++refusedDebits;  // another client of the same member spent it first
        }
      }
    }
    std::lock_guard lock(ledger.mutex);
    for (const auto& [nick, delta] : balance) ledger.balance[nick] += delta;
    ledger.place.insert(place.begin(), place.end());
    ledger.requests += requests;
    ledger.failures += failures;
    ledger.transfers += transfers;
    ledger.refusedDebits += refusedDebits;
    ledger.rewards += rewards;
  };
  std::vector<std::thread> clients;
  for (int id = 0; id < 2 * kClientsPerInstance; ++id) clients.emplace_back(client, id);
  for (std::thread& t : clients) t.join();
  for (auto& instance : instances) EXPECT_EQ(instance->Stop(), "");

  std::printf("load: %d s, %lld requests, %lld failed, %lld transfers, %lld debits refused, %lld rewards, "
              "%zu results\n",
              LoadSeconds(), static_cast<long long>(ledger.requests), static_cast<long long>(ledger.failures),
              static_cast<long long>(ledger.transfers), static_cast<long long>(ledger.refusedDebits),
              static_cast<long long>(ledger.rewards), ledger.place.size());
  EXPECT_EQ(ledger.failures, 0);
  EXPECT_GT(ledger.transfers, 0);
  EXPECT_GT(ledger.rewards, 0);

  // Every balance is what the answers said; the Quzs in the club are the
  // rewards paid out; none is below zero.
  std::unique_ptr<PGconn, void (*)(PGconn*)> conn(PQconnectdb(url.c_str()), &PQfinish);
  ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK);
  std::unique_ptr<PGresult, void (*)(PGresult*)> balances(PQexec(conn.get(), "SELECT nick, balance FROM members"),
                                                          &PQclear);
  ASSERT_EQ(PQntuples(balances.get()), kMembers);
  for (int i = 0; i < kMembers; ++i) {
    const std::string nick = PQgetvalue(balances.get(), i, 0);
    const int64_t stored = std::atoll(PQgetvalue(balances.get(), i, 1));
    EXPECT_EQ(stored, ledger.balance[nick]) << nick;
    EXPECT_GE(stored, 0) << nick;
  }
  EXPECT_EQ(QueryNumber(url, "SELECT COALESCE(SUM(balance), 0) FROM members"),
            QueryNumber(url, "SELECT COALESCE(SUM(amount), 0) FROM rewards WHERE claimed = 1"));
  // A held credit is all or nothing: none names a member that does not exist
  // or an amount that could not be sent.
  EXPECT_EQ(QueryNumber(url,
                        "SELECT COUNT(*) FROM transfers t WHERE amount <= 0 OR NOT EXISTS "
                        "(SELECT 1 FROM members m WHERE m.nick = t.recipient)"),
            0);

  // Replayed one by one in the order they were stored, each result takes
  // the place its answer named among the members' bests so far: no two
  // results took the same place.
  std::unique_ptr<PGresult, void (*)(PGresult*)> world(
      PQexec(conn.get(), "SELECT score, r08, member FROM world WHERE tbl = 1 ORDER BY rid"), &PQclear);
  const int rows = PQntuples(world.get());
  EXPECT_EQ(static_cast<std::size_t>(rows), ledger.place.size());
  EXPECT_GT(rows, 0);
  std::map<std::string, int> best;  // each member's best so far
  int mismatches = 0;
  for (int i = 0; i < rows; ++i) {
    const int score = std::atoi(PQgetvalue(world.get(), i, 0));
    // Earlier equal bests stand before this one.
    int64_t replayed = 1;
    for (const auto& [member, b] : best) replayed += b >= score;
    int& own = best.try_emplace(PQgetvalue(world.get(), i, 2), 0).first->second;
    own = std::max(own, score);
    const auto answered = ledger.place.find(PQgetvalue(world.get(), i, 1));
    if (answered == ledger.place.end() || answered->second != replayed) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// A database that goes away: each request gets the answer of any server
// error, the server keeps running, and once the database is back the club
// is there as it was.
TEST(PostgresClub, ADatabaseThatIsDownGivesServerErrorsAndNothingIsLost) {
  PgServer pg;
  ASSERT_TRUE(pg.Running()) << pg.error();
  const std::string url = pg.NewDatabase();
  ASSERT_FALSE(url.empty()) << pg.error();
  ClubServer server(VELLORY_CLUB_EXECUTABLE, {"--database", url});
  ASSERT_TRUE(server.Running()) << server.error();
  Client c(server.port());
  ASSERT_EQ(c.Club(Account("Ann")).second, "ok");
  const std::string count = club::EncodeTextBody({{"label1", "0"}});

  pg.Stop();
  for (const std::string& body : {count, club::EncodeTextBody(Account("Bob"))}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(c.Post("/club", body).first, 500);
  }
  EXPECT_EQ(c.Post("/wtt", club::EncodeTextBody({{"gid", "1"}})).first, 500);

  ASSERT_TRUE(pg.Start()) << pg.error();
  EXPECT_EQ(c.Post("/club", count).second, "$1$");
  EXPECT_EQ(c.Club(Account("Bob")).second, "ok");
  EXPECT_EQ(c.Post("/club", count).second, "$2$");
  EXPECT_EQ(server.Stop(), "");
}

}  // namespace
}  // namespace vellory::server
