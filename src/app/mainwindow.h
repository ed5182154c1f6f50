// The main window: intro, menu and the running game in one 960x540 client
// area, the frame loop, the game clock and the end-of-game chain.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "app/intro.h"
#include "app/news.h"
#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/gamestate.h"
#include "platform/media/audio.h"
#include "platform/core/system.h"
#include "shell/champions.h"
#include "shell/settings.h"

class QLabel;

namespace vellory {

namespace platform {
class Clock;
class Random;
class GifPlayer;
}  // namespace platform
class TQuzSuperButton;
class GamePicture;
class FullscreenView;
class TImageBox;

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
         QWidget* parent = nullptr);
  ~TForm1() override;

  GameState& Game() { return game_; }
  const GameAssets& Assets() const { return assets_; }
  QWidget* GamePictureWidget() const;
  TQuzSuperButton* NewGameButton() const { return Button1; }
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

  // Hooks of the windows and club requests that other modules provide; each
  // defaults to what happens when the club server cannot be reached.
  std::function<void()> OnChampions, OnOptions, OnAbout, OnStatistics, OnWorldTopTen;
  // The club window; `openedForNewGame` lets it arm a rated game.
  std::function<void(bool openedForNewGame)> OnClubWindow;
  // The World Top Ten submission window for the score and place of
  // club::ClubSession() (WorldScore, WorldPlace).
  std::function<void()> OnWorldTopTenSubmit;
  // Shows the cartridge reward window (after the kind has changed).
  std::function<void()> OnCartridgeReward;
  // Every sound effect the window plays, as it plays it.
  std::function<void(const char*)> OnEffectPlayed;
  // The options window's part of applying the language.
  std::function<void()> OnApplyLanguage;
  // Shows the name entry window with the remembered name; returns the name
  // entered. Unset: the remembered name is taken as it is.
  std::function<QString(const QString&)> OnNameEntry;
  // The program's dialogs; each defaults to the real window. Tests replace
  // them to see what would be shown.
  std::function<void(const QString&)> OnErrorDialog;
  std::function<void(const QString&, const QString&, const QString&)> OnNotice;
  // Offers a file to save: the proposed name, the filter and the folder;
  // returns the chosen path, or empty when the player cancels.
  std::function<QString(const QString&, const QString&, const QString&)> OnSaveDialog;
  // Asks a Yes/No question; true for Yes.
  std::function<bool(const QString&)> OnConfirm;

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
  struct StartupFiles;

  void FirstPaintWork();
  void StartFetchingStartupFiles(bool pathsToo);
  void StartupFilesArrived(const StartupFiles& files);
  void RunStartupChain();
  bool CheckChampionsFile();
  void EnterChampion(int score);
  void ShowError(const QString& text);
  void ShowPlainMessage(const QString& text);
  void ShowNoticeLines(const QString& line1, const QString& line2 = {}, const QString& link = {});
  void Timer3Timer();
  void ShowMenu(bool visible);
  void StartTimer1();
  void CentreOnDesktop();
  void ShowMenuIcons();
  void ShowClubLamp(int status);
  void PaintOverBackdrop(TImageBox* control, const QImage& picture);
  void DrawLastResult();
  void Image1MouseDown(Qt::MouseButton button, int x, int y);
  void EndGame();
  void PlayEffect(const char* name) {
    if (OnEffectPlayed) OnEffectPlayed(name);
    audio_.PlayEffect(name);
  }
  void PlayClick() { audio_.PlayClick("WClick"); }
  void HunterFrame(int index, int frame);
  void InstallGameCursor();
  void RestoreCursor();

  Form1Services services_;
  platform::Clock& clock_;
  platform::Random& random_;
  platform::Audio audio_;
  GameAssets assets_;
  std::unique_ptr<SceneCompositor> compositor_;
  GameState game_;
  IntroState intro_;
  QImage introImage_;
  QString tempFolder_;

  QTimer idle_, Timer1, Timer3;
  TImageBox* ImageZ = nullptr;
  GamePicture* Image1 = nullptr;
  TImageBox* ImCaption = nullptr;
  TImageBox* ImLost = nullptr;
  TImageBox* ImMute = nullptr;  // the sound-off mark of the menu
  TImageBox *ImageAn = nullptr, *ImageAc = nullptr, *ImageGP = nullptr;
  TImageBox *ImageHp = nullptr, *ImageWT = nullptr, *ImageSt = nullptr;
  std::array<platform::GifPlayer*, 3> hunters_{};
  std::unique_ptr<FullscreenView> fullscreen_;  // made on the first F11
  TQuzSuperButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
  bool destroyed_ = false;
  // The start-up's files are fetched while the intro shows; the first
  // paint's work waits for them, and a click on the intro waits for both.
  bool settingsComplete_ = false;
  bool firstPainted_ = false;
  bool startupFilesArrived_ = false;
  bool startupFinished_ = false;
  bool introClickPending_ = false;
  std::shared_ptr<platform::HttpClient> startupClient_;
  std::thread startupFetch_;
};

}  // namespace vellory
