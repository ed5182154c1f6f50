#include "platform/assets/resources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QResource>
#include <mutex>

namespace vellory::platform {
namespace {

QString Key(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper();
}

// Upper-cased resource name -> resource path. Built on first use and rebuilt
// if a bundle is registered later.
QHash<QString, QString>& Index() {
  static QHash<QString, QString> index;
  return index;
}
// Names read from other files (RedirectResource); guarded by IndexMutex.
QHash<QString, QString>& Redirects() {
  static QHash<QString, QString> redirects;
  return redirects;
}

bool& IndexStale() {
  static bool stale = true;
  return stale;
}

// Sprites are decoded on several threads: the first lookups may race to build
// the index.
std::mutex& IndexMutex() {
  static std::mutex mutex;
  return mutex;
}

const QHash<QString, QString>& CurrentIndex() {
  std::lock_guard lock(IndexMutex());
  auto& index = Index();
  if (IndexStale()) {
    index.clear();
    QDirIterator it(":/assets", QDir::Files);
    while (it.hasNext()) {
      const QString path = it.next();
      index.insert(QFileInfo(path).completeBaseName().toUpper(), path);
    }
    IndexStale() = false;
  }
  return index;
}

}  // namespace

void MarkResourceIndexStale() {
  std::lock_guard lock(IndexMutex());
  IndexStale() = true;
}

std::string FrameName(std::string_view stem, int frame) {
  return std::string(stem) + std::to_string(frame);
}

std::string LayerFrameName(std::string_view stem, int frame) {
  std::string n = std::to_string(frame);
  if (n.size() < 2) n.insert(0, "0");
  return std::string(stem) + n;
}

bool HasResource(std::string_view name) { return CurrentIndex().contains(Key(name)); }

void RedirectResource(std::string_view name, const QString& path) {
  std::lock_guard lock(IndexMutex());
  if (path.isEmpty()) Redirects().remove(Key(name));
  else Redirects().insert(Key(name), path);
}

QString ResourcePath(std::string_view name) {
  {
    std::lock_guard lock(IndexMutex());
    const auto redirected = Redirects().constFind(Key(name));
    if (redirected != Redirects().constEnd()) return *redirected;
  }
  return CurrentIndex().value(Key(name));
}

QByteArray ResourceBytes(std::string_view name) {
  const QString path = ResourcePath(name);
  if (path.isEmpty()) return {};
  // A resource stored uncompressed in the bundle, which stays registered for
  // the whole run, is handed out where it lies instead of as a heap copy.
  if (const QResource embedded(path);
      embedded.isValid() && embedded.compressionAlgorithm() == QResource::Compression::NoCompression)
    return QByteArray::fromRawData(reinterpret_cast<const char*>(embedded.data()), embedded.size());
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage LoadImageResource(std::string_view name) {
  const QString path = ResourcePath(name);
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  return reader.read();
}

}  // namespace vellory::platform
