// A PostgreSQL server of the test's own: initdb in a temporary folder (or a
// copy of the cluster that VELLORY_PG_TEMPLATE names, made once per test run
// by tests/support/pg_template.sh), then `postgres` on 127.0.0.1, a free port
// and a socket in that folder. Under
// root both run as "nobody" (PostgreSQL refuses root). The postmaster is a
// tied child that gets SIGINT (a fast shutdown) when the test process dies;
// a normal end stops it with `pg_ctl stop`. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/tied_child.h"

#ifndef VELLORY_PG_BINDIR
#define VELLORY_PG_BINDIR "/usr/lib/postgresql/15/bin"
#endif

namespace vellory::testing {

class PgServer {
 public:
  PgServer() {
    // Not under $TMPDIR: the tests point it at a folder only they may enter,
    // and the socket's path must stay short.
    std::string pattern = "/tmp/vellory-pg-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      error_ = "no temporary folder";
      return;
    }
    dir_ = pattern;
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody || ::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        error_ = "cannot give the folder to nobody";
        return;
      }
    }
    // A copy of the test run's template cluster costs a twentieth of initdb.
    const char* templ = std::getenv("VELLORY_PG_TEMPLATE");
    const bool copied = templ && *templ && std::filesystem::is_directory(templ) &&
                        RunToEnd({"/bin/cp", "-a", std::string(templ), Data()}) == 0;
    if (!copied && RunToEnd({Bin("initdb"), "-D", Data(), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                             "--locale=C", "--no-sync", "--no-instructions"}) != 0) {
      error_ = "initdb failed";
      return;
    }
    for (int tries = 0; tries < 3 && !Start(); ++tries) {
    }
  }
  ~PgServer() {
    Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  // The one server of the test process, started at first use.
  static PgServer& Shared() {
    static PgServer server;
    return server;
  }

  bool Running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }

  std::string Url(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

  // A new empty database; its address, or "" (see error()).
  std::string NewDatabase() {
    const std::string name = "club" + std::to_string(++databases_);
    // A name is no value: it cannot be a parameter, and it is ours.
    if (!Execute("postgres", "CREATE DATABASE " + name)) return "";
    return Url(name);
  }

  // Runs one statement in `database`; false (and error()) when it fails.
  bool Execute(const std::string& database, const std::string& sql) {
    std::unique_ptr<PGconn, void (*)(PGconn*)> conn(PQconnectdb(Url(database).c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
      error_ = PQerrorMessage(conn.get());
      return false;
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      error_ = PQerrorMessage(conn.get());
      return false;
    }
    return true;
  }

  // Starts the postmaster (again, after Stop(): same data and port) and
  // waits until it answers.
  bool Start() {
    if (Running()) return true;
    if (port_ == 0) port_ = FreePort();
    std::vector<std::string> args = {Bin("postgres"), "-D", Data(), "-k", dir_.string(), "-h", "127.0.0.1", "-p",
                                     std::to_string(port_), "-c", "fsync=off", "-c", "synchronous_commit=off",
                                     "-c", "full_page_writes=off", "-c", "max_connections=200"};
    pid_ = Spawn(args);
    const std::string ping = "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=postgres user=postgres";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (PQping(ping.c_str()) == PQPING_OK) return true;
      int status = 0;
      if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "postgres did not start on port " + std::to_string(port_);
    Kill();
    port_ = 0;
    return false;
  }

  // `pg_ctl stop` (fast: open connections are ended), then waits for the
  // postmaster; SIGKILL if it outlives thirty seconds.
  void Stop() {
    if (!Running()) return;
    RunToEnd({Bin("pg_ctl"), "stop", "-D", Data(), "-m", "fast", "-w", "-t", "30"});
    Kill();
  }

 private:
  static std::string Bin(const char* name) { return std::string(VELLORY_PG_BINDIR) + "/" + name; }
  std::string Data() const { return (dir_ / "data").string(); }

  // The command as an unprivileged user when the test runs as root, in the
  // server's folder (that user may not enter the test's); its parent-death
  // signal is set after the change of user, which clears it.
  std::vector<std::string> AsServerUser(std::vector<std::string> args) const {
    std::vector<std::string> prefix = {"/usr/bin/setpriv"};
    if (::geteuid() == 0) prefix.insert(prefix.end(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    prefix.insert(prefix.end(), {"--pdeathsig", "INT", "--", "/usr/bin/env", "--chdir=" + dir_.string()});
    args.insert(args.begin(), prefix.begin(), prefix.end());
    return args;
  }

  pid_t Spawn(std::vector<std::string> args) const {
    args = AsServerUser(std::move(args));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return SpawnTiedChild(argv[0], argv.data(), -1, /*quietStderr=*/true);
  }

  // Runs a command to its end (at most a minute); its exit status, or -1.
  int RunToEnd(std::vector<std::string> args) const { return Reap(Spawn(std::move(args)), std::chrono::seconds(60)); }

  void Kill() {
    Reap(pid_, std::chrono::seconds(30));
    pid_ = -1;
  }

  // Waits for the child to end, and kills it past `limit`; its exit status,
  // or -1 when it did not exit by itself.
  static int Reap(pid_t pid, std::chrono::seconds limit) {
    if (pid <= 0) return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
    return port;
  }

  std::filesystem::path dir_;
  std::string error_;
  pid_t pid_ = -1;
  int port_ = 0;
  int databases_ = 0;
};

// The store the club tests run against: VELLORY_TEST_STORE=postgresql puts
// each server on a fresh database of the shared PostgreSQL server; anything
// else leaves the server's own SQLite file.
inline bool TestStoreIsPostgres() {
  const char* store = std::getenv("VELLORY_TEST_STORE");
  return store && std::string(store) == "postgresql";
}

// The server options for that store; *error says why there are none.
inline std::vector<std::string> TestStoreOptions(std::string* error) {
  if (!TestStoreIsPostgres()) return {};
  PgServer& pg = PgServer::Shared();
  const std::string url = pg.Running() ? pg.NewDatabase() : "";
  if (url.empty()) {
    *error = "PostgreSQL: " + pg.error();
    return {};
  }
  return {"--database", url};
}

}  // namespace vellory::testing
