#include "server/http.h"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "server/metrics.h"
#include "server/secrets.h"

namespace vellory::server {

namespace {

void Send(httplib::Response& res, const Reply& r) {
  res.status = r.status;
  res.set_header("X-Content-Type-Options", "nosniff");  // and no browser guesses otherwise
  if (!r.newSession.empty()) res.set_header("Set-Cookie", SessionCookieValue(r.newSession));
  res.set_content(r.body, r.contentType.c_str());
}

// A route's handler that counts its request, outcome and time.
template <class Handler>
auto Timed(Metrics& metrics, const char* route, Handler handler) {
  return [&metrics, route, handler](const httplib::Request& req, httplib::Response& res) {
    const auto start = std::chrono::steady_clock::now();
    handler(req, res);
    metrics.CountRequest(route, res.status,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
}

std::string SessionOf(const httplib::Request& req) {
  return req.has_header("Cookie") ? SessionFromCookieHeader(req.get_header_value("Cookie")) : "";
}

}  // namespace

int ServeHttp(const CommandLine& options, ClubService& service, const sigset_t& stopSignals) {
  httplib::Server http;
  http.set_payload_max_length(64 * 1024);
  // An answer goes out as headers then body; without this a kept-alive
  // connection waits for the delayed acknowledgement between them (~40 ms).
  http.set_tcp_nodelay(true);
  // Enough workers that the cheap requests are served while some wait for
  // a password check (the checks themselves run no more than the cores).
  http.new_task_queue = [] { return new httplib::ThreadPool(32); };
  Metrics metrics;
  using Request = httplib::Request;
  using Response = httplib::Response;
  http.Post("/club", Timed(metrics, "/club", [&](const Request& req, Response& res) {
              Send(res, service.Club(req.body, SessionOf(req), req.remote_addr));
            }));
  http.Post("/wtt", Timed(metrics, "/wtt", [&](const Request& req, Response& res) {
              Send(res, service.Tournament(req.body, SessionOf(req)));
            }));
  http.Post("/stat", Timed(metrics, "/stat", [&](const Request& req, Response& res) {
              Send(res, service.Statistics(req.body));
            }));
  http.Get("/news", Timed(metrics, "/news", [&](const Request&, Response& res) { Send(res, service.News()); }));
  http.Get("/paths", Timed(metrics, "/paths", [&](const Request&, Response& res) { Send(res, service.Paths()); }));
  http.Get(R"(/photo/(.+))", Timed(metrics, "/photo", [&](const Request& req, Response& res) {
             Send(res, service.Photo(req.matches[1].str()));
           }));
  // The operator's: from this host only, unless the options open them.
  const auto monitoring = [&](const Request& req) { return options.monitoringAnywhere || IsLoopback(req.remote_addr); };
  http.Get("/healthz", [&](const Request& req, Response& res) {
    Send(res, monitoring(req) ? service.Health() : Reply{403, "", "text/plain"});
  });
  http.Get("/metrics", [&](const Request& req, Response& res) {
    if (!monitoring(req)) return Send(res, Reply{403, "", "text/plain"});
    Send(res, Reply{200,
                    metrics.Text(PasswordChecksRun(), service.CredentialCacheHits(), service.ThrottledLogins()),
                    "text/plain; version=0.0.4"});
  });
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
    try {
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::cerr << "vellory-club: " << req.path << ": " << ex.what() << std::endl;
    } catch (...) {
    }
    res.status = 500;
  });

  const int port = options.port == 0 ? http.bind_to_any_port(options.host)
                                      : (http.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port <= 0) {
    std::cerr << "vellory-club: cannot listen on " << options.host << ":" << options.port << "\n";
    return 1;
  }
  std::atomic<bool> signalled{false};
  std::atomic<bool> listenEnded{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = true;
    // stop() does nothing before the listening loop runs, and a signal may
    // come as soon as the port is announced.
    while (!http.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    http.stop();
  });
  std::cout << "listening on " << options.host << ":" << port << std::endl;
  const bool served = http.listen_after_bind();
  listenEnded = true;
  // When the server ended by itself, wake the waiting thread (the signal
  // stays blocked everywhere, so only that thread takes it).
  if (!signalled) kill(getpid(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}

}  // namespace vellory::server
