// The main window: intro, menu and the running game in one 960x540 client
// area, the frame loop, the game clock and the end-of-game chain.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/intro.h"
#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/gamestate.h"
#include "platform/audio.h"

class QLabel;

namespace vellory {

namespace platform {
class Clock;
class Random;
class GifPlayer;
}  // namespace platform
class TQuzSuperButton;
class GamePicture;
class PictureControl;

class TForm1 : public QWidget {
 public:
  TForm1(platform::Clock& clock, platform::Random& random, QWidget* parent = nullptr);
  ~TForm1() override;

  GameState& Game() { return game_; }
  const GameAssets& Assets() const { return assets_; }
  QWidget* GamePictureWidget() const;
  TQuzSuperButton* NewGameButton() const { return Button1; }
  platform::Audio& AudioOut() { return audio_; }
  bool IntroShown() const;

  // Hooks of the windows and club requests that other modules provide; each
  // defaults to what happens when the club server cannot be reached.
  std::function<void()> OnChampions, OnOptions, OnAbout, OnStatistics, OnWorldTopTen, OnClubWindow;
  // Shows the cartridge reward window (after the kind has changed).
  std::function<void()> OnCartridgeReward;

  // Entry points used by the menu and by tests.
  void ImageZClick();
  void Button1Click();
  void ApplicationIdle();  // one frame while a game runs
  void Timer1Timer();
  void ApplyLanguage();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void FirstPaintWork();
  void Timer3Timer();
  void ShowMenu(bool visible);
  void ShowMenuIcons();
  void ShowClubLamp(int status);
  void PaintOverBackdrop(PictureControl* control, const QImage& picture, const QPoint& at = {});
  void DrawLastResult();
  void Image1MouseDown(Qt::MouseButton button, int x, int y);
  void EndGame();
  void PlayEffect(const char* name) { audio_.PlayEffect(name); }
  void PlayClick() { audio_.PlayClick("WClick"); }
  void HunterFrame(int index, int frame);
  void InstallGameCursor();
  void RestoreCursor();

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
  PictureControl* ImageZ = nullptr;
  GamePicture* Image1 = nullptr;
  PictureControl* ImCaption = nullptr;
  PictureControl* ImLost = nullptr;
  PictureControl *ImageAn = nullptr, *ImageAc = nullptr, *ImageGP = nullptr;
  PictureControl *ImageHp = nullptr, *ImageWT = nullptr, *ImageSt = nullptr;
  std::array<platform::GifPlayer*, 3> hunters_{};
  TQuzSuperButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
  bool destroyed_ = false;
};

}  // namespace vellory
