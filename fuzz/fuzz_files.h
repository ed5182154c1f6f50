// What the fuzz targets of the local files share: a private folder for the
// file under test, and the check that stops the run when a property breaks.
#pragma once

#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vellory::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// A fresh private folder for this run, in memory where the system has one
// (every input is written and read back).
inline const QString& Folder() {
  static const QString folder = [] {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = base + "/vellory-fuzz-XXXXXX";
    Require(::mkdtemp(path.data()) != nullptr, "a private folder");
    return QString::fromStdString(path) + QLatin1Char('/');
  }();
  return folder;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "the input written");
}

}  // namespace vellory::fuzz
