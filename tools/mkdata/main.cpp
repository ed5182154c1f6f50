// Writes the data files shipped beside the executable: a valid champions
// table and a complete settings file with the installation's first values.
// Usage: mkdata --out FOLDER
#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstring>

#include "platform/core/system.h"
#include "shell/champions.h"
#include "shell/settings.h"
#include "shell/words.h"

namespace {

bool Write(const QString& folder, const char* name, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  if (vellory::platform::WriteFileAtomic(path, bytes)) return true;
  std::fprintf(stderr, "mkdata: cannot write %s\n", path.toLocal8Bit().constData());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: mkdata --out FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "mkdata: cannot create %s\n", argv[2]);
    return 1;
  }
  vellory::Words() = {};
  vellory::Settings() = vellory::ShippedSettings();
  const bool ok = Write(folder, vellory::kChampionsFileName, vellory::ShippedChampionsTable()) &&
                  Write(folder, vellory::kSettingsFileName, vellory::SettingsFileBytes());
  return ok ? 0 : 1;
}
