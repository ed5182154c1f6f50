/*
 * Turns the arguments into a CommandLine in one pass, starting from the defaults set in options.h.
 * The loop checks each value as it reads it and stops at the first mistake. Rules that involve two
 * options wait until the loop has ended, so options may come in any order. The two address tests,
 * IsLoopback and IsPostgresAddress, serve those last rules and are open to other callers too.
 * Nothing is opened, created or read here: paths and addresses are only stored.
 */
#include "server/options.h"

#include <arpa/inet.h>

#include "club/protocol/codec.h"

namespace vellory::server {

// The defaults in this text are typed by hand, not taken from CommandLine: a default changed in
// options.h has to be changed here as well.
std::string Usage() {
  return
      "Usage: vellory-club [options]\n"
      "The reference club server: the club's accounts, game records, currency and\n"
      "profiles (POST /club), the World Top Ten (POST /wtt), the statistics (POST /stat),\n"
      "the news and paths files (GET /news, /paths) and the photos (GET /photo/NICK.jpg);\n"
      "and the club's public pages: the rankings (GET /), a member's card\n"
      "(GET /member/NICK) and the statistics (GET /stats).\n"
      "\n"
      "  --listen HOST:PORT         address to listen on (default 127.0.0.1:8765); port 0\n"
      "                             picks a free one; the chosen address is printed as\n"
      "                             \"listening on HOST:PORT\"\n"
      "  --data DIR                 folder of club.sqlite, photos/, news.txt and paths.txt\n"
      "                             (default ./club-data); created when missing\n"
      "  --database WHERE           the club's database: postgresql://USER@HOST:PORT/NAME\n"
      "                             (any libpq address; several instances may share it)\n"
      "                             or a SQLite file (default DIR/club.sqlite)\n"
      "  --photos DIR               the photo folder, shared with the FTP server and with\n"
      "                             the other instances (default DIR/photos)\n"
      "  --site DIR                 the public pages' stylesheet and pictures (default:\n"
      "                             site/ beside the executable, or the installed\n"
      "                             share/vellory-club/site)\n"
      "  --allow-remote             allow a HOST that is not a loopback address\n"
      "  --monitoring-anywhere      answer GET /metrics (Prometheus text) and GET /healthz\n"
      "                             from any address (default: loopback only)\n"
      "  --fast-hash                hash passwords with libsodium's smallest limits;\n"
      "                             for tests only, never for real members\n"
      "  --transfer-timeout SEC     how long a credit to another member waits for the\n"
      "                             sender's debit before it is dropped (default 60)\n"
      "  --rated-game-seconds SEC   the shortest time from a rated game's charge to its\n"
      "                             end-of-game save (default 30)\n"
    "  --max-connections N        open connections at most (default 10000); past it a\n"
      "                             new connection is closed at once\n"
      "  --max-connections-per-address N\n"
      "                             open connections at most from one client address\n"
      "                             (default 64)\n"
      "  --io-threads N             threads serving the connections (default: one per\n"
      "                             core); password checks and the database have their own\n"
      "  --head-timeout SEC         a request's head must arrive within SEC (default 10)\n"
      "  --body-timeout SEC         a request's body must arrive within SEC (default 30)\n"
      "  --idle-timeout SEC         a kept-alive connection with no request closes after\n"
      "                             SEC (default 30)\n"
"  --trusted-proxy ADDR       a reverse proxy at ADDR (an IP address; the option may\n"
      "                             repeat): its requests count against the client that\n"
      "                             the last X-Forwarded-For entry names, and the\n"
      "                             per-address cap does not apply to its connections\n"
      "  --config FILE              read the settings file (vellory.conf) before anything\n"
      "  --ftp-login-env            print VELLORY_FTP_USER=, VELLORY_FTP_PASSWORD= and\n"
      "                             VELLORY_FTP_PORT= lines from the settings and exit\n"
      "  --import FILE              copy the club of a SQLite file (the server that uses\n"
      "                             it stopped) into the PostgreSQL --database, which\n"
      "                             must hold no club yet, and exit\n"
      "  --help                     show this text and exit\n"
      "\n"
      "SIGINT or SIGTERM stops the server cleanly.\n";
}

// Compares the spelling and resolves no name. The bracketed form is needed because --listen
// [::1]:8765 leaves its brackets in the host.
bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// libpq knows both spellings of the scheme. Any other text counts as a SQLite file, and so does
// the empty default.
bool IsPostgresAddress(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

namespace {

// Takes seconds but returns milliseconds, the unit of the CommandLine fields. The value is widened
// to 64 bits before the multiplication: 3000000 seconds make 3000000000 ms, more than a 32-bit
// integer holds.
std::optional<int64_t> Seconds(const std::string& text) {
  const auto v = club::ParseInt(text, false);
  if (!v) return std::nullopt;
  return static_cast<int64_t>(*v) * 1000;
}

}  // namespace

// A repeated option overwrites its earlier value, except --trusted-proxy, which adds to a list.
// The caller may pass a null error when it does not want the reason.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine c;
  // Gives back std::nullopt itself, so that "return fail(...)" both records the reason and makes
  // the function's empty result.
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tells only that another argument follows, not that it looks like a value: in "--data --help"
    // the folder is named "--help".
    const bool hasValue = i + 1 < args.size();
    // Parsing goes on after --help, so a mistake elsewhere on the line still makes the whole call
    // fail.
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--allow-remote") {
      c.allowRemote = true;
    } else if (a == "--monitoring-anywhere") {
      c.monitoringAnywhere = true;
    } else if (a == "--fast-hash") {
      c.fastHash = true;
    } else if (a == "--ftp-login-env") {
      c.ftpLoginEnv = true;
    } else if (!hasValue && (a == "--listen" || a == "--data" || a == "--database" || a == "--photos" ||
                             a == "--site" || a == "--config" || a == "--import" || a == "--transfer-timeout" ||
                             a == "--rated-game-seconds" || a == "--max-connections" ||
                             a == "--max-connections-per-address" || a == "--head-timeout" ||
                             a == "--body-timeout" || a == "--idle-timeout" || a == "--trusted-proxy" || a == "--io-threads")) {
      // This test comes before the branches that read args[++i], which therefore need no bounds
      // check. A new option with a value must be added to the list above, or it would read past
      // the end when it is the last argument.
      return fail(a + " needs a value");
    } else if (a == "--listen") {
      const std::string v = args[++i];
      // The last colon splits host from port, since an IPv6 host has colons of its own:
      // "[::1]:8765" gives "[::1]" and 8765.
      const std::size_t colon = v.rfind(':');
      const auto port = colon == std::string::npos ? std::nullopt : club::ParseInt(v.substr(colon + 1), false);
      // Port 0 passes, as it asks for a free port. A colon in first place means an empty host, as
      // in ":8765", and is refused; so is a value without a colon, whose port is empty.
      if (!port || *port > 65535 || colon == 0) return fail("--listen wants HOST:PORT, got " + v);
      c.host = v.substr(0, colon);
      c.port = *port;
    } else if (a == "--data") {
      c.dataDir = args[++i];
    } else if (a == "--database") {
      c.database = args[++i];
    } else if (a == "--photos") {
      c.photosDir = args[++i];
    } else if (a == "--site") {
      c.siteDir = args[++i];
    } else if (a == "--config") {
      c.configFile = args[++i];
    } else if (a == "--import") {
      c.importFile = args[++i];
    } else if (a == "--transfer-timeout" || a == "--rated-game-seconds") {
      // The reference a was bound before ++i moves on, so it still names the option in the message
      // and in the choice of field below. Zero is accepted here, unlike for the connection
      // timeouts.
      const auto ms = Seconds(args[++i]);
      if (!ms) return fail(a + " wants a whole number of seconds");
      (a == "--transfer-timeout" ? c.transferTimeoutMs : c.ratedGameMinMs) = *ms;
    } else if (a == "--trusted-proxy") {
      const std::string& address = args[++i];
      // Sixteen bytes hold an IPv6 address, the larger of the two kinds. The parsed bytes serve
      // only as a check: the list keeps the address as it was typed, and host names are refused.
      unsigned char bytes[16];
      if (inet_pton(AF_INET, address.c_str(), bytes) != 1 && inet_pton(AF_INET6, address.c_str(), bytes) != 1)
        return fail("--trusted-proxy wants an IP address, got " + address);
      c.trustedProxies.push_back(address);
    } else if (a == "--head-timeout" || a == "--body-timeout" || a == "--idle-timeout") {
      const auto ms = Seconds(args[++i]);
      // A zero would leave a request no time to arrive, so the least is 1 second, stored as 1000
      // ms.
      if (!ms || *ms == 0) return fail(a + " wants a whole number of seconds, 1 or more");
      (a == "--head-timeout" ? c.headTimeoutMs : a == "--body-timeout" ? c.bodyTimeoutMs : c.idleTimeoutMs) = *ms;
    } else if (a == "--io-threads") {
      const auto n = club::ParseInt(args[++i], false);
      // The default of 0, one thread per core, cannot be typed; leaving the option out selects it.
      if (!n || *n < 1 || *n > 256) return fail(a + " wants a number from 1 to 256");
      c.ioThreads = *n;
    } else if (a == "--max-connections" || a == "--max-connections-per-address") {
      const auto n = club::ParseInt(args[++i], false);
      // Both caps share this range and are not compared with each other, so the cap per address
      // may exceed the total.
      if (!n || *n < 1 || *n > 1'000'000) return fail(a + " wants a number from 1 to 1000000");
      (a == "--max-connections" ? c.maxConnections : c.maxConnectionsPerAddress) = static_cast<int>(*n);
    } else {
      // Arguments without dashes end here too: the program takes no positional ones.
      return fail("unknown option " + a);
    }
  }
  // Checked after the loop so that --import may stand before --database. Without --database the
  // text is empty, which is no PostgreSQL address, and the import is refused.
  if (!c.importFile.empty() && !IsPostgresAddress(c.database))
    return fail("--import copies into a PostgreSQL database: give it as --database postgresql://...");
  if (!c.allowRemote && !IsLoopback(c.host))
    return fail("refusing to listen on " + c.host + ", which is not a loopback address (see --allow-remote)");
  return c;
}

}  // namespace vellory::server
