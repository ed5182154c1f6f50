// assetgen: draws and synthesises every picture and sound of the game.
//   assetgen --out DIR   writes every manifest entry into DIR, plus assets.qrc
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "art.h"
#include "manifest.h"

using namespace vellory::assets;

namespace {

// Rewrites a file only when its bytes change, so unchanged assets keep their
// time stamps and the build does not repackage them.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;
  old.close();
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int GenerateAll(const QString& outDir) {
  QDir().mkpath(outDir);
  const auto& manifest = Manifest();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  auto worker = [&] {
    for (size_t i; (i = next++) < manifest.size();) {
      const ManifestEntry& e = manifest[i];
      try {
        if (!WriteIfChanged(outDir + "/" + QString::fromStdString(FileNameOf(e)), Generate(e)))
          throw std::runtime_error("cannot write file");
      } catch (const std::exception& ex) {
        std::lock_guard<std::mutex> lock(errorLock);
        std::fprintf(stderr, "assetgen: %s: %s\n", e.name.c_str(), ex.what());
        failed = true;
      }
    }
  };
  const unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  if (failed) return 1;

  QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n";
  for (const ManifestEntry& e : manifest)
    if (IsEmbedded(e)) qrc += "  <file>" + QByteArray::fromStdString(FileNameOf(e)) + "</file>\n";
  qrc += "</qresource>\n</RCC>\n";
  return WriteIfChanged(outDir + "/assets.qrc", qrc) ? 0 : 1;
}

void Usage() {
  std::fprintf(stderr, "usage: assetgen --out DIR\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs a GUI application; it never opens a window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  QElapsedTimer timer;
  timer.start();
  int rc = 2;
  if (args.size() == 3 && args[1] == "--out") {
    rc = GenerateAll(args[2]);
    std::printf("assetgen: %zu resources in %.1f s\n", Manifest().size(), timer.elapsed() / 1000.0);
  } else {
    Usage();
  }
  return rc;
}
