// The command line of vellory-club.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellory::server {

struct CommandLine {
  std::string host = "127.0.0.1";
  int port = 8765;  // 0: any free port
  std::string dataDir = "club-data";
  // A postgresql:// address, or a SQLite file; empty: DATADIR/club.sqlite.
  std::string database;
  // Empty: DATADIR/photos.
  std::string photosDir;
  // The public pages' stylesheet and pictures; empty: beside the executable.
  std::string siteDir;
  bool allowRemote = false;
  // /metrics and /healthz answer any address, not only loopback.
  bool monitoringAnywhere = false;
  bool fastHash = false;
  int64_t transferTimeoutMs = 60'000;
  int64_t ratedGameMinMs = 30'000;
  // Open connections at most, in all and from one client address; past a cap
  // a new connection is closed at once.
  int maxConnections = 10'000;
  int maxConnectionsPerAddress = 64;
  // Threads serving connections; 0: one per core.
  int ioThreads = 0;
  // A request's head must arrive within headTimeout of the connection or of
  // its first byte, its body within bodyTimeout; a kept-alive connection
  // with no request closes after idleTimeout.
  int64_t headTimeoutMs = 10'000;
  int64_t bodyTimeoutMs = 30'000;
  int64_t idleTimeoutMs = 30'000;
  // Reverse proxies whose X-Forwarded-For names the client: the login
  // throttle counts against that address, and the per-address cap leaves
  // the proxy's own connections alone.
  std::vector<std::string> trustedProxies;
  std::string configFile;
  bool ftpLoginEnv = false;
  // A SQLite club file to copy into the PostgreSQL --database, then exit.
  std::string importFile;
  bool help = false;
};

// The options' documentation, for --help.
std::string Usage();

// Reads the arguments (without the program name). On a mistake: nothing, and
// *error says what.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopback(const std::string& host);

// Whether --database names a PostgreSQL server rather than a SQLite file.
bool IsPostgresAddress(const std::string& database);

}  // namespace vellory::server
