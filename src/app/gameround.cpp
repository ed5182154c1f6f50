// The running game as the main window carries it out: the new game's start,
// the frames back to back, the game clock's second and the shots.
#include "app/fullscreen.h"
#include "app/mainstate.h"
#include "app/mainwindow.h"
#include "app/menuscreen.h"
#include "club/gamerecord.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "game/frame.h"
#include "game/gamepicture.h"
#include "game/rules.h"
#include "platform/assets/cursorfile.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "shell/words.h"

namespace vellory {

void TForm1::Timer1Timer() {
  MainState& m = Main();
  if (m.MenuShown) menu_->WakeFigures();
  if (m.Playing && ClockTick(game_)) EndGame();
}

void TForm1::Button1Click() {
  MainState& m = Main();
  club::ClubSessionState& s = club::ClubSession();
  PlayClick();
  s.RatedGame = false;
  if (hooks_.OnClubWindow) hooks_.OnClubWindow(true);  // the rated-game box can be ticked there
  if (destroyed_) return;
  if (s.ClubState == club::kRatedArmed &&
      !ClubRequest([] { return club::StartRatedGame(ClubClient(), ClubAddressesNow()); })) {
    if (destroyed_) return;
    // The game could not be charged (the state is 1 now): it runs unrated.
    ShowNoticeLines(Text(wCouldNotConnect), Text(wGameNotRated));
  }
  ShowClubLamp(s.ClubState);
  ShowMenu(false);
  Image1->setGeometry(0, 0, kSceneWidth, kSceneHeight);
  Image1->show();
  Image1->raise();
  m.MenuShown = false;
  ResetForNewGame(game_);
  m.Playing = true;
  StartTimer1();
  // Each game draws from a fresh seed.
  random_.Reseed();
  InstallGameCursor();
  assets_.LoadCartridge(Settings().CartridgeKind);
  audio_.MusicPlayStop(true);
  // The first frame's time sets the pace of the game; full screen, the first
  // scaled drawing costs more than the rest, so it is done before the clock.
  if (FullScreen()) fullscreen_->RepaintNow(Image1);
  idle_.start();
}

void TForm1::ApplicationIdle() {
  if (!Main().Playing) {
    idle_.stop();
    return;
  }
  const int64_t t0 = clock_.Now().SinceMidnight();
  RunFrame(game_, *compositor_, random_, [this](const char* n) { PlayEffect(n); }, Settings().CartridgeKind);
  // The frame is drawn inside its own time, so that the pace counts it.
  if (FullScreen()) fullscreen_->RepaintNow(Image1);
  else Image1->repaint();
  if (game_.FrameSleep) clock_.Sleep(game_.FrameSleep);
  const int64_t t1 = clock_.Now().SinceMidnight();
  if (Settings().FrameTimeDisplay) setWindowTitle(QString::number(t1 - t0));
  Calibrate(game_, static_cast<int32_t>(t1 - t0));
}

void TForm1::Image1MouseDown(Qt::MouseButton button, int x, int y) {
  if (!Main().Playing) return;
  const MouseButton b = button == Qt::LeftButton    ? MouseButton::Left
                        : button == Qt::RightButton ? MouseButton::Right
                                                    : MouseButton::Other;
  MouseDown(game_, b, x, y, [this](const char* n) { PlayEffect(n); });
}

void TForm1::InstallGameCursor() {
  if (const std::optional<QCursor> cursor = platform::LoadCursorFile(services_.Folder + "Vellory.cur"))
    Image1->setCursor(FullScreen() ? ScaledCursor(*cursor, fullscreen_->Fit()) : *cursor);
}

}  // namespace vellory
