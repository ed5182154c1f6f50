// The main window: intro, menu and the running game in one 960x540 client
// area. It builds its parts (the intro, the menu screen, the start-up files,
// the game picture), connects them and forwards events. The running game's
// handlers are in gameround.cpp, the steps of the start-up and end-of-game
// chains in chainsteps.cpp.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/mainwindowhooks.h"
#include "app/news.h"
#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/gamestate.h"
#include "platform/core/system.h"
#include "platform/media/audio.h"
#include "shell/champions.h"
#include "shell/settings.h"

namespace vellory {

namespace platform {
class Clock;
class Random;
}  // namespace platform
class TQuzSuperButton;
class GamePicture;
class IntroScreen;
class FullscreenView;
class MenuScreen;
class StartupFiles;

// Where the main window finds its files and how it fetches the start-up
// files; tests give their own.
struct Form1Services {
  // The folder of "Vellory.ini", "Vellory.clb" and "Vellory.cur", ending in '/'.
  QString Folder = platform::DataFolder();
  // Unset: the built-in addresses, fetched with a client the window can
  // abort when it closes.
  NewsFetch FetchNews;
  PathsFetch FetchPaths;
  // Shows a plain message box; unset: the real one.
  std::function<void(const QString&)> PlainMessage;
};

class TForm1 : public QWidget {
 public:
  TForm1(platform::Clock& clock, platform::Random& random, Form1Services services = {},
         MainWindowHooks hooks = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // The hooks handed in; a test may change one between its steps.
  MainWindowHooks& Hooks() { return hooks_; }
  GameState& Game() { return game_; }
  const GameAssets& Assets() const { return assets_; }
  QWidget* GamePictureWidget() const;
  TQuzSuperButton* NewGameButton() const;
  platform::Audio& AudioOut() { return audio_; }
  // M switches every sound off and on for the run; the menu then shows a mark.
  void SetMuted(bool muted);
  bool Muted() const;
  // F11 and Alt+Enter: the picture scaled to the whole screen, and back.
  void SetFullScreen(bool on);
  bool FullScreen() const;
  FullscreenView* FullscreenWindow() const { return fullscreen_.get(); }
  bool IntroShown() const;
  // The first paint's work has run (or stopped at a bad champions table).
  bool StartupFinished() const { return startupFinished_; }
  const QTimer& GameClock() const { return Timer1; }

  const QString& Folder() const { return services_.Folder; }
  QString SettingsPath() const { return services_.Folder + kSettingsFileName; }
  QString ChampionsPath() const { return services_.Folder + kChampionsFileName; }

  // Entry points used by the menu and by tests.
  void ImageZClick();
  void Button1Click();
  void ApplicationIdle();  // one frame while a game runs
  void Timer1Timer();
  void ApplyLanguage();
  void ImageAnClick();
  void ImageHpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  class StartupSteps;
  class EndSteps;

  void FirstPaintWork();
  void RunStartupChain();
  bool CheckChampionsFile();
  void EnterChampion(int score);
  void ShowError(const QString& text);
  void ShowPlainMessage(const QString& text);
  void ShowNoticeLines(const QString& line1, const QString& line2 = {}, const QString& link = {});
  void ShowMenu(bool visible);
  void StartTimer1();
  void CentreOnDesktop();
  void ShowClubLamp(int status);
  void Image1MouseDown(Qt::MouseButton button, int x, int y);
  void EndGame();
  void PlayEffect(const char* name);
  void PlayClick() { audio_.PlayClick("WClick"); }
  void InstallGameCursor();

  Form1Services services_;
  MainWindowHooks hooks_;
  platform::Clock& clock_;
  platform::Random& random_;
  platform::Audio audio_;
  GameAssets assets_;
  std::unique_ptr<SceneCompositor> compositor_;
  GameState game_;
  QString tempFolder_;

  QTimer idle_, Timer1;
  IntroScreen* intro_ = nullptr;
  GamePicture* Image1 = nullptr;
  std::unique_ptr<MenuScreen> menu_;
  std::unique_ptr<FullscreenView> fullscreen_;  // made on the first F11
  bool destroyed_ = false;
  // The start-up's files are fetched while the intro shows; the first
  // paint's work waits for them, and a click on the intro waits for both.
  std::unique_ptr<StartupFiles> startupFiles_;
  bool firstPainted_ = false;
  bool startupFinished_ = false;
  bool introClickPending_ = false;
};

}  // namespace vellory
