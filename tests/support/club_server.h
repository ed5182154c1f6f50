// The vellory-club executable for tests: started on a free loopback port with
// a fresh data folder, stopped (and the folder removed) when destroyed. Every
// wait is bounded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/tied_child.h"


namespace vellory::testing {

class ClubServer {
 public:
  // `extra` follows "--listen 127.0.0.1:0 --data DIR --fast-hash" (without
  // --fast-hash when `fastHash` is false: passwords hashed as for members).
  explicit ClubServer(const std::string& executable, std::vector<std::string> extra = {}, bool fastHash = true) {
    std::string pattern = (std::filesystem::temp_directory_path() / "club-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error_ = "no data folder";
      return;
    }
    dir_ = pattern;
    Start(executable, std::move(extra), fastHash);
  }
  ~ClubServer() {
    Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ClubServer(const ClubServer&) = delete;
  ClubServer& operator=(const ClubServer&) = delete;

  bool Running() const { return port_ > 0; }
  // Why it is not running: what it printed instead of its port.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::filesystem::path& dir() const { return dir_; }

  // SIGTERM, then SIGKILL after ten seconds. Empty when the server ended by
  // itself with status 0, else what went wrong.
  std::string Stop() {
    if (pid_ <= 0) return "";
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    port_ = 0;
    if (!ended) return "the server did not stop on SIGTERM";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the server ended with status " + std::to_string(status);
    return "";
  }

 private:
  void Start(const std::string& executable, std::vector<std::string> extra, bool fastHash) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
      error_ = "no pipe";
      return;
    }
    std::vector<std::string> args = {executable, "--listen", "127.0.0.1:0", "--data", dir_.string()};
    if (fastHash) args.push_back("--fast-hash");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = SpawnTiedChild(argv[0], argv.data(), out[1], /*quietStderr=*/false);
    ::close(out[1]);
    if (pid_ < 0) {
      pid_ = -1;
      ::close(out[0]);
      error_ = "cannot start " + executable;
      return;
    }

    // "listening on 127.0.0.1:PORT", within ten seconds.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[128];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ <= 0) {
      port_ = 0;
      error_ = "the server said: " + line;
      Stop();
    }
  }

  std::filesystem::path dir_;
  std::string error_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vellory::testing
