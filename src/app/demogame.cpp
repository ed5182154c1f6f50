// One whole game played by the real main window on its own, for a quick look
// at an installed copy and for the install check:
//   vellory --demo-game [--mute]
// It leaves the intro, starts a game, aims at the live targets through mouse
// presses on the game picture, reloads, and lets the end of the game enter the
// result with the remembered name (or "Demo" when there is none) into the
// champions table of the program's data folder, with the game's music playing
// as in a player's game. The exit code is 0 only when that table holds the
// result and the music played through the game (when there is sound output).
// No window of its own opens: the club, name, reward and tournament hooks are
// quiet, and messages go to standard error.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "app/mainwindow.h"
#include "app/mainstate.h"
#include "app/menuwindows.h"
#include "game/frame.h"
#include "game/gamestate.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "shell/champions.h"
#include "shell/settings.h"

namespace vellory {
namespace {

// The name the demo's result enters the champions table with when no player
// name is remembered.
constexpr char kDemoPlayerName[] = "Demo";

// The game picture's shot lands this far right of and below the press.
constexpr int kShotOffset = 16;

void Report(const QString& text) { std::fprintf(stderr, "vellory: %s\n", text.toLocal8Bit().constData()); }

// How deep inside its sprite each pixel lies: 0 for a pixel that is not fully
// opaque, else the chessboard distance to the nearest one that is not (or to
// the edge). A shot at a deep pixel still lands on the target when the
// picture's edge is soft.
class DepthMaps {
 public:
  const std::vector<int>& Of(const GameAssets& assets, int kind, int frame) {
    auto [it, added] = maps_.try_emplace({kind, frame});
    if (added) it->second = Compute(assets.Targets[kind][frame - 1].image());
    return it->second;
  }

 private:
  static std::vector<int> Compute(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<int> depth(static_cast<size_t>(w) * h, 0);
    auto at = [&](int x, int y) -> int& { return depth[static_cast<size_t>(y) * w + x]; };
    auto get = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : at(x, y); };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (qAlpha(image.pixel(x, y)) == 255)
          at(x, y) = 1 + std::min({get(x - 1, y), get(x - 1, y - 1), get(x, y - 1), get(x + 1, y - 1)});
    for (int y = h - 1; y >= 0; --y)
      for (int x = w - 1; x >= 0; --x)
        if (at(x, y) > 0)
          at(x, y) = std::min({at(x, y), 1 + get(x + 1, y), 1 + get(x + 1, y + 1), 1 + get(x, y + 1),
                               1 + get(x - 1, y + 1)});
    return depth;
  }

  std::map<std::pair<int, int>, std::vector<int>> maps_;
};

struct Aim {
  int kind = 0;
  QPoint shot;  // the scene point the shot samples
  double worth = 0;
};

// The live target most worth a round and the deepest point of its next
// picture that a press on the game picture can reach.
Aim ChooseAim(const GameState& game, const GameAssets& assets, int cartridgeKind, DepthMaps& depths) {
  Aim best;
  for (int kind = 1; kind <= kTargetKinds; ++kind) {
    const TargetSlot& slot = game.Slots[kind];
    if (!slot.active || EffectActive(game, kind)) continue;
    if (slot.frame < 1 || slot.frame > static_cast<int>(assets.Targets[kind].size())) continue;
    const Sprite& picture = assets.Targets[kind][slot.frame - 1];
    const std::vector<int>& depth = depths.Of(assets, kind, slot.frame);
    int deepest = 0;
    QPoint point;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const int d = depth[static_cast<size_t>(y) * picture.width() + x];
        const int sx = slot.x + x, sy = slot.y + y;
        if (d <= deepest || sx < kShotOffset || sy < kShotOffset || sx >= kSceneWidth || sy >= kSceneHeight) continue;
        deepest = d;
        point = QPoint(sx, sy);
      }
    if (deepest == 0) continue;
    const int touchesLeft = std::max(1, kTouchesToKill[cartridgeKind][kind] - slot.hits);
    // Points per round, and a deep point over an edge that may miss.
    const double worth = kPoints[kind] / static_cast<double>(touchesLeft) * std::min(deepest, 4);
    if (worth > best.worth) best = {kind, point, worth};
  }
  return best;
}

void Press(QWidget* picture, Qt::MouseButton button, QPoint at) {
  const QPointF local(at);
  QMouseEvent press(QEvent::MouseButtonPress, local, picture->mapToGlobal(local), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(picture, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, picture->mapToGlobal(local), button, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(picture, &release);
}

// Acts once in fifteen frames of the game picture, about as often as a quick
// player shoots, so that each shot is resolved before the next one is aimed
// and the score stays a player's.
constexpr int kFramesPerAction = 15;

class Shooter : public QObject {
 public:
  explicit Shooter(TForm1& form) : form_(form) { form.GamePictureWidget()->installEventFilter(this); }
  int Shots() const { return shots_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && Main().Playing && !pending_ && ++frames_ >= kFramesPerAction) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Shoot();
      });
    }
    return false;
  }

 private:
  void Shoot() {
    GameState& game = form_.Game();
    if (!Main().Playing || game.ShotX != 0) return;
    QWidget* picture = form_.GamePictureWidget();
    if (game.Ammo == 0) {
      Press(picture, Qt::RightButton, QPoint(kSceneWidth / 2, kSceneHeight / 2));
      frames_ = 0;
      return;
    }
    // With nothing to aim at, the next frame is looked at again.
    const Aim aim = ChooseAim(game, form_.Assets(), Settings().CartridgeKind, depths_);
    if (aim.kind == 0) return;
    Press(picture, Qt::LeftButton, aim.shot - QPoint(kShotOffset, kShotOffset));
    frames_ = 0;
    ++shots_;
  }

  TForm1& form_;
  DepthMaps depths_;
  bool pending_ = false;
  int frames_ = 0;
  int shots_ = 0;
};

// The table entry the game made, or 0 when it holds none.
int PlaceOf(const QString& table, const QString& name, int score) {
  if (CheckChampions(table) != ChampionsStatus::Ok) return 0;
  const ChampionRows rows = ReadChampionRows(table);
  for (int i = 0; i < kChampionsEntries; ++i)
    if (rows[i].score == score && rows[i].name.trimmed() == name.trimmed()) return i + 1;
  return 0;
}

}  // namespace

int RunGameDemo(bool muted) {
  QCoreApplication::setApplicationName("Vellory");
  Form1Services services;
  services.PlainMessage = Report;
  platform::SystemClock clock;
  platform::SystemRandom random;
  MenuWindows windows;
  MainWindowHooks hooks = windows.Hooks();
  // Nothing may wait for a player: the hooks that would open a window are quiet.
  QStringList errors;
  hooks.OnClubWindow = [](bool) {};
  // A result in the table needs a name: with none remembered, the table says
  // the demo played it.
  const QString remembered = Settings().PlayerName;
  hooks.OnNameEntry = [](const QString& name) { return name.trimmed().isEmpty() ? QString(kDemoPlayerName) : name; };
  hooks.OnCartridgeReward = [] {};
  hooks.OnWorldTopTenSubmit = [] {};
  hooks.OnErrorDialog = [&errors](const QString& text) {
    errors << text;
    Report(text);
  };
  hooks.OnNotice = [](const QString& a, const QString& b, const QString&) { Report(a + " " + b); };
  hooks.OnConfirm = [](const QString&) { return false; };
  hooks.OnSaveDialog = [](const QString&, const QString&, const QString&) { return QString(); };
  TForm1 form(clock, random, services, hooks);
  windows.Create(form);
  if (muted) form.SetMuted(true);

  const QString table = form.ChampionsPath();
  QFile before(table);
  const QByteArray shipped = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
  Shooter shooter(form);
  bool started = false;
  // The seconds left on the game's clock when its music was found silent.
  int musicStoppedAt = -1;

  // The steps follow the window's state: the start-up's end, the menu, the game
  // and its end.
  QTimer steps;
  steps.setInterval(20);
  QObject::connect(&steps, &QTimer::timeout, [&] {
    if (!form.isVisible()) {  // a bad champions table ends the program
      Report("the window closed before the game");
      QCoreApplication::exit(1);
    } else if (QThread::currentThread()->loopLevel() > 1) {
      // The window waits for the club's answers in a loop of its own (the
      // start-up's requests, the end of the game), and a player's clicks wait
      // with it: the start-up's last step, opening the music, is still to come.
    } else if (!form.StartupFinished()) {
    } else if (form.IntroShown()) {
      form.ImageZClick();
    } else if (!started && Main().MenuShown) {
      started = true;
      form.Button1Click();
    } else if (Main().Playing) {
      // A player hears the music from the game's start to its end.
      if (musicStoppedAt < 0 && form.AudioOut().IsOpen() && !form.AudioOut().MusicPlaying())
        musicStoppedAt = form.Game().TimeLeft;
    } else if (started) {  // the end of the game has run to its end
      steps.stop();
      const int score = Main().LastResult;
      const int place = PlaceOf(table, Settings().PlayerName, score);
      QFile after(table);
      const bool written = place > 0 && after.open(QIODevice::ReadOnly) && after.readAll() != shipped;
      std::printf("score %d, %d shots, place %d in %s\n", score, shooter.Shots(), place,
                  table.toLocal8Bit().constData());
      // The demo's name is not the player's to remember.
      Settings().PlayerName = remembered;
      if (!written) Report("the result is not in the champions table " + table);
      if (musicStoppedAt >= 0)
        Report(QString("the music stopped with %1 s of the game left").arg(musicStoppedAt));
      form.close();
      QCoreApplication::exit(written && errors.isEmpty() && musicStoppedAt < 0 ? 0 : 1);
    }
  });
  // A game lasts half a minute; a run that never gets there fails rather than hangs.
  QTimer::singleShot(180000, &form, [] {
    Report("the game did not finish");
    QCoreApplication::exit(1);
  });
  form.show();
  steps.start();
  const int code = QApplication::exec();
  std::fflush(stdout);
  return code;
}

}  // namespace vellory
