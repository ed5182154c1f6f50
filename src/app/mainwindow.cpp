#include "app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "app/endgamechain.h"
#include "app/fullscreen.h"
#include "app/mainstate.h"
#include "app/packagelink.h"
#include "app/startupchain.h"
#include "controls/quzsuperbutton.h"
#include "ui/draw.h"
#include "game/frame.h"
#include "game/rules.h"
#include "platform/widgets/windowhints.h"
#include "platform/core/clock.h"
#include "platform/assets/cursorfile.h"
#include "platform/widgets/gifplayer.h"
#include "platform/core/random.h"
#include "platform/assets/resources.h"
#include "platform/core/system.h"
#include "platform/net/httpclient.h"
#include "platform/widgets/desktop.h"
#include "club/currency.h"
#include "club/gamerecord.h"
#include "club/protocol/appconfig.h"
#include "club/session.h"
#include "club/statistics.h"
#include "club/account.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "ui/windowlook.h"
#include "ui/noticewindow.h"
#include "ui/windowwidgets.h"
#include "shell/words.h"

namespace vellory {

MainState& Main() {
  static MainState state;
  return state;
}

// The game picture: shows the composed frame with score and clock; a mouse
// press is a shot or a reload.
class GamePicture : public QWidget {
 public:
  GamePicture(QWidget* parent, const SceneCompositor& compositor) : QWidget(parent), compositor_(compositor) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  std::function<void(Qt::MouseButton, int, int)> onMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, compositor_.GamePicture());
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The pixel the point lies in: rounding would move a point in a pixel's
    // right half to the next one when the picture is scaled up.
    if (onMouseDown)
      onMouseDown(e->button(), static_cast<int>(std::floor(e->position().x())),
                  static_cast<int>(std::floor(e->position().y())));
  }

 private:
  const SceneCompositor& compositor_;
};

namespace {

constexpr const char* kEffects[] = {"MKill1", "MKill2", "MKill3", "MKill4", "MKill5", "MShut1", "MShut2", "MWin"};
constexpr const char* kVersion = "V 2.2";

// A rated game whose record, read back at its end, holds no game: its start
// was never counted, so there is nothing to add the result to.
constexpr WordPair kNoStartedGame{{"The club holds no started game of yours.", "В клубе нет начатой Вами игры."}};
constexpr WordPair kSoundOff{{"Sound off: press M to hear it again", "Звук выключен: M включает его снова"}};
// A good game the club did not time: its result cannot enter the World Top Ten.
constexpr WordPair kWorldTopTenRatedOnly{
    {"Only rated games enter the World Top Ten", "В мировую десятку попадают только рейтинговые игры"}};

// A loudspeaker struck through, light with a dark edge so that it reads over
// any part of the backdrop.
QImage MuteMark() {
  QImage mark(36, 36, QImage::Format_ARGB32_Premultiplied);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygonF speaker({{5, 13}, {11, 13}, {19, 6}, {19, 30}, {11, 23}, {5, 23}});
  p.setPen(QPen(QColor(20, 24, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(240, 236, 220));
  p.drawPolygon(speaker);
  // The red cross over a wider dark one: its edge.
  const QLineF cross[] = {{23, 12, 32, 24}, {32, 12, 23, 24}};
  p.setPen(QPen(QColor(20, 24, 40), 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLines(cross, 2);
  p.setPen(QPen(QColor(230, 40, 30), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLines(cross, 2);
  return mark;
}

// The three shooter figures: picture, place, sound and the frame it plays on.
struct Hunter {
  const char* picture;
  QRect place;
  const char* sound;
  int frame;
};
const Hunter kHunters[3] = {
    {"GHunter3", {4, 129, 350, 350}, "MShut1", 4},
    {"GHunter1", {360, 130, 240, 350}, "MShut2", 2},
    {"GHunter2", {605, 130, 350, 350}, "MShut1", 4},
};

TQuzSuperButton* MenuButton(QWidget* parent, int x, int width) {
  auto* b = MakeSkinnedButton(parent, QRect(x, 485, width, 45), MenuButtonFont(), QString(), true);
  b->hide();
  return b;
}

QString ProductName() { return Text(wProductName); }

}  // namespace

TForm1::TForm1(platform::Clock& clock, platform::Random& random, Form1Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), clock_(clock), random_(random) {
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
bool TForm1::IntroShown() const { return ImageZ && ImageZ->isVisible(); }

void TForm1::FormCreate() {
  MainState& m = Main();
  // The idle handler: frames back to back while a game runs.
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, [this] { ApplicationIdle(); });
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer3.setInterval(10);
  connect(&Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });

  tempFolder_ = platform::UserTempFolder();
  Settings().FrameTimeDisplay = false;
  m.MenuBackground = QImage::fromData(platform::ResourceBytes("BGMenu"), "JPEG");
  m.MenuShown = false;
  compositor_ = std::make_unique<SceneCompositor>(assets_);
  m.FirstPaint = true;
  setWindowTitle(ProductName());
  // The news and the server paths file are fetched while the intro shows
  // (they take effect before the first paint's work); the settings file is
  // read now, and tells whether the paths file is wanted.
  // An interrupted rewrite of an earlier run leaves its temporary file behind.
  platform::RemoveStaleTemporaries(services_.Folder);
  platform::RemoveStaleTemporaries(QFileInfo(club::UserFilePath(services_.Folder)).absolutePath() + "/");
  settingsComplete_ = ReadSettingsFile(SettingsPath(), PathsFetch{});
  StartFetchingStartupFiles(settingsComplete_);

  // Controls, created hidden as the window lays them out.
  ImageZ = new TImageBox(this, QRect(127, 114, 48, 48));
  connect(ImageZ, &TImageBox::clicked, this, [this] { ImageZClick(); });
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
  ImCaption = new TImageBox(this, QRect(180, 0, 600, 100));
  ImCaption->hide();
  ImLost = new TImageBox(this, QRect(270, 100, 400, 30));
  ImLost->hide();
  ImMute = new TImageBox(this, QRect(18, 112, 36, 36));
  ImMute->setObjectName("MuteMark");
  ImMute->hide();
  auto* mute = new QShortcut(QKeySequence(Qt::Key_M), this);
  connect(mute, &QShortcut::activated, this, [this] { SetMuted(!Muted()); });
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_Return),
                                  QKeySequence(Qt::ALT | Qt::Key_Enter)}) {
    auto* full = new QShortcut(keys, this);
    connect(full, &QShortcut::activated, this, [this] { SetFullScreen(!FullScreen()); });
  }
  auto icon = [this](int x, int y, std::function<void()> click) {
    auto* c = new TImageBox(this, QRect(x, y, 48, 48));
    c->setCursor(Qt::PointingHandCursor);
    connect(c, &TImageBox::clicked, this, std::move(click));
    c->hide();
    return c;
  };
  ImageAn = icon(12, 60, [this] { ImageAnClick(); });
  ImageAc = icon(66, 60, [this] {
    PlayClick();
    if (OnClubWindow) OnClubWindow(false);
    ShowClubLamp(club::ClubSession().ClubState);
  });
  ImageGP = icon(120, 60, [this] {
    PlayClick();
    platform::OpenWebAddress(Main().StoreLink);
  });
  ImageHp = icon(792, 60, [this] { ImageHpClick(); });
  ImageWT = icon(846, 60, [this] {
    PlayClick();
    if (Settings().WorldTopTenAvailable && OnWorldTopTen) OnWorldTopTen();
    else ShowPlainMessage(Text(wTournamentUnavailable));
  });
  ImageSt = icon(900, 60, [this] {
    PlayClick();
    if (OnStatistics) OnStatistics();
  });
  for (int i = 0; i < 3; ++i) {
    auto* h = new platform::GifPlayer(this);
    h->setGeometry(kHunters[i].place);
    h->hide();
    connect(h, &platform::GifPlayer::frameChanged, this, [this, i](int frame) { HunterFrame(i, frame); });
    hunters_[i] = h;
  }
  ImMute->raise();  // over the first figure's (mostly empty) corner
  Button2 = MenuButton(this, 5, 170);
  Button3 = MenuButton(this, 182, 170);
  Button1 = MenuButton(this, 360, 240);
  Button4 = MenuButton(this, 608, 170);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { PlayClick(); if (OnChampions) OnChampions(); });
  connect(Button3, &QPushButton::clicked, this, [this] { PlayClick(); if (OnOptions) OnOptions(); });
  connect(Button4, &QPushButton::clicked, this, [this] { PlayClick(); if (OnAbout) OnAbout(); });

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
  Timer3.stop();
  audio_.MusicPlayStop(false);
  audio_.MusicClose();
  QDir().rmdir(tempFolder_);  // ours alone, and only when empty
  Main().NoMenuPaint = true;
  // A start-up fetch still waiting on a server must not hold the exit.
  if (startupClient_) startupClient_->Abort();
  if (startupFetch_.joinable()) startupFetch_.join();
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

// What the start-up fetches while the intro shows.
struct TForm1::StartupFiles {
  std::optional<QByteArray> news;
  std::optional<QByteArray> paths[3];
};

void TForm1::StartFetchingStartupFiles(bool pathsToo) {
  startupClient_ = std::make_shared<platform::HttpClient>();
  NewsFetch news = services_.FetchNews ? services_.FetchNews : DefaultNewsFetch(startupClient_);
  PathsFetch paths;
  if (pathsToo) paths = services_.FetchPaths ? services_.FetchPaths : DefaultPathsFetch(startupClient_);
  startupFetch_ = std::thread([this, news = std::move(news), paths = std::move(paths)] {
    auto files = std::make_shared<StartupFiles>();
    files->news = news();
    if (paths)
      for (auto& answer : files->paths) answer = paths();
    // Queued to the window's thread; dropped if the window is gone by then
    // (it joins this thread before it goes).
    QMetaObject::invokeMethod(this, [this, files] { StartupFilesArrived(*files); }, Qt::QueuedConnection);
  });
}

void TForm1::StartupFilesArrived(const StartupFiles& files) {
  MainState& m = Main();
  const NewsAndLinks news = files.news ? ParseNewsAndLinks(NewsText(*files.news)) : NewsAndLinks{};
  m.NewsFlag = news.NewsFlag;
  m.NewsLines = news.NewsLines;
  m.ApkLink = news.ApkLink;
  m.StoreLink = news.StoreLink;
  if (settingsComplete_) ApplyServerPaths({files.paths[0], files.paths[1], files.paths[2]});
  startupFilesArrived_ = true;
  RunStartupChain();
}

void TForm1::FirstPaintWork() {
  MainState& m = Main();
  m.FirstPaint = false;
  ImageZ->setGeometry(0, 0, width(), height());
  introImage_ = QImage(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
  DrawIntro0(introImage_, intro_, Text(wReleaseDate), Text(wAuthorCredit), kVersion);
  ImageZ->SetPicture(introImage_);
  Timer3.start();
  firstPainted_ = true;
  // The rest may open dialogs and wait for the network, which must not happen
  // inside a paint.
  QMetaObject::invokeMethod(this, [this] { RunStartupChain(); }, Qt::QueuedConnection);
}

// The first paint's steps as the main window carries them out.
class TForm1::StartupSteps : public StartupPort {
 public:
  explicit StartupSteps(TForm1& form) : f_(form) {}
  bool CheckChampions() override { return f_.CheckChampionsFile(); }
  void ApplyLanguage() override { f_.ApplyLanguage(); }
  void ShowNews(const std::array<QString, 3>& lines) override {
    // The notice's third line is a link line: the news may end with an address.
    f_.ShowNoticeLines(lines[0], lines[1], lines[2]);
  }
  bool MakersCopy() override {
    return Champions().DistributionLabel == QString::fromLatin1(kMakersLabel.data(), kMakersLabel.size());
  }
  // A window closed during a request has written its settings and removed
  // its music: the steps after the request leave both alone.
  void WriteSettings() override {
    if (!f_.destroyed_) WriteSettingsFile(f_.SettingsPath());
  }
  bool ReportStart(bool unique) override {
    if (f_.destroyed_) return false;
    return ClubRequest([unique] { return club::ReportStart(ClubClient(), ClubAddressesNow(), unique); },
                       &requests_);
  }
  bool AutoLogin() override {
    if (f_.destroyed_) return false;
    const QString folder = f_.services_.Folder;
    return ClubRequest([&folder] { return club::AutoLogin(ClubClient(), ClubAddressesNow(), folder); },
                       &requests_);
  }
  void OpenMusic() override {
    if (!f_.destroyed_) f_.audio_.MusicOpen(platform::ResourceBytes("MBGSound"), f_.tempFolder_);
  }

 private:
  TForm1& f_;
  // The menu waits for the start-up's requests: after one has waited out
  // its whole limit on a silent server, the next gives up at once.
  platform::RequestGroup requests_{/*giveUpAfterTimeout=*/true};
};

void TForm1::RunStartupChain() {
  if (!firstPainted_ || !startupFilesArrived_ || startupFinished_ || destroyed_) return;
  startupFinished_ = true;
  StartupSteps steps(*this);
  if (!RunFirstPaintSteps(steps, Main(), Settings(), club::ClubSession())) return;
  ShowClubLamp(club::ClubSession().ClubState);
  if (introClickPending_) ImageZClick();
}

bool TForm1::CheckChampionsFile() {
  const ChampionsStatus status = CheckChampions(ChampionsPath());
  const QString text = ChampionsDialogText(status, QDir::toNativeSeparators(ChampionsPath()));
  if (!text.isEmpty()) ShowError(text);
  if (ChampionsUsable(status)) return true;
  // The program does not run on a missing or altered table.
  close();
  return false;
}

void TForm1::ShowError(const QString& text) {
  if (OnErrorDialog) OnErrorDialog(text);
  else QMessageBox::critical(this, ProductName(), text);
}

void TForm1::ShowPlainMessage(const QString& text) {
  if (services_.PlainMessage) services_.PlainMessage(text);
  else QMessageBox::information(this, ProductName(), text);
}

void TForm1::ShowNoticeLines(const QString& line1, const QString& line2, const QString& link) {
  if (OnNotice) OnNotice(line1, line2, link);
  else ShowNotice(this, line1, line2, link);
}

void TForm1::Timer3Timer() {
  if (!ImageZ->isVisible()) {
    Timer3.stop();  // nothing shows the intro any more
    return;
  }
  DrawIntro1(introImage_, intro_, Text(wGameTitle));
  ImageZ->SetPicture(introImage_);
}

void TForm1::ImageZClick() {
  if (!startupFinished_) {
    // The start-up's work runs first; the click takes effect after it.
    introClickPending_ = true;
    return;
  }
  introClickPending_ = false;
  if (!ImageZ->isVisible() || destroyed_) return;
  assets_.LoadBackgrounds();
  compositor_->DrawBackground();
  compositor_->Show();
  ImageZ->hide();
  ShowMenu(true);
  Main().MenuShown = true;
}

void TForm1::SetMuted(bool muted) {
  audio_.SetMuted(muted);
  PaintOverBackdrop(ImMute, MuteMark());
  ImMute->setToolTip(Text(kSoundOff));
  ImMute->setVisible(muted && !ImCaption->isHidden());  // the caption shows with the menu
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

void TForm1::PaintOverBackdrop(TImageBox* control, const QImage& picture) {
  control->SetPicture(PictureOnBackdrop(Main().MenuBackground, control->geometry(), picture));
}

void TForm1::ApplyLanguage() {
  if (OnApplyLanguage) OnApplyLanguage();
  PaintOverBackdrop(ImCaption, platform::LoadImageResource(Words().LanguageIndex != 1 ? "GCaptionEng" : "GCaptionRus"));
  QApplication::setApplicationDisplayName(QString());
  QApplication::setApplicationName(ProductName());
  Button1->setText(Text(wNewGame));
  Button2->setText(Text(wChampions));
  Button3->setText(Text(wOptions));
  Button4->setText(Text(wAbout));
  setWindowTitle(ProductName());
  ImageGP->setToolTip(ProductName() + Text(wOn) + "Google Play!");
}

void TForm1::ShowMenu(bool visible) {
  MainState& m = Main();
  if (visible) {
    m.MenuShown = true;
    m.Playing = false;
    idle_.stop();
    Image1->hide();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, ImageWT, ImageAn, ImageGP,
                                                    ImageSt, ImageHp, ImageAc, ImCaption})
    w->setVisible(visible);
  if (visible) {
    ShowMenuIcons();
    for (int i = 0; i < 3; ++i) hunters_[i]->LoadResource(kHunters[i].picture);
  }
  for (auto* h : hunters_) {
    h->setVisible(visible);
    if (visible) h->Start();
    else h->Stop();
  }
  ImLost->setVisible(visible && m.LastResult != -1000);
  DrawLastResult();
  ImMute->setVisible(visible && Muted());
  StartTimer1();
  if (visible) {
    RestoreCursor();
    // Space or Enter right after a game starts the next one, not the about box.
    Button1->setFocus();
  }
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

void TForm1::DrawLastResult() {
  QImage canvas = PictureOnBackdrop(Main().MenuBackground, ImLost->geometry());
  QPainter p(&canvas);
  QFont font("Arial");
  font.setPixelSize(26);  // a 30-pixel character cell
  font.setBold(true);
  p.setFont(font);
  DrawShadowText(Text(wLastResult) + " " + QString::number(Main().LastResult), 0, 400, 0, p, 0x4080FF, 'c');
  p.end();
  ImLost->SetPicture(canvas);
}

void TForm1::ShowMenuIcons() {
  ImageHp->SetPicture(platform::LoadImageResource("GHelp48"));
  PaintOverBackdrop(ImageHp, platform::LoadImageResource("GHelp48"));
  ImageHp->setToolTip(Text(wHelp));
  PaintOverBackdrop(ImageWT, platform::LoadImageResource("Earth48"));
  ImageWT->setToolTip("World Top Ten");
  PaintOverBackdrop(ImageAn, platform::LoadImageResource("Android"));
  ImageAn->setToolTip(Text(wDownload) + " \"Vellory.apk\"");
  PaintOverBackdrop(ImageGP, platform::LoadImageResource("GPlay48"));
  ImageGP->setVisible(!Main().StoreLink.isEmpty());
  ImageGP->setToolTip("\"" + ProductName() + "\"" + Text(wOn) + "Google Play");
  PaintOverBackdrop(ImageSt, platform::LoadImageResource("GStat48"));
  ImageSt->setToolTip(Text(wStatistics));
  ShowClubLamp(club::ClubSession().ClubState);
}

void TForm1::ShowClubLamp(int status) {
  PaintOverBackdrop(ImageAc, AccountIcon(status));
  ImageAc->setToolTip(status == 3 ? Text(wRatedGameArmed) : status == 2 ? Text(wLoggedIn) : Text(wNotLoggedIn));
}

void TForm1::HunterFrame(int index, int frame) {
  if (frame == kHunters[index].frame) PlayEffect(kHunters[index].sound);
}

void TForm1::Timer1Timer() {
  MainState& m = Main();
  if (m.MenuShown) {
    for (auto* h : hunters_)
      if (!h->IsRunning() && random_.Next(10) == 0) h->Start();
  }
  if (m.Playing && ClockTick(game_)) EndGame();
}

void TForm1::Button1Click() {
  MainState& m = Main();
  club::ClubSessionState& s = club::ClubSession();
  PlayClick();
  s.RatedGame = false;
  if (OnClubWindow) OnClubWindow(true);  // the rated-game box can be ticked there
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
  MainState& m = Main();
  if (!m.Playing) {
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

// The end of a game as the main window carries it out. Once the window has
// closed (during one of the chain's requests), the steps still to come open
// no window and send nothing.
class TForm1::EndSteps : public EndGamePort {
 public:
  explicit EndSteps(TForm1& form) : f_(form) {}
  void ShowMenu() override {
    if (!f_.destroyed_) f_.ShowMenu(true);
  }
  void ShowCartridgeReward() override {
    if (f_.OnCartridgeReward && !f_.destroyed_) f_.OnCartridgeReward();
  }
  void PlayJingle() override { f_.PlayEffect("MWin"); }
  void ReportGame(const GameCounters&) override {
    if (f_.destroyed_) return;
    const int score = Main().LastResult;
    ClubRequest([score] { return club::ReportGame(ClubClient(), ClubAddressesNow(), score); });
  }
  club::RatedSave RecordRatedResult(int score) override {
    if (f_.destroyed_) return club::RatedSave::Failed;
    return ClubRequest([score] { return club::SaveRatedScore(ClubClient(), ClubAddressesNow(), score); });
  }
  void ShowWorldTopTenRatedOnly() override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(kWorldTopTenRatedOnly));
  }
  int SubmitWorldTopTen(int score) override {
    club::ClubSessionState& s = club::ClubSession();
    s.WorldScore = score;
    s.WorldPlace = -1;
    if (f_.OnWorldTopTenSubmit && !f_.destroyed_) f_.OnWorldTopTenSubmit();
    return s.WorldPlace;
  }
  bool AddQuzs(int amount) override {
    if (f_.destroyed_) return false;
    const std::string nick = club::ClubSession().QuzUser.Nick;
    return ClubRequest([&nick, amount] { return club::AddQuzs(ClubClient(), ClubAddressesNow(), nick, amount); });
  }
  void ReadBalance() override {
    if (f_.destroyed_) return;
    const std::string nick = club::ClubSession().QuzUser.Nick;
    if (const std::optional<int32_t> balance =
            ClubRequest([&nick] { return club::ReadQuzs(ClubClient(), ClubAddressesNow(), nick); }))
      club::ClubSession().QuzUser.R04 = *balance;
  }
  bool AskRepeat() override {
    if (f_.destroyed_) return false;
    const QString question = Text(wCouldNotConnect) + "\n\r" + Text(wRepeat);
    if (f_.OnConfirm) return f_.OnConfirm(question);
    return QMessageBox::question(&f_, ProductName(), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  void ShowNotCharged() override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(kNoStartedGame), Text(wGameNotRated));
  }
  bool CheckChampions() override { return !f_.destroyed_ && f_.CheckChampionsFile(); }
  std::optional<int> LowestChampionScore() override {
    const std::optional<ChampionScores> scores = LowestScore(f_.ChampionsPath());
    if (!scores) return std::nullopt;
    return scores->lowest;
  }
  void EnterChampion(int score) override { f_.EnterChampion(score); }
  void ShowQuzsReward(int amount) override {
    if (!f_.destroyed_) f_.ShowNoticeLines(Text(wYouEarned) + " " + QString::number(amount) + " Quzs!!!");
  }

 private:
  TForm1& f_;
};

void TForm1::EndGame() {
  EndSteps steps(*this);
  RunEndOfGame(steps, Main(), Settings(), club::ClubSession(), game_.Score);
  // The account icon follows the state the chain left (a rated game is armed
  // for one game only).
  ShowClubLamp(club::ClubSession().ClubState);
}

void TForm1::EnterChampion(int score) {
  SettingsState& settings = Settings();
  // The name window has no cancel path: whatever it holds when it closes is
  // the name for the table and the name remembered for next time.
  const QString name = OnNameEntry ? OnNameEntry(settings.PlayerName) : settings.PlayerName;
  settings.PlayerName = name;
  const AddResultOutcome outcome = AddResult(name, score, ChampionsPath());
  const QString text = ChampionsDialogText(outcome.status, ChampionsPath());
  if (!text.isEmpty()) ShowError(text);
}

void TForm1::ImageAnClick() {
  const QString link = Main().ApkLink;
  if (link.isEmpty()) {
    ShowNoticeLines("\"" + ProductName() + "\" " + Text(wApkUnavailable));
    return;
  }
  PlayClick();
  const PackageFileOffer offer = OfferPackageFile(link);
  const QString target = OnSaveDialog ? OnSaveDialog(offer.file, offer.filter, services_.Folder)
                                      : QFileDialog::getSaveFileName(this, QString(), services_.Folder + offer.file,
                                                                     offer.filter);
  if (target.isEmpty()) return;
  // A failed download leaves no message; only web addresses are fetched.
  platform::HttpLimits limits;
  limits.maxBytes = std::size_t{1} << 30;
  limits.total = std::chrono::minutes(30);
  platform::HttpClient client;
  client.SetReadTimeout(std::chrono::seconds(20));
  client.Download(link.toStdString(), target.toStdString(), limits);
}

void TForm1::ImageHpClick() {
  PlayClick();
  random_.Reseed();
  const AppConfig& config = Config();
  const std::string& page = random_.Next(2) == 0 ? config.HelpAddress1 : config.HelpAddress2;
  platform::OpenWebAddress(QString::fromStdString(page));
}

void TForm1::InstallGameCursor() {
  if (const std::optional<QCursor> cursor = platform::LoadCursorFile(services_.Folder + "Vellory.cur"))
    Image1->setCursor(FullScreen() ? ScaledCursor(*cursor, fullscreen_->Fit()) : *cursor);
}

void TForm1::RestoreCursor() { Image1->unsetCursor(); }

}  // namespace vellory
