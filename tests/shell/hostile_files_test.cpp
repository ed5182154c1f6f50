// Whatever stands in the place of the settings file or the champions table
// (a FIFO, a link to an endless device, a huge file), a start neither hangs
// nor aborts nor spends memory on it. Each read runs in a child process with
// a cap on its memory, so a fault shows as a dead child, not a dead test run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "shell/champions.h"
#include "shell/settings.h"

using namespace vellory;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The process's address space now, in bytes.
rlim_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `read` in a child that may grow by 64 MB at most; true when it ended
// normally.
bool EndsNormallyInAChild(const std::function<void()>& read) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The sanitizer reserves terabytes of address space: no cap under it.
    if (!kAddressSanitizer) {
      const rlim_t cap = AddressSpace() + (rlim_t{64} << 20);
      struct rlimit memory {cap, cap};
      ::setrlimit(RLIMIT_AS, &memory);
    }
    // A guard against a hang, never reached by a read that works.
    ::alarm(60);
    // Nothing may leave the child but its exit status: an exception would
    // run the rest of the test suite in it.
    try {
      read();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(HostileLocalFiles, NeitherHangNorAbortNorCostMemory) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
      {"a link to /dev/zero", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
      {"ten megabytes of line feeds",
       [](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         out << std::string(10 << 20, '\n');
         return static_cast<bool>(out);
       }},
      {"one line of ten megabytes",
       [](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         out << std::string(10 << 20, 'x');
         return static_cast<bool>(out);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString ini = dir.filePath(kSettingsFileName);
    const QString clb = dir.filePath(kChampionsFileName);
    QFile::remove(ini);
    QFile::remove(clb);
    ASSERT_TRUE(c.make(QFile::encodeName(ini).toStdString()));
    ASSERT_TRUE(c.make(QFile::encodeName(clb).toStdString()));

    EXPECT_TRUE(EndsNormallyInAChild([&] {
      // Nothing usable in it: the values before reading, no server paths.
      if (ReadSettingsFile(ini, nullptr)) ::_exit(2);
      if (Settings().Nick != DefaultSettings().Nick) ::_exit(3);
    }));
    EXPECT_TRUE(EndsNormallyInAChild([&] {
      if (CheckChampions(clb) != ChampionsStatus::Invalid) ::_exit(2);
      if (LowestScore(clb)) ::_exit(3);
      if (AddResult("Ann", 5000, clb).place != 0) ::_exit(4);
      (void)ReadChampionRows(clb);
    }));
  }
}
