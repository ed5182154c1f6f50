// The menu screen over the backdrop: the four buttons, the six icons, the
// three shooter figures, the caption, the last result and the sound-off mark,
// with what each control does when clicked.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "app/mainwindowhooks.h"

class QImage;
class QWidget;

namespace vellory {

namespace platform {
class GifPlayer;
class Random;
}  // namespace platform
class TImageBox;
class TQuzSuperButton;

// What the menu asks of the main window.
struct MenuCalls {
  std::function<void()> PlayClick;
  std::function<void(const char*)> PlayEffect;
  std::function<void()> NewGame;
  std::function<void(const QString&, const QString&, const QString&)> Notice;
  std::function<void(const QString&)> PlainMessage;
  QString Folder;  // where the save dialog starts
};

class MenuScreen {
 public:
  // Creates the controls, hidden, as children of `window`; `hooks` stays the
  // main window's, so a hook changed later is the one used.
  MenuScreen(QWidget* window, const MainWindowHooks& hooks, platform::Random& random, MenuCalls calls);

  // Shows or hides every control; shown, the icons and the figures are
  // loaded afresh and the new-game button takes the keyboard.
  void Show(bool visible, bool muted);
  // The caption, the buttons' texts and the store icon's tip.
  void ApplyLanguage();
  // The account icon with the lamp of the club state.
  void ShowClubLamp(int status);
  // The sound-off mark, shown while the menu is.
  void ShowMuteMark(bool muted);
  // The menu's second: each resting figure starts again one time in ten.
  void WakeFigures();

  TQuzSuperButton* NewGameButton() const { return Button1; }
  void ImageAnClick();
  void ImageHpClick();

 private:
  void ShowIcons();
  void DrawLastResult();
  void PaintOverBackdrop(TImageBox* control, const QImage& picture);
  void HunterFrame(int index, int frame);

  QWidget* window_;
  const MainWindowHooks& hooks_;
  platform::Random& random_;
  MenuCalls calls_;
  TImageBox* ImCaption = nullptr;
  TImageBox* ImLost = nullptr;
  TImageBox* ImMute = nullptr;  // the sound-off mark
  TImageBox *ImageAn = nullptr, *ImageAc = nullptr, *ImageGP = nullptr;
  TImageBox *ImageHp = nullptr, *ImageWT = nullptr, *ImageSt = nullptr;
  std::array<platform::GifPlayer*, 3> hunters_{};
  TQuzSuperButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
};

}  // namespace vellory
