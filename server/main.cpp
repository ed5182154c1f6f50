// vellory-club: the reference club server over HTTP: options, settings and
// the store, then the HTTP layer (server/http.cpp). It logs only its address
// and its failures, never a request's body, cookie or password.
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"
#include "server/clubcopy.h"
#include "server/http.h"
#include "server/options.h"
#include "server/pgstore.h"
#include "server/service.h"
#include "server/site.h"
#include "server/sqlitestore.h"

namespace {

using namespace vellory;
using namespace vellory::server;

std::unique_ptr<Store> OpenStore(const CommandLine& options) {
  if (IsPostgresAddress(options.database)) return OpenPgStore(options.database);
  const std::string file = options.database.empty()
                               ? (std::filesystem::path(options.dataDir) / "club.sqlite").string()
                               : options.database;
  return std::make_unique<SqliteStore>(file);
}

int PrintFtpLogin() {
  const AppConfig& c = Config();
  std::cout << "VELLORY_FTP_USER=" << DecodeText(c.FtpUser, c.ClubKey) << "\n"
            << "VELLORY_FTP_PASSWORD=" << DecodeText(c.FtpPassword, c.ClubKey) << "\n"
            << "VELLORY_FTP_PORT=" << c.FtpPort << std::endl;
  return 0;
}

int Import(const CommandLine& options) {
  try {
    const int64_t rows = CopyClubToPostgres(options.importFile, options.database);
    std::cout << "copied " << rows << " rows from " << options.importFile << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vellory-club: " << e.what() << std::endl;
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write of the database or a photo fails as a
  // write instead of ending the server.
  ::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::cerr << "vellory-club: " << error << "\n" << Usage();
    return 2;
  }
  if (options->help) {
    std::cout << Usage();
    return 0;
  }
  if (!options->configFile.empty()) {
    std::string problems;
    if (!LoadConfigFile(options->configFile, MutableConfig(), &problems))
      std::cerr << "vellory-club: cannot read " << options->configFile << "\n";
    else if (!problems.empty())
      std::cerr << "vellory-club: " << options->configFile << ":\n" << problems;
  }
  if (options->ftpLoginEnv) return PrintFtpLogin();
  if (!options->importFile.empty()) return Import(*options);

  // SIGINT and SIGTERM are taken by one waiting thread; every other thread,
  // the server's pool included, inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    std::filesystem::create_directories(options->dataDir);
    const std::unique_ptr<Store> store = OpenStore(*options);
    // Earlier versions told "Bob" from "bob": such members keep their nicks,
    // and the operator learns who they are.
    for (const std::string& twin : store->FoldEarlierNicks())
      std::cerr << "vellory-club: the nick \"" << club::Cp1251ToUtf8(twin)
                << "\" differs from another member's in case only; both are kept\n";
    ServiceOptions serviceOptions;
    serviceOptions.photosDir = options->photosDir;
    serviceOptions.fastHash = options->fastHash;
    serviceOptions.transferTimeoutMs = options->transferTimeoutMs;
    serviceOptions.ratedGameMinMs = options->ratedGameMinMs;
    ClubService service(*store, options->dataDir, serviceOptions);

    std::error_code ec;
    const std::filesystem::path siteDir =
        options->siteDir.empty() ? DefaultSiteFolder(std::filesystem::read_symlink("/proc/self/exe", ec))
                                 : std::filesystem::path(options->siteDir);
    // Asked as a browser asks for it: the nick in UTF-8.
    Site site(*store, siteDir, [&service](const std::string& nick) {
      return service.Photo(club::Cp1251ToUtf8(nick) + ".jpg").status == 200;
    });
    // The club works without its pages' files; the pages then come bare.
    if (!site.HasFiles()) std::cerr << "vellory-club: no stylesheet in " << siteDir << " (see --site)\n";

    return ServeHttp(*options, service, site, stopSignals);
  } catch (const std::exception& e) {
    std::cerr << "vellory-club: " << e.what() << "\n";
    return 1;
  }
}
