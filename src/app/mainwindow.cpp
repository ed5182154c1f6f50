#include "app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include "app/fullscreen.h"
#include "app/mainstate.h"
#include "app/introscreen.h"
#include "app/menuscreen.h"
#include "app/startupfiles.h"
#include "club/session.h"
#include "clubui/clubrequests.h"
#include "game/gamepicture.h"
#include "platform/assets/resources.h"
#include "platform/widgets/windowhints.h"
#include "shell/words.h"

namespace vellory {

namespace {

constexpr const char* kEffects[] = {"MKill1", "MKill2", "MKill3", "MKill4", "MKill5", "MShut1", "MShut2", "MWin"};
constexpr const char* kVersion = "V 2.2";

QString ProductName() { return Text(wProductName); }

}  // namespace

TForm1::TForm1(platform::Clock& clock, platform::Random& random, Form1Services services, MainWindowHooks hooks,
               QWidget* parent)
    : QWidget(parent), services_(std::move(services)), hooks_(std::move(hooks)), clock_(clock), random_(random) {
  setFixedSize(kSceneWidth, kSceneHeight);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  FormCreate();
  CentreOnDesktop();
  // The close box ends the program even while a club window is open over
  // this one.
  platform::CloseEvenWhenBlocked(this);
}

void TForm1::showEvent(QShowEvent* event) {
  platform::SetFrameButtons(this, platform::FrameButtons::MinimiseAndClose);
  QWidget::showEvent(event);
}

void TForm1::CentreOnDesktop() {
  // The client area's centre on the desktop's: the frame is not known before
  // the window manager has placed it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

TForm1::~TForm1() {
  fullscreen_.reset();  // gives the window back before it goes
  FormDestroy();
}

QWidget* TForm1::GamePictureWidget() const { return Image1; }
TQuzSuperButton* TForm1::NewGameButton() const { return menu_->NewGameButton(); }
bool TForm1::IntroShown() const { return intro_ && intro_->Shown(); }

void TForm1::FormCreate() {
  MainState& m = Main();
  // The idle handler: frames back to back while a game runs.
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, [this] { ApplicationIdle(); });
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  tempFolder_ = platform::UserTempFolder();
  Settings().FrameTimeDisplay = false;
  m.MenuBackground = QImage::fromData(platform::ResourceBytes("BGMenu"), "JPEG");
  m.MenuShown = false;
  compositor_ = std::make_unique<SceneCompositor>(assets_);
  m.FirstPaint = true;
  setWindowTitle(ProductName());
  // The news and the server paths are fetched while the intro shows; they
  // take effect before the first paint's work.
  startupFiles_ = std::make_unique<StartupFiles>(services_.Folder, services_.FetchNews, services_.FetchPaths,
                                                 [this] { RunStartupChain(); });

  // Controls, created hidden as the window lays them out.
  intro_ = new IntroScreen(this, [this] { ImageZClick(); });
  Image1 = new GamePicture(this, *compositor_);
  Image1->setGeometry(882, 457, 80, 85);
  Image1->onMouseDown = [this](Qt::MouseButton b, int x, int y) {
    // Full screen, the press is mapped back from the device pixel itself: the
    // scaled view hands on positions rounded to its own pixels.
    if (FullScreen())
      if (const auto pixel = fullscreen_->LastPress()) {
        x = pixel->x() - Image1->x();
        y = pixel->y() - Image1->y();
      }
    Image1MouseDown(b, x, y);
  };
  Image1->hide();
  menu_ = std::make_unique<MenuScreen>(
      this, hooks_, random_,
      MenuCalls{[this] { PlayClick(); }, [this](const char* name) { PlayEffect(name); }, [this] { Button1Click(); },
                [this](const QString& a, const QString& b, const QString& c) { ShowNoticeLines(a, b, c); },
                [this](const QString& text) { ShowPlainMessage(text); }, services_.Folder});
  auto* mute = new QShortcut(QKeySequence(Qt::Key_M), this);
  connect(mute, &QShortcut::activated, this, [this] { SetMuted(!Muted()); });
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
                                  QKeySequence(Qt::ALT | Qt::Key_Enter)}) {
    auto* full = new QShortcut(keys, this);
    connect(full, &QShortcut::activated, this, [this] { SetFullScreen(!FullScreen()); });
  }

  // Every sprite, decoded once.
  assets_.LoadSprites();
  m.LastResult = -1000;

  if (!audio_.Open()) ShowPlainMessage("Error initializing audio!");
  for (const char* name : kEffects) audio_.RegisterEffect(name, platform::ResourceBytes(name));
  audio_.RegisterClick("WClick", platform::ResourceBytes("WClick"));
  club::ClubSession().RatedGame = false;
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  WriteSettingsFile(SettingsPath());
  idle_.stop();
  Timer1.stop();
  audio_.MusicPlayStop(false);
  audio_.MusicClose();
  QDir().rmdir(tempFolder_);  // ours alone, and only when empty
  Main().NoMenuPaint = true;
  startupFiles_->Stop();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The program ends with this window, whatever waits: a club request ends
  // now, and the windows over this one close (left open, they would keep
  // the program running without its window).
  CancelClubWait();
  FormDestroy();
  event->accept();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && window->parentWidget()) window->close();
}

void TForm1::paintEvent(QPaintEvent*) {
  MainState& m = Main();
  if (m.FirstPaint) FirstPaintWork();
  if (m.MenuShown && !m.NoMenuPaint) {
    QPainter p(this);
    p.drawImage(0, 0, m.MenuBackground);
  }
}

void TForm1::FirstPaintWork() {
  Main().FirstPaint = false;
  intro_->Start(kVersion);
  firstPainted_ = true;
  // The rest may open dialogs and wait for the network, which must not happen
  // inside a paint.
  QMetaObject::invokeMethod(this, [this] { RunStartupChain(); }, Qt::QueuedConnection);
}

void TForm1::PlayEffect(const char* name) {
  if (hooks_.OnEffectPlayed) hooks_.OnEffectPlayed(name);
  audio_.PlayEffect(name);
}

void TForm1::ImageZClick() {
  if (!startupFinished_) {
    // The start-up's work runs first; the click takes effect after it.
    introClickPending_ = true;
    return;
  }
  introClickPending_ = false;
  if (!intro_->Shown() || destroyed_) return;
  assets_.LoadBackgrounds();
  compositor_->DrawBackground();
  compositor_->Show();
  intro_->Hide();
  ShowMenu(true);
  Main().MenuShown = true;
}

void TForm1::SetMuted(bool muted) {
  audio_.SetMuted(muted);
  menu_->ShowMuteMark(muted);
}

bool TForm1::Muted() const { return audio_.Muted(); }

void TForm1::SetFullScreen(bool on) {
  if (on == FullScreen() || destroyed_) return;
  if (on) {
    if (!fullscreen_) {
      fullscreen_ = std::make_unique<FullscreenView>(this);
      fullscreen_->onClose = [this] {
        SetFullScreen(false);
        close();
      };
      fullscreen_->onRefit = [this] {
        if (Main().Playing) InstallGameCursor();
      };
    }
    fullscreen_->Enter();  // its fit scales the cursor (onRefit)
  } else {
    fullscreen_->Leave();
    if (Main().Playing) InstallGameCursor();  // back to the picture's own size
  }
}

bool TForm1::FullScreen() const { return fullscreen_ && fullscreen_->isVisible(); }

void TForm1::ApplyLanguage() {
  if (hooks_.OnApplyLanguage) hooks_.OnApplyLanguage();
  menu_->ApplyLanguage();
  QApplication::setApplicationDisplayName(QString());
  QApplication::setApplicationName(ProductName());
  setWindowTitle(ProductName());
}

void TForm1::ShowMenu(bool visible) {
  MainState& m = Main();
  if (visible) {
    m.MenuShown = true;
    m.Playing = false;
    idle_.stop();
    Image1->hide();
  }
  menu_->Show(visible, Muted());
  StartTimer1();
  if (visible) Image1->unsetCursor();
  audio_.MusicPlayStop(false);
  audio_.MusicClose();
  audio_.MusicOpen(platform::ResourceBytes("MBGSound"), tempFolder_);
  update();
}

void TForm1::StartTimer1() {
  // Enabling a running timer does not restart it: the first second of a game
  // is whatever is left of the menu's second.
  if (!Timer1.isActive()) Timer1.start();
}

void TForm1::ShowClubLamp(int status) { menu_->ShowClubLamp(status); }
void TForm1::ImageAnClick() { menu_->ImageAnClick(); }
void TForm1::ImageHpClick() { menu_->ImageHpClick(); }

}  // namespace vellory
