// A real run of the program's main window: how soon the intro shows after
// the process started (with the club server unreachable), how long decoding
// every sprite takes, how evenly the frames of a running game are paced, and
// how much memory the game holds. Run it on a display (Xvfb):
//
//   xvfb-run -a bench_game [--seconds N] [--screenshot-dir DIR] [--silent-server] [--fullscreen]
//
// With --fullscreen the window plays full screen, scaled to the display.
//
// With --silent-server the news and paths addresses point at a local server
// that accepts and never answers: the intro must show as soon all the same.
//
// Before it, three lines give the peak memory at the menu, in the club window
// and during the game, with its breakdown (memory_probe.h); the last line
// printed is
// "startup_ms=... sprites_ms=... frames=... pace_median_dev_ms=... rss_mb=...".
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/mainwindow.h"
#include "app/mainstate.h"
#include "app/menuwindows.h"
#include "controls/quzsuperbutton.h"
#include "game/gameassets.h"
#include "platform/core/clock.h"
#include "platform/assets/fonts.h"
#include "platform/core/random.h"
#include "platform/assets/resources.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "shell/champions.h"
#include "memory_probe.h"
#include "support/tiny_http_server.h"

using namespace vellory;
using Steady = std::chrono::steady_clock;

namespace {

// Milliseconds since the process started, from the kernel's start time of the
// process (in clock ticks since boot) and the time since boot.
double MsSinceProcessStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: starttime
  const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (now.tv_sec + now.tv_nsec / 1e9 - startSeconds) * 1000.0;
}

// Notes the time of every paint of the game picture: one per frame.
class FrameRecorder : public QObject {
 public:
  std::vector<Steady::time_point> paints;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && Main().Playing) paints.push_back(Steady::now());
    return false;
  }
};

// Notes when the window's first paint, the one that draws the intro, is done.
class FirstPaintWatch : public QObject {
 public:
  double ms = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && ms == 0) {
      ms = -1;
      QTimer::singleShot(0, [this] { ms = MsSinceProcessStart(); });
    }
    return false;
  }
};

// Calls `step` once the event loop has run for `ms` milliseconds.
void After(int ms, const std::function<void()>& step) { QTimer::singleShot(ms, step); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallFontSubstitutions();
  if (!platform::RegisterEmbeddedAssets()) return 1;
  int seconds = 10;
  QString screenshots;
  const QStringList args = app.arguments();
  std::unique_ptr<testing::TinyHttpServer> silent;
  if (args.contains("--silent-server")) {
    silent = std::make_unique<testing::TinyHttpServer>(
        std::map<std::string, testing::Reply>{{"/news", testing::Silent()}, {"/paths", testing::Silent()}});
    AppConfig& config = MutableConfig();
    config.NewsAddress = EncodeText(silent->Address("/news"), config.NewsKey);
    config.PathsFileAddress = EncodeText(silent->Address("/paths"), config.SettingsKey);
  }
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--seconds") seconds = std::clamp(args[i + 1].toInt(), 2, 30);
    if (args[i] == "--screenshot-dir") screenshots = args[i + 1];
  }

  // The program's files, in a folder of their own.
  QTemporaryDir folder;
  {
    QFile table(folder.path() + "/" + kChampionsFileName);
    if (!table.open(QIODevice::WriteOnly)) return 1;
    table.write(ShippedChampionsTable());
  }
  Form1Services services;
  services.Folder = folder.path() + "/";

  platform::SystemClock clock;
  platform::SystemRandom random;
  MenuWindows windows;
  MainWindowHooks hooks = windows.Hooks();
  hooks.OnClubWindow = nullptr;  // the game alone: the club window would wait for a click
  TForm1 form(clock, random, services, hooks);
  windows.Create(form);
  FirstPaintWatch firstPaint;
  form.installEventFilter(&firstPaint);
  form.show();
  if (args.contains("--fullscreen")) form.SetFullScreen(true);

  FrameRecorder recorder;
  form.GamePictureWidget()->installEventFilter(&recorder);
  auto save = [&](const char* name) {
    if (!screenshots.isEmpty()) form.grab().save(QDir(screenshots).filePath(name));
  };
  double rssMb = 0;
  MemoryRun memory(form, 1600, 2000, 600, 3100, screenshots);
  After(1500, [&] {
    save("intro.png");
    form.ImageZClick();
  });
  After(3000, [&] {
    save("menu.png");
    form.Button1Click();
  });
  for (int s = 1; s <= seconds; ++s) After(3000 + s * 1000, [&] { rssMb = std::max(rssMb, StatusMb("VmRSS")); });
  After(3000 + seconds * 500, [&] { save("game.png"); });
  After(3000 + seconds * 1000 + 100, [&] { app.quit(); });
  app.exec();

  GameAssets assets;
  const auto t0 = Steady::now();
  assets.LoadSprites();
  const double spritesMs = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();

  // Deviation of each gap between consecutive frames from the 40 ms pace,
  // leaving out the calibration frames at the start.
  std::vector<double> deviations;
  for (size_t i = 5; i < recorder.paints.size(); ++i) {
    const double gap = std::chrono::duration<double, std::milli>(recorder.paints[i] - recorder.paints[i - 1]).count();
    deviations.push_back(std::abs(gap - 40.0));
  }
  double median = 0;
  if (!deviations.empty()) {
    std::nth_element(deviations.begin(), deviations.begin() + deviations.size() / 2, deviations.end());
    median = deviations[deviations.size() / 2];
  }
  std::printf("%s\n", qPrintable(memory.Lines()));
  std::printf("startup_ms=%.0f sprites_ms=%.1f frames=%zu pace_median_dev_ms=%.2f rss_mb=%.1f\n", firstPaint.ms,
              spritesMs, recorder.paints.size(), median, rssMb);
  return 0;
}
