/*
 * Reads the process's memory from the kernel, the allocator and the picture holders, and keeps a
 * peak for each phase of a run. ReadMemory gathers one set of figures, MemoryPhase folds it into
 * its peak, and MemoryRun decides by timers which phase the samples go to. The phases share one
 * pointer, current_, and while it is null the periodic sampler records nothing. Everything runs
 * from the Qt event loop, so the figures are complete only once that loop has run through the last
 * phase.
 */
#include "memory_probe.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/mainstate.h"
#include "app/mainwindow.h"
#include "clubui/clubwindow.h"
#include "game/gamestate.h"
#include "platform/assets/resources.h"
#include "platform/widgets/gifplayer.h"

namespace vellory {
namespace {

constexpr double kMb = 1024.0 * 1024.0;

}  // namespace

// The colon in the key keeps a field from matching a longer name that starts the same. The kernel
// gives these values in kB, so 20480 comes back as 20 MB.
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  return 0;
}

size_t PictureBytes(const TForm1& form) {
  // FrameBitmap and the game picture: two 960x540 32-bit images.
  size_t bytes = form.Assets().BytesHeld() + 2u * kSceneWidth * kSceneHeight * 4u;
  bytes += static_cast<size_t>(Main().MenuBackground.sizeInBytes());
  for (QWidget* w : QApplication::allWidgets())
    if (const auto* player = qobject_cast<const platform::GifPlayer*>(w)) bytes += player->BytesHeld();
  return bytes;
}

size_t EmbeddedBytesResident() {
  // /proc/self/pagemap: one 64-bit entry per virtual page, bit 63 "present".
  const std::span<const unsigned char> blob = platform::EmbeddedAssetData();
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(blob.data()) / page;
  // The last byte's page, not the one after the end: with 4096-byte pages, a blob at 0x1800 of
  // 0x1000 bytes spans pages 1 to 2, two entries.
  const uintptr_t last = (reinterpret_cast<uintptr_t>(blob.data()) + blob.size() - 1) / page;
  std::vector<uint64_t> entries(last - first + 1);
  const int fd = open("/proc/self/pagemap", O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t got = pread(fd, entries.data(), entries.size() * sizeof(uint64_t),
                            static_cast<off_t>(first * sizeof(uint64_t)));
  close(fd);
  // A short read counts as a failure, so 0 can also mean that the page map could not be read.
  if (got != static_cast<ssize_t>(entries.size() * sizeof(uint64_t))) return 0;
  return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                           [](uint64_t e) { return (e >> 63) & 1; })) * page;
}

MemoryFigures ReadMemory(const TForm1& form) {
  MemoryFigures m;
  m.rssMb = StatusMb("VmRSS");
  m.hwmMb = StatusMb("VmHWM");
  const struct mallinfo2 heap = mallinfo2();
  m.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / kMb;
  m.picturesMb = static_cast<double>(PictureBytes(form)) / kMb;
  m.embeddedMb = static_cast<double>(EmbeddedBytesResident()) / kMb;
  return m;
}

void MemoryPhase::Sample(const TForm1& form) {
  const MemoryFigures now = ReadMemory(form);
  // Kept aside because the next step may replace the whole peak. The breakdown stays that of the
  // single moment with the highest rssMb, while hwmMb rises on its own.
  const double hwm = std::max(peak_.hwmMb, now.hwmMb);
  if (now.rssMb >= peak_.rssMb) peak_ = now;
  peak_.hwmMb = hwm;
}

QString MemoryPhase::Line(const QString& name) const {
  const auto field = [&name](const char* what, double value) {
    return QString("%1_%2=%3 ").arg(name, what, QString::number(value, 'f', 1));
  };
  return (field("rss_mb", peak_.rssMb) + field("hwm_mb", peak_.hwmMb) + field("heap_mb", peak_.heapMb) +
          field("pictures_mb", peak_.picturesMb) + field("embedded_mb", peak_.embeddedMb) +
          field("rest_mb", peak_.RestMb()))
      .trimmed();
}

// The one-shot timers capture this, so the object must outlive them.
MemoryRun::MemoryRun(TForm1& form, int menuMs, int clubMs, int clubOpenMs, int gameMs, const QString& screenshots)
    : form_(form) {
  sampler_.setInterval(100);
  QObject::connect(&sampler_, &QTimer::timeout, [this] {
    if (current_) current_->Sample(form_);
  });
  sampler_.start();
  QTimer::singleShot(menuMs, [this] { current_ = &menu_; });
  QTimer::singleShot(clubMs, [this, clubOpenMs, screenshots] { OpenClubWindow(clubOpenMs, screenshots); });
  QTimer::singleShot(gameMs, [this] { current_ = &game_; });
}

void MemoryRun::OpenClubWindow(int openMs, const QString& screenshots) {
  menu_.Sample(form_);
  current_ = &club_;
  TFAcc1 window(false, &form_);
  // Runs inside exec's nested event loop, where the sampler and the game's timer also keep firing.
  // With the window as context, the call is dropped if the window is gone first.
  QTimer::singleShot(openMs, &window, [&] {
    club_.Sample(form_);
    if (!screenshots.isEmpty()) window.grab().save(QDir(screenshots).filePath("club.png"));
    window.close();
  });
  window.exec();
  // A busy machine may have started the game under the window: its
  // figures then hold the club window's too.
  if (current_ == &club_) current_ = nullptr;
  else clubOverran_ = true;
}

QString MemoryRun::Lines() const {
  return menu_.Line("menu") + "\n" + club_.Line("club") + "\n" + game_.Line("game") +
         (clubOverran_ ? " (the club window was still open when the game started)" : "");
}

}  // namespace vellory
