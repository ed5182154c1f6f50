// What the club server does with clients that are slow, idle, greedy or
// many: spoken to over raw sockets, byte by byte where it matters. Every
// bound here is generous: a healthy server is far inside it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/club_server.h"

namespace vellory::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One client connection, read with deadlines.
class Connection {
 public:
  // `from`: the loopback address to connect from (any of 127.0.0.0/8).
  explicit Connection(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
  }
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // False once the server has closed its side (or reset the connection).
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
  }

  // Reads what comes until `done` holds for what was read, the server
  // closes, or `wait` passes. Whether the server closed.
  template <class Done>
  bool ReadUntil(Done done, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    while (!done(received_) && Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (::poll(&p, 1, static_cast<int>(std::max<long>(left, 0))) <= 0) continue;
      char buffer[16384];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
      received_.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
  }
  // Whether the server closes the connection within `wait`.
  bool ClosedWithin(std::chrono::milliseconds wait) {
    return ReadUntil([](const std::string&) { return false; }, wait);
  }

  // The next whole answer (status line to the end of its body), or "".
  std::string NextAnswer(std::chrono::milliseconds wait = 5s) {
    std::size_t length = 0;
    const auto whole = [&length](const std::string& r) {
      const std::size_t end = r.find("\r\n\r\n");
      if (end == std::string::npos) return false;
      const std::size_t at = r.find("Content-Length: ");
      length = end + 4 + (at != std::string::npos && at < end ? std::stoul(r.substr(at + 16)) : 0);
      return r.size() >= length;
    };
    ReadUntil(whole, wait);
    if (!whole(received_)) return "";
    std::string answer = received_.substr(0, length);
    received_.erase(0, length);
    return answer;
  }
  const std::string& received() const { return received_; }

 private:
  int fd_ = -1;
  std::string received_;
};

std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: club\r\n\r\n"; }

int64_t ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

class ConnectionsTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args = {}, bool fastHash = true) {
    server_ = std::make_unique<vellory::testing::ClubServer>(VELLORY_CLUB_EXECUTABLE, std::move(args), fastHash);
    ASSERT_TRUE(server_->Running()) << server_->error();
  }
  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->Stop(), "");
    }
  }
  int port() const { return server_->port(); }

  // A fresh connection's GET /news is answered in time.
  bool NewsAnswered(std::chrono::milliseconds wait) {
    Connection probe(port());
    return probe.Send(Get("/news")) && probe.NextAnswer(wait).rfind("HTTP/1.1 200", 0) == 0;
  }

  std::unique_ptr<vellory::testing::ClubServer> server_;
};

TEST_F(ConnectionsTest, TricklingAndSilentClientsDoNotHoldUpOthers) {
  Start({"--max-connections-per-address", "1000"});
  std::vector<std::unique_ptr<Connection>> tricklers, silent;
  for (int i = 0; i < 300; ++i) {
    tricklers.push_back(std::make_unique<Connection>(port()));
    ASSERT_TRUE(tricklers.back()->Send("GET /news HTTP/1.1\r\n")) << i;
    silent.push_back(std::make_unique<Connection>(port()));
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& t : tricklers) EXPECT_TRUE(t->Send("X-Slow: " + std::to_string(round) + "\r\n"));
    EXPECT_TRUE(NewsAnswered(2s)) << "round " << round;
  }
}

// Wrong passwords from many addresses hash (for real here) for seconds, on a
// pool of their own: the cheap requests go on meanwhile.
TEST_F(ConnectionsTest, ConcurrentWrongPasswordsDoNotHoldUpOthers) {
  Start({}, /*fastHash=*/false);
  const auto post = [](const std::string& body) {
    return "POST /club HTTP/1.1\r\nHost: club\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  Connection maker(port());
  ASSERT_TRUE(maker.Send(post("nick=Ann&pw=right&city=Oslo&country1=Norway&country2=1-035&sex=W&email=&dater=1.2.2020")));
  ASSERT_NE(maker.NextAnswer(60s).find("\r\n\r\nok"), std::string::npos);
  // Three guesses from each of 32 addresses: no throttle holds them back.
  std::vector<std::unique_ptr<Connection>> guessers;
  for (int i = 0; i < 32; ++i) {
    const std::string from = "127.0.1." + std::to_string(i + 1);
    guessers.push_back(std::make_unique<Connection>(port(), from.c_str()));
    std::string guesses;
    for (int g = 0; g < 3; ++g) guesses += post("nick=Ann&pw=guess" + std::to_string(g) + "&label0=0");
    ASSERT_TRUE(guessers.back()->Send(guesses)) << from;
  }
  EXPECT_TRUE(NewsAnswered(2s));
  for (auto& g : guessers)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->NextAnswer(60s).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ConnectionsTest, DeadlinesCloseSlowAndIdleConnections) {
  Start({"--head-timeout", "1", "--idle-timeout", "2", "--body-timeout", "1"});

  // A head dribbled line by line past its deadline: closed, unanswered.
  Connection dribbler(port());
  ASSERT_TRUE(dribbler.Send("GET /news HTTP/1.1\r\n"));
  const auto started = Clock::now();
  bool closed = false;
  while (!closed && Clock::now() - started < 5s) {
    dribbler.Send("X-Slow: 1\r\n");
    closed = dribbler.ClosedWithin(300ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(dribbler.received(), "");

  // A body that stops coming: closed.
  Connection stalled(port());
  ASSERT_TRUE(stalled.Send("POST /stat HTTP/1.1\r\nHost: club\r\nContent-Length: 100\r\n\r\nPartial"));
  EXPECT_TRUE(stalled.ClosedWithin(4s));

  // Kept alive: a second request within the idle time is answered; then,
  // idle past it, the connection closes.
  Connection kept(port());
  ASSERT_TRUE(kept.Send(Get("/news")));
  EXPECT_EQ(kept.NextAnswer().rfind("HTTP/1.1 200", 0), 0u);
  std::this_thread::sleep_for(1200ms);  // past the head time, within the idle time
  ASSERT_TRUE(kept.Send(Get("/paths")));
  EXPECT_EQ(kept.NextAnswer().rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_TRUE(kept.ClosedWithin(5s));
}

TEST_F(ConnectionsTest, PastACapANewConnectionIsClosedAtOnce) {
  struct Case {
    const char* option;
    int cap;
  };
  for (const Case c : {Case{"--max-connections-per-address", 4}, Case{"--max-connections", 3}}) {
    SCOPED_TRACE(c.option);
    Start({c.option, std::to_string(c.cap)});
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < c.cap; ++i) {
      held.push_back(std::make_unique<Connection>(port()));
      ASSERT_TRUE(held.back()->Send(Get("/news")));
      ASSERT_EQ(held.back()->NextAnswer().rfind("HTTP/1.1 200", 0), 0u) << i;
    }
    Connection extra(port());
    extra.Send(Get("/news"));
    EXPECT_TRUE(extra.ClosedWithin(2s));
    EXPECT_EQ(extra.received(), "");
    // One held connection goes: a new one is served again.
    held.pop_back();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
      served = NewsAnswered(1s);
      if (!served) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served);
    EXPECT_EQ(server_->Stop(), "");
  }
}

TEST_F(ConnectionsTest, OversizedRequestsAreRefusedWithoutBeingRead) {
  Start();
  const std::string manyFields = [] {
    std::string head = "GET /news HTTP/1.1\r\nHost: club\r\n";
    for (int i = 0; i < 100; ++i) head += "X-F" + std::to_string(i) + ": v\r\n";
    return head + "\r\n";
  }();
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"a head over 16 KB", "GET /news HTTP/1.1\r\nX-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n", "431"},
      {"101 fields", manyFields, "431"},
      {"a length over 64 KB", "POST /club HTTP/1.1\r\nHost: club\r\nContent-Length: 10000000\r\n\r\n", "413"},
      {"a malformed head", "GET /news HTTP/1.1\r\nNo colon here\r\n\r\n", "400"},
  };
  for (const Case& c : cases) {
    Connection client(port());
    client.Send(c.request);
    EXPECT_EQ(client.NextAnswer().substr(9, 3), c.status) << c.what;
    EXPECT_TRUE(client.ClosedWithin(2s)) << c.what;
  }
  // 100 fields are still a request.
  Connection fine(port());
  ASSERT_TRUE(fine.Send(manyFields.substr(0, manyFields.rfind("X-F99")) + "\r\n"));
  EXPECT_EQ(fine.NextAnswer().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ConnectionsTest, AChunkedBodyPastTheCapIsRefusedWithMemoryFlat) {
  Start();
  const int64_t before = ResidentKb(server_->pid());
  Connection client(port());
  ASSERT_TRUE(client.Send("POST /club HTTP/1.1\r\nHost: club\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  int sent = 0;
  while (sent < 160 && client.Send(chunk)) ++sent;  // 10 MB, unless refused first
  EXPECT_LT(sent, 160);
  EXPECT_EQ(client.NextAnswer().substr(0, 12), "HTTP/1.1 413");
  EXPECT_TRUE(client.ClosedWithin(2s));
  EXPECT_LT(ResidentKb(server_->pid()) - before, 8 * 1024) << "kB more after the refusal";
  EXPECT_TRUE(NewsAnswered(2s));
}

TEST_F(ConnectionsTest, PipelinedRequestsAreAnsweredInOrder) {
  Start();
  Connection client(port());
  ASSERT_TRUE(client.Send(Get("/news") + Get("/photo/Nobody.jpg") + Get("/paths")));
  const std::string news = client.NextAnswer(), photo = client.NextAnswer(), paths = client.NextAnswer();
  EXPECT_EQ(news.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_NE(news.find("NewsVellory"), std::string::npos) << news;
  EXPECT_EQ(photo.rfind("HTTP/1.1 404", 0), 0u) << photo;
  EXPECT_EQ(paths.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(paths.find("NewsVellory"), std::string::npos) << paths;
}

TEST_F(ConnectionsTest, ABodyAwaitingContinueIsAskedFor) {
  Start();
  Connection client(port());
  const std::string body = "gid=0";
  ASSERT_TRUE(client.Send("POST /stat HTTP/1.1\r\nHost: club\r\nExpect: 100-continue\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n"));
  EXPECT_TRUE(!client.ReadUntil([](const std::string& r) { return r.find("\r\n\r\n") != std::string::npos; }, 3s));
  EXPECT_EQ(client.received().rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << client.received();
}

TEST_F(ConnectionsTest, SigtermEndsTheServerPromptlyWithIdleClientsConnected) {
  Start();
  std::vector<std::unique_ptr<Connection>> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(std::make_unique<Connection>(port()));
    ASSERT_TRUE(idle.back()->Send(Get("/news")));
    ASSERT_EQ(idle.back()->NextAnswer().rfind("HTTP/1.1 200", 0), 0u);
  }
  Connection silent(port());  // connected, nothing sent
  const auto started = Clock::now();
  EXPECT_EQ(server_->Stop(), "");
  // Well under the 30 s a kept-alive connection may idle.
  EXPECT_LT(Clock::now() - started, 5s);
  server_.reset();
}

}  // namespace
}  // namespace vellory::server
