#include "server/http.h"

#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "club/protocol/codec.h"
#include "server/metrics.h"
#include "server/secrets.h"

namespace vellory::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using std::chrono::milliseconds;

constexpr std::size_t kHeadLimit = 16 * 1024;
constexpr std::size_t kFieldLimit = 100;
constexpr std::size_t kBodyLimit = 64 * 1024;
// Requests waiting for a pool at most: past it the answer is 503 at once,
// so that a flood queues no unbounded memory.
constexpr int kPoolQueueLimit = 2'000;

// Open connections, in all and per client address, within their caps.
class ConnectionCounts {
 public:
  ConnectionCounts(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

  // `capped`: whether the per-address cap applies (not to a trusted proxy).
  bool TryOpen(const std::string& address, bool capped) {
    std::lock_guard lock(mutex_);
    int& mine = byAddress_[address];
    if (open_ >= total_ || (capped && mine >= perAddress_)) {
      if (mine == 0) byAddress_.erase(address);
      return false;
    }
    ++mine;
    ++open_;
    return true;
  }
  void Close(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (--byAddress_[address] <= 0) byAddress_.erase(address);
    --open_;
  }

 private:
  std::mutex mutex_;
  const int total_, perAddress_;
  int open_ = 0;
  std::unordered_map<std::string, int> byAddress_;
};

// A bounded pool of threads for work that may block: password checks, or
// store calls. A coroutine awaits its result and goes on where it was.
class WorkPool {
 public:
  explicit WorkPool(std::size_t threads) : pool_(threads) {}

  // False when too many requests wait already.
  bool TakeTicket() {
    if (waiting_.fetch_add(1) < kPoolQueueLimit) return true;
    --waiting_;
    return false;
  }

  // Runs `work` (which must not throw) on the pool; needs a ticket.
  template <class Work>
  asio::awaitable<Reply> Run(Work work) {
    return asio::async_initiate<const asio::use_awaitable_t<>, void(Reply)>(
        [this](auto handler, Work job) {
          asio::post(pool_, [this, handler = std::move(handler), job = std::move(job)]() mutable {
            --waiting_;
            Reply reply = job();
            const auto home = asio::get_associated_executor(handler);
            asio::post(home, [handler = std::move(handler), reply = std::move(reply)]() mutable {
              std::move(handler)(std::move(reply));
            });
          });
        },
        asio::use_awaitable, std::move(work));
  }

  void Stop() {
    pool_.stop();
    pool_.join();
  }

 private:
  asio::thread_pool pool_;
  std::atomic<int> waiting_{0};
};

// The last address in X-Forwarded-For: the one the proxy itself saw (those
// before it are the client's to write). "" when there is none or it is not
// an address.
std::string ForwardedFor(const Request& req) {
  std::string_view list;
  for (auto [it, end] = req.equal_range("X-Forwarded-For"); it != end; ++it) list = it->value();
  const std::size_t comma = list.rfind(',');
  std::string last(list.substr(comma == std::string_view::npos ? 0 : comma + 1));
  last.erase(0, last.find_first_not_of(" \t"));
  last.erase(last.find_last_not_of(" \t") + 1);
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(last, ec);
  return ec ? "" : address.to_string();
}

std::string SessionOf(const Request& req) {
  const auto cookie = req.find(http::field::cookie);
  return cookie == req.end() ? "" : SessionFromCookieHeader(cookie->value());
}

std::vector<std::unique_ptr<asio::io_context>> MakeContexts(std::size_t count) {
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  for (std::size_t i = 0; i < count; ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
  return contexts;
}

class HttpServer {
 public:
  HttpServer(const CommandLine& options, ClubService& service, Site& site)
      : options_(options),
        service_(service),
        site_(site),
        counts_(options.maxConnections, options.maxConnectionsPerAddress),
        cores_(std::max(1u, std::thread::hardware_concurrency())),
        contexts_(MakeContexts(options.ioThreads > 0 ? static_cast<std::size_t>(options.ioThreads) : cores_)),
        acceptor_(*contexts_[0]),
        // Hashing is all processor: no more at once than cores.
        passwords_(cores_),
        // Store calls as many at once as the store can take.
        stores_(static_cast<std::size_t>(std::max(1, service.StoreParallelism()))) {
    // Spelled as the accepted connections' addresses are.
    for (const std::string& proxy : options.trustedProxies) {
      boost::system::error_code ec;
      const auto address = asio::ip::make_address(proxy, ec);
      trustedProxies_.push_back(ec ? proxy : address.to_string());
    }
  }

  // The port listened on, or 0 when the address cannot be had.
  int Listen() {
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(options_.host == "localhost" ? "127.0.0.1" : options_.host, ec);
    if (ec) return 0;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return 0;
    return acceptor_.local_endpoint().port();
  }

  // Serves until Stop() is called; then returns once every thread ended.
  void Run() {
    asio::co_spawn(*contexts_[0], Accept(), asio::detached);
    // A context without connections yet must not return: it runs until Stop().
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep;
    for (auto& context : contexts_) keep.push_back(asio::make_work_guard(*context));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < contexts_.size(); ++i) threads.emplace_back([this, i] { contexts_[i]->run(); });
    contexts_[0]->run();
    for (auto& t : threads) t.join();
    passwords_.Stop();
    stores_.Stop();
  }

  // From another thread: no new connection, and the server ends once the
  // requests being answered are answered, or after `grace` at the latest.
  void Stop(milliseconds grace) {
    stopping_ = true;
    asio::post(*contexts_[0], [this] {
      boost::system::error_code ignored;
      acceptor_.close(ignored);
    });
    const auto until = std::chrono::steady_clock::now() + grace;
    while (busy_ > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
    for (auto& context : contexts_) context->stop();
  }

 private:
  asio::awaitable<void> Accept() {
    for (;;) {
      boost::system::error_code ec;
      // Connections are dealt round the threads' contexts in turn.
      asio::io_context& home = *contexts_[nextContext_++ % contexts_.size()];
      tcp::socket socket = co_await acceptor_.async_accept(home,
                                                           asio::redirect_error(asio::use_awaitable, ec));
      if (ec) {
        if (!acceptor_.is_open()) co_return;
        // Out of file descriptors, most likely: a pause instead of a spin.
        asio::steady_timer pause(acceptor_.get_executor(), milliseconds(50));
        co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        continue;
      }
      const auto remote = socket.remote_endpoint(ec);
      if (ec) continue;
      std::string peer = remote.address().to_string();
      if (!counts_.TryOpen(peer, !TrustedProxy(peer))) continue;  // the socket closes as it goes
      socket.set_option(tcp::no_delay(true), ec);
      const auto executor = socket.get_executor();
      asio::co_spawn(executor, Serve(std::move(socket), std::move(peer)), asio::detached);
    }
  }

  // One connection: its requests in order, each within its deadlines.
  asio::awaitable<void> Serve(tcp::socket socket, std::string peer) {
    metrics_.ConnectionOpened();
    struct Closing {
      HttpServer& server;
      const std::string& peer;
      ~Closing() {
        server.counts_.Close(peer);
        server.metrics_.ConnectionClosed();
      }
    } closing{*this, peer};

    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    boost::system::error_code ec;
    for (bool first = true;; first = false) {
      if (!first && buffer.size() == 0) {
        // Kept alive: the next request may take its time to begin.
        stream.expires_after(milliseconds(options_.idleTimeoutMs));
        const std::size_t n = co_await stream.async_read_some(buffer.prepare(512),
                                                              asio::redirect_error(asio::use_awaitable, ec));
        if (ec) break;
        buffer.commit(n);
      }
      http::request_parser<http::string_body> parser;
      parser.header_limit(kHeadLimit);
      parser.body_limit(kBodyLimit);
      stream.expires_after(milliseconds(options_.headTimeoutMs));
      co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
      if (ec == http::error::header_limit || ec == http::error::body_limit) {
        // A length past the body's cap is refused from the head alone.
        co_await Refuse(stream, ec == http::error::body_limit ? http::status::payload_too_large
                                                              : http::status::request_header_fields_too_large);
        break;
      }
      if (ec) {
        if (ec != http::error::end_of_stream && ec != beast::error::timeout && ec != asio::error::eof &&
            ec != asio::error::connection_reset && ec != asio::error::operation_aborted)
          co_await Refuse(stream, http::status::bad_request);
        break;
      }
      if (std::distance(parser.get().begin(), parser.get().end()) > static_cast<std::ptrdiff_t>(kFieldLimit)) {
        co_await Refuse(stream, http::status::request_header_fields_too_large);
        break;
      }
      const auto started = std::chrono::steady_clock::now();
      if (!parser.is_done()) {
        if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
          http::response<http::empty_body> proceed{http::status::continue_, parser.get().version()};
          co_await http::async_write(stream, proceed, asio::redirect_error(asio::use_awaitable, ec));
          if (ec) break;
        }
        stream.expires_after(milliseconds(options_.bodyTimeoutMs));
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
        if (ec == http::error::body_limit) {
          co_await Refuse(stream, http::status::payload_too_large);
          break;
        }
        if (ec) break;
      }
      Request req = parser.release();
      ++busy_;
      const char* route = "other";
      std::string client = TrustedProxy(peer) ? ForwardedFor(req) : "";
      Reply reply = co_await Answer(req, client.empty() ? peer : client, route);
      const bool keepAlive = req.keep_alive() && !stopping_;
      // A reader as slow as a trickling writer gets no longer.
      stream.expires_after(milliseconds(options_.bodyTimeoutMs));
      const int status = co_await Send(stream, std::move(reply), req.version(), keepAlive, ec);
      --busy_;
      metrics_.CountRequest(route, status,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      if (ec || !keepAlive) break;
      // An idle connection keeps no large buffer.
      if (buffer.size() == 0) buffer.shrink_to_fit();
    }
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  bool TrustedProxy(const std::string& peer) const {
    return std::find(trustedProxies_.begin(), trustedProxies_.end(), peer) != trustedProxies_.end();
  }

  // The service's answer to one request from the client at `peer`; `route`
  // is set to the route's name.
  asio::awaitable<Reply> Answer(const Request& req, const std::string& peer, const char*& route) {
    const std::string_view target = req.target();
    const std::string_view path = target.substr(0, target.find('?'));
    const bool get = req.method() == http::verb::get;
    const bool post = req.method() == http::verb::post;
    if (get && path == "/news") {
      route = "/news";
      co_return service_.News();
    }
    if (get && path == "/paths") {
      route = "/paths";
      co_return service_.Paths();
    }
    if (get && path.rfind("/photo/", 0) == 0 && path.size() > 7) {
      route = "/photo";
      const auto name = club::PercentDecodePath(path.substr(7));
      co_return name ? service_.Photo(*name) : Reply{400, "", "text/plain"};
    }
    if (get && (path == "/" || path == "/stats" || path.rfind("/member/", 0) == 0)) {
      // The public pages read the store as club requests do.
      const std::string_view query = path.size() < target.size() ? target.substr(path.size() + 1) : "";
      PageRequest page;
      page.language = ChooseLanguage(query, req[http::field::accept_language], &page.languageInQuery);
      if (path == "/") {
        route = "/";
        co_return co_await OnPool(stores_, [&] { return site_.Home(page); });
      }
      if (path == "/stats") {
        route = "/stats";
        co_return co_await OnPool(stores_, [&] { return site_.Statistics(page); });
      }
      route = "/member";
      co_return co_await OnPool(stores_, [&] { return site_.Member(path.substr(8), page); });
    }
    if (get && path.rfind("/site/", 0) == 0) {
      route = "/site";
      co_return site_.File(path.substr(6));
    }
    if (get && (path == "/healthz" || path == "/metrics")) {
      // The operator's: from this host only, unless the options open them.
      route = path == "/metrics" ? "/metrics" : "/healthz";
      if (!options_.monitoringAnywhere && !IsLoopback(peer)) co_return Reply{403, "", "text/plain"};
      if (path == "/metrics")
        co_return Reply{200,
                        metrics_.Text(PasswordChecksRun(), service_.CredentialCacheHits(), service_.ThrottledLogins()),
                        "text/plain; version=0.0.4"};
      co_return co_await OnPool(stores_, [this] { return service_.Health(); });
    }
    if (post && (path == "/club" || path == "/wtt" || path == "/stat")) {
      route = path == "/club" ? "/club" : path == "/wtt" ? "/wtt" : "/stat";
      const std::string session = SessionOf(req);
      const std::string& body = req.body();
      if (path == "/club")
        co_return co_await OnPool(ClubService::CarriesPassword(body) ? passwords_ : stores_,
                                  [&] { return service_.Club(body, session, peer); });
      if (path == "/wtt") co_return co_await OnPool(stores_, [&] { return service_.Tournament(body, session); });
      co_return co_await OnPool(stores_, [&] { return service_.Statistics(body); });
    }
    co_return Reply{404, "", "text/plain"};
  }

  // `work` on `pool`, its failure a 500; 503 when the pool has too much to do.
  template <class Work>
  asio::awaitable<Reply> OnPool(WorkPool& pool, Work work) {
    if (!pool.TakeTicket()) co_return Reply{503, "", "text/plain"};
    co_return co_await pool.Run([work = std::move(work)]() noexcept -> Reply {
      try {
        return work();
      } catch (const std::exception& e) {
        std::cerr << "vellory-club: " << e.what() << std::endl;
      } catch (...) {
      }
      return Reply{500, "", "text/plain"};
    });
  }

  // Writes the answer; its status.
  static asio::awaitable<int> Send(beast::tcp_stream& stream, Reply reply, unsigned version, bool keepAlive,
                                   boost::system::error_code& ec) {
    auto fill = [&](auto& res) {
      res.version(version);
      res.set(http::field::content_type, reply.contentType);
      res.set("X-Content-Type-Options", "nosniff");  // and no browser guesses otherwise
      if (!reply.newSession.empty()) res.set(http::field::set_cookie, SessionCookieValue(reply.newSession));
      for (const auto& [name, value] : reply.headers) res.set(name, value);
      res.keep_alive(keepAlive);
      res.prepare_payload();
    };
    if (!reply.file.empty()) {
      http::file_body::value_type file;
      file.open(reply.file.c_str(), beast::file_mode::scan, ec);
      // The size is checked again on the file opened: it may have changed.
      if (!ec && file.size() <= kLargestPhoto) {
        http::response<http::file_body> res{http::status::ok, version};
        res.body() = std::move(file);
        fill(res);
        co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
        co_return 200;
      }
      ec = {};
      co_return co_await Send(stream, Reply{404, "", "text/plain"}, version, keepAlive, ec);
    }
    http::response<http::string_body> res{static_cast<http::status>(reply.status), version};
    res.body() = std::move(reply.body);
    fill(res);
    co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
    co_return reply.status;
  }

  // An answer to a request that is not read further; the connection closes.
  asio::awaitable<void> Refuse(beast::tcp_stream& stream, http::status status) {
    http::response<http::string_body> res{status, 11};
    res.set(http::field::content_type, "text/plain");
    res.keep_alive(false);
    res.prepare_payload();
    stream.expires_after(milliseconds(options_.headTimeoutMs));
    boost::system::error_code ec;
    co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
    metrics_.CountRequest("other", static_cast<int>(status), 0);
  }

  const CommandLine& options_;
  ClubService& service_;
  Site& site_;
  std::vector<std::string> trustedProxies_;
  Metrics metrics_;
  ConnectionCounts counts_;
  std::atomic<int> busy_{0};
  std::atomic<bool> stopping_{false};
  const std::size_t cores_;
  // One context per I/O thread, each run by its thread alone: a connection
  // lives on one and needs no lock. Declared before the pools: a pool's
  // dropped work may still hold a connection when the pool ends.
  std::vector<std::unique_ptr<asio::io_context>> contexts_;
  std::size_t nextContext_ = 0;
  tcp::acceptor acceptor_;
  WorkPool passwords_, stores_;
};

// Every connection is a descriptor: the soft limit goes up to what the caps
// need, as far as the hard limit allows.
void AllowDescriptors(int connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int ServeHttp(const CommandLine& options, ClubService& service, Site& site, const sigset_t& stopSignals) {
  AllowDescriptors(options.maxConnections);
  HttpServer server(options, service, site);
  const int port = server.Listen();
  if (port <= 0) {
    std::cerr << "vellory-club: cannot listen on " << options.host << ":" << options.port << "\n";
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Within a second: the answers under way get most of it.
    server.Stop(milliseconds(700));
  });
  std::cout << "listening on " << options.host << ":" << port << std::endl;
  server.Run();
  stopper.join();
  return 0;
}

}  // namespace vellory::server
