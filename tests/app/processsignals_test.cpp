// The file-size signal: past a small `ulimit -f` a write of the program must
// fail as a write, with the earlier file whole, instead of ending the process.
#include "app/processsignals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/core/system.h"

namespace {

// Runs in the death test's child: limits files to 1 KB, rewrites `path` with
// 8 KB and exits 0 when the write failed and left the old bytes in place.
[[noreturn]] void WritePastTheLimit(const QString& path, bool ignore) {
  if (ignore) vellory::IgnoreFileSizeSignal();
  const rlimit limit{1024, 1024};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
  const bool written = vellory::platform::WriteFileAtomic(path, QByteArray(8192, 'n'));
  QFile file(path);
  const bool intact = file.open(QIODevice::ReadOnly) && file.readAll() == "old settings";
  ::_exit(!written && intact ? 0 : 1);
}

TEST(ProcessSignals, WritePastTheFileSizeLimitFailsAsAWrite) {
  const struct {
    const char* name;
    bool ignore;
    std::function<bool(int)> ends;
  } cases[] = {
      // Without the set-up the kernel ends the process: what the player saw.
      {"as it was", false, testing::KilledBySignal(SIGXFSZ)},
      {"signal ignored", true, testing::ExitedWithCode(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Vellory.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old settings");
    file.close();
    EXPECT_EXIT(WritePastTheLimit(path, c.ignore), c.ends, "");
    // A write that failed as a write cleans up after itself.
    if (c.ignore) {
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Vellory.ini"});
    }
  }
}

}  // namespace
