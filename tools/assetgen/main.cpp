// assetgen: draws and synthesises every picture and sound of the game.
//   assetgen --out DIR                writes every manifest entry into DIR, plus assets.qrc
//   assetgen --scene FILE.png         a game frame with one target of each kind
//   assetgen --contact-sheet FILE.png every picture with its name (optionally only some)
//   assetgen --site DIR               the club server's pictures into DIR (PNG files)
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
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

  // Files of resources that left the manifest (or were renamed) go too, so
  // the folder holds exactly the current set.
  QStringList current{"assets.qrc", "assets.stamp", "assets.rcc"};
  for (const ManifestEntry& e : manifest) current << QString::fromStdString(FileNameOf(e));
  for (const QString& name : QDir(outDir).entryList({"*.png", "*.gif", "*.jpg", "*.mp3", "*.wav", "*.cur"}, QDir::Files))
    if (!current.contains(name)) QFile::remove(outDir + "/" + name);

  QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n";
  for (const ManifestEntry& e : manifest)
    if (IsEmbedded(e)) qrc += "  <file>" + QByteArray::fromStdString(FileNameOf(e)) + "</file>\n";
  qrc += "</qresource>\n</RCC>\n";
  return WriteIfChanged(outDir + "/assets.qrc", qrc) ? 0 : 1;
}

// The pictures the club server's pages show, as files; the folder keeps
// exactly those.
int GenerateSite(const QString& outDir) {
  QDir().mkpath(outDir);
  QStringList current;
  for (const ManifestEntry& e : Manifest()) {
    if (!IsOnSite(e)) continue;
    const QString name = QString::fromStdString(FileNameOf(e));
    current << name;
    if (!WriteIfChanged(outDir + "/" + name, Generate(e))) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(outDir + "/" + name));
      return 1;
    }
  }
  for (const QString& name : QDir(outDir).entryList({"*.png"}, QDir::Files))
    if (!current.contains(name)) QFile::remove(outDir + "/" + name);
  return 0;
}

// One picture of every picture resource with its name; families and
// multi-frame GIFs as rows of frames. For people to look at the whole set.
int ContactSheet(const QString& file, const QStringList& only) {
  struct Row { QString title; std::vector<QImage> frames; };
  std::vector<Row> rows;
  const auto& manifest = Manifest();
  for (size_t i = 0; i < manifest.size(); ++i) {
    const ManifestEntry& e = manifest[i];
    if (e.kind != AssetKind::Png && e.kind != AssetKind::Gif && e.kind != AssetKind::Jpeg &&
        e.kind != AssetKind::Cursor)
      continue;
    if (!only.isEmpty() && !only.contains(QString::fromStdString(e.name)) &&
        !only.contains(QString::fromStdString(e.family)))
      continue;
    const QByteArray bytes = Generate(e);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::vector<QImage> frames;
    const int count = std::max(1, reader.imageCount());
    for (int k = 0; k < count; ++k) {
      const QImage f = reader.read();
      if (f.isNull()) break;
      frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
    }
    const QString title = QString::fromStdString(e.family.empty() ? e.name : e.family + " *");
    if (!e.family.empty() && !rows.empty() && rows.back().title == title)
      rows.back().frames.insert(rows.back().frames.end(), frames.begin(), frames.end());
    else
      rows.push_back({title, frames});
  }
  const int sheetWidth = 1800, pad = 6, label = 16;
  auto scaled = [](const QImage& img) {
    if (img.width() > 480) return img.scaled(img.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (img.width() <= 24 && img.height() <= 32) return img.scaled(img.size() * 3);
    return img;
  };
  // Lay out first to know the height.
  int height = pad;
  for (const Row& r : rows) {
    int x = pad, rowH = 0;
    for (const QImage& f0 : r.frames) {
      const QImage f = scaled(f0);
      if (x + f.width() > sheetWidth) { height += rowH + pad; x = pad; rowH = 0; }
      x += f.width() + pad;
      rowH = std::max(rowH, f.height());
    }
    height += label + rowH + pad;
  }
  QImage sheet(sheetWidth, height, QImage::Format_ARGB32);
  sheet.fill(QColor(96, 104, 112));
  QPainter p(&sheet);
  int y = pad;
  for (const Row& r : rows) {
    p.setPen(Qt::white);
    p.drawText(pad, y + 12, r.title + QString("  (%1)").arg(r.frames.size()));
    y += label;
    int x = pad, rowH = 0;
    for (const QImage& f0 : r.frames) {
      const QImage f = scaled(f0);
      if (x + f.width() > sheetWidth) { y += rowH + pad; x = pad; rowH = 0; }
      // A checkerboard behind shows transparency.
      for (int cy = 0; cy < f.height(); cy += 8)
        for (int cx = 0; cx < f.width(); cx += 8)
          p.fillRect(x + cx, y + cy, std::min(8, f.width() - cx), std::min(8, f.height() - cy),
                     ((cx + cy) / 8) % 2 ? QColor(150, 150, 150) : QColor(190, 190, 190));
      p.drawImage(x, y, f);
      x += f.width() + pad;
      rowH = std::max(rowH, f.height());
    }
    y += rowH + pad;
  }
  p.end();
  return sheet.save(file) ? 0 : 1;
}

// The game scene composed as a frame of the game would be, in the game's
// drawing order, with one target of each kind on screen.
int Scene(const QString& file) {
  auto picture = [](const std::string& name) {
    for (const ManifestEntry& e : Manifest())
      if (e.name == name) return QImage::fromData(Generate(e)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::fprintf(stderr, "assetgen: no picture %s\n", name.c_str());
    return QImage();
  };
  struct Placed { const char* name; int x, y; };
  // Kinds 1-3 behind the forest, kind 4 between forest and water, 5-14 in front.
  const Placed behindForest[] = {{"GPtiz37", 560, 22}, {"GPtiz414", 820, 48}, {"GBall13", 800, 110}};
  const Placed beforeWater[] = {{"GAnti14", 600, 295}};
  const Placed front[] = {
      {"GFish24", 640, 360}, {"GFish112", 500, 380}, {"GFish512", 700, 440}, {"GFish43", 240, 480},
      {"GFish36", 380, 387}, {"GPtiz18", 60, 60}, {"GPtiz212", 600, 150}, {"GMan12", 120, 420},
      {"GMan25", 820, 390}, {"GDuck16", 880, 428},
  };
  QImage frame(960, 540, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&frame);
  p.drawImage(0, 0, picture("GBG000"));
  for (const Placed& t : behindForest) p.drawImage(t.x, t.y, picture(t.name));
  p.drawImage(0, 0, picture("Gbg003"));
  for (const Placed& t : beforeWater) p.drawImage(t.x, t.y, picture(t.name));
  p.drawImage(0, 0, picture("Gbg00207"));
  for (const Placed& t : front) p.drawImage(t.x, t.y, picture(t.name));
  p.drawImage(0, 340, picture("Gbg001"));
  p.drawImage(470, 190, picture("GBax9"));
  const QImage cartridge = picture("GBullet1");
  for (int i = 0; i < 5; ++i) p.drawImage(10 + 25 * i, 10, cartridge);
  // Score 1000 and 31 seconds left, at the game's digit places.
  const int scoreX[] = {270, 300, 330, 360};
  const char* score = "1000";
  for (int i = 0; i < 4; ++i) p.drawImage(scoreX[i], 5, picture(std::string("GNumberS") + score[i]));
  p.drawImage(170, 5, picture("GNumberT3"));
  p.drawImage(200, 5, picture("GNumberT1"));
  p.end();
  return frame.save(file) ? 0 : 1;
}

void Usage() {
  std::fprintf(stderr, "usage: assetgen --out DIR | --site DIR | --placeholders | --scene FILE.png | --contact-sheet FILE.png [NAME-OR-STEM ...]\n");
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
  } else if (args.size() == 3 && args[1] == "--site") {
    rc = GenerateSite(args[2]);
  } else if (args.size() == 2 && args[1] == "--placeholders") {
    // Entries still drawn as placeholders, one per line; none in a finished set.
    rc = 0;
    for (const ManifestEntry& e : Manifest())
      if (!HasRoutine(e)) {
        std::printf("%s\n", e.name.c_str());
        rc = 1;
      }
  } else if (args.size() == 3 && args[1] == "--scene") {
    rc = Scene(args[2]);
  } else if (args.size() >= 3 && args[1] == "--contact-sheet") {
    rc = ContactSheet(args[2], args.mid(3));
  } else {
    Usage();
  }
  return rc;
}
