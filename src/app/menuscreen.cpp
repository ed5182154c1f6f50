/*
 * Builds the menu's controls hidden on the main window, then shows, paints and answers them. Show
 * toggles them together and reloads icons, figures and last result, while ApplyLanguage supplies
 * the caption picture and button texts, so a complete menu needs both. Pictures are first laid
 * over the part of Main().MenuBackground that lies behind their control. Clicks are passed on
 * through MenuCalls or the main window's hooks, and the figures report their frames back so that a
 * sound can go with one of them.
 */
#include "app/menuscreen.h"

#include <QFileDialog>
#include <QPainter>
#include <QPointer>

#include "app/mainstate.h"
#include "app/packagelink.h"
#include "club/protocol/appconfig.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "platform/core/random.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/gifplayer.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"
#include "ui/windowwidgets.h"

namespace vellory {

namespace {

constexpr WordPair kSoundOff{{"Sound off: press M to hear it again", "Звук выключен: M включает его снова"}};

// The three shooter figures: picture, place, sound and the frame it plays on.
struct Hunter {
  const char* picture;
  QRect place;
  const char* sound;
  int frame;
};
// The index here is also the index into hunters_: placement, LoadResource and HunterFrame rely on
// the two staying in step.
const Hunter kHunters[3] = {
    {"GHunter3", {4, 129, 350, 350}, "MShut1", 4},
    {"GHunter1", {360, 130, 240, 350}, "MShut2", 2},
    {"GHunter2", {605, 130, 350, 350}, "MShut1", 4},
};

// The button starts hidden and without text; ApplyLanguage fills the text in.
TQuzSuperButton* MenuButton(QWidget* parent, int x, int width) {
  auto* b = MakeSkinnedButton(parent, QRect(x, 485, width, 45), MenuButtonFont(), QString(), true);
  b->hide();
  return b;
}

QString ProductName() { return Text(wProductName); }

}  // namespace

MenuScreen::MenuScreen(QWidget* window, const MainWindowHooks& hooks, platform::Random& random, MenuCalls calls)
    : window_(window), hooks_(hooks), random_(random), calls_(std::move(calls)) {
  ImCaption = new TImageBox(window, QRect(180, 0, 600, 100));
  ImCaption->hide();
  ImLost = new TImageBox(window, QRect(270, 100, 400, 30));
  ImLost->hide();
  ImMute = new TImageBox(window, QRect(18, 112, 36, 36));
  ImMute->setObjectName("MuteMark");
  ImMute->hide();
  auto icon = [window](int x, int y, std::function<void()> click) {
    auto* c = new TImageBox(window, QRect(x, y, 48, 48));
    c->setCursor(Qt::PointingHandCursor);
    QObject::connect(c, &TImageBox::clicked, window, std::move(click));
    c->hide();
    return c;
  };
  ImageAn = icon(12, 60, [this] { ImageAnClick(); });
  ImageAc = icon(66, 60, [this] {
    calls_.PlayClick();
    if (hooks_.OnClubWindow) hooks_.OnClubWindow(false);
    // Redrawn after the hook returns, so the lamp follows a club state that changed in the
    // meantime.
    ShowClubLamp(club::ClubSession().ClubState);
  });
  ImageGP = icon(120, 60, [this] {
    calls_.PlayClick();
    platform::OpenWebAddress(Main().StoreLink);
  });
  ImageHp = icon(792, 60, [this] { ImageHpClick(); });
  ImageWT = icon(846, 60, [this] {
    calls_.PlayClick();
    if (Settings().WorldTopTenAvailable && hooks_.OnWorldTopTen) hooks_.OnWorldTopTen();
    else calls_.PlainMessage(Text(wTournamentUnavailable));
  });
  ImageSt = icon(900, 60, [this] {
    calls_.PlayClick();
    if (hooks_.OnStatistics) hooks_.OnStatistics();
  });
  for (int i = 0; i < 3; ++i) {
    auto* h = new platform::GifPlayer(window);
    h->setGeometry(kHunters[i].place);
    h->hide();
    QObject::connect(h, &platform::GifPlayer::frameChanged, window, [this, i](int frame) { HunterFrame(i, frame); });
    hunters_[i] = h;
  }
  ImMute->raise();  // over the first figure's (mostly empty) corner
  Button2 = MenuButton(window, 5, 170);
  Button3 = MenuButton(window, 182, 170);
  Button1 = MenuButton(window, 360, 240);
  Button4 = MenuButton(window, 608, 170);
  // The inner lambda outlives this call but captures hook by reference. That works because hook
  // names a member of the main window's hooks; passing a temporary function here would leave the
  // click with a dangling reference.
  auto onClick = [this](TQuzSuperButton* button, const std::function<void()>& hook) {
    QObject::connect(button, &QPushButton::clicked, window_, [this, &hook] {
      calls_.PlayClick();
      if (hook) hook();
    });
  };
  // Wired without onClick, so no click sound is played here as it is for the other three buttons.
  QObject::connect(Button1, &QPushButton::clicked, window, [this] { calls_.NewGame(); });
  onClick(Button2, hooks_.OnChampions);
  onClick(Button3, hooks_.OnOptions);
  onClick(Button4, hooks_.OnAbout);
}

void MenuScreen::Show(bool visible, bool muted) {
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, ImageWT, ImageAn, ImageGP,
                                                    ImageSt, ImageHp, ImageAc, ImCaption})
    w->setVisible(visible);
  if (visible) {
    // Must come after the loop above, which has just shown ImageGP: ShowIcons hides it again when
    // there is no store link.
    ShowIcons();
    for (int i = 0; i < 3; ++i) hunters_[i]->LoadResource(kHunters[i].picture);
  }
  for (auto* h : hunters_) {
    h->setVisible(visible);
    if (visible) h->Start();
    else h->Stop();
  }
  // -1000 marks that no game has ended yet, so the line stays hidden until there is a result.
  ImLost->setVisible(visible && Main().LastResult != -1000);
  DrawLastResult();
  ImMute->setVisible(visible && muted);
  // Space or Enter right after a game starts the next one, not the about box.
  if (visible) Button1->setFocus();
}

void MenuScreen::ApplyLanguage() {
  // Only index 1 gets the Russian caption; every other index gets the English one.
  PaintOverBackdrop(ImCaption, platform::LoadImageResource(Words().LanguageIndex != 1 ? "GCaptionEng" : "GCaptionRus"));
  Button1->setText(Text(wNewGame));
  Button2->setText(Text(wChampions));
  Button3->setText(Text(wOptions));
  Button4->setText(Text(wAbout));
  ImageGP->setToolTip(ProductName() + Text(wOn) + "Google Play!");
}

// The mark's picture and tip are set only here. Show merely toggles its visibility, so a change of
// the mute state has to pass through this method.
void MenuScreen::ShowMuteMark(bool muted) {
  PaintOverBackdrop(ImMute, platform::LoadImageResource("GMute36"));
  ImMute->setToolTip(Text(kSoundOff));
  ImMute->setVisible(muted && !ImCaption->isHidden());  // the caption shows with the menu
}

void MenuScreen::WakeFigures() {
  // A figure still running is skipped before a random number is drawn for it.
  for (auto* h : hunters_)
    if (!h->IsRunning() && random_.Next(10) == 0) h->Start();
}

// The controls are children of the window and the backdrop is drawn at 0,0, so a control's
// geometry is also its place on the backdrop. Set the geometry before painting.
void MenuScreen::PaintOverBackdrop(TImageBox* control, const QImage& picture) {
  control->SetPicture(PictureOnBackdrop(Main().MenuBackground, control->geometry(), picture));
}

void MenuScreen::DrawLastResult() {
  QImage canvas = PictureOnBackdrop(Main().MenuBackground, ImLost->geometry());
  QPainter p(&canvas);
  QFont font("Arial");
  font.setPixelSize(26);  // a 30-pixel character cell
  font.setBold(true);
  p.setFont(font);
  // 400 is also the width given to ImLost in the constructor.
  DrawShadowText(Text(wLastResult) + " " + QString::number(Main().LastResult), 0, 400, 0, p, 0x4080FF, 'c');
  // Ends the painting before the image is handed over.
  p.end();
  ImLost->SetPicture(canvas);
}

void MenuScreen::ShowIcons() {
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

// Status 3 gives the armed tip and 2 the logged-in tip; any other value, such as 0, counts as not
// logged in.
void MenuScreen::ShowClubLamp(int status) {
  PaintOverBackdrop(ImageAc, AccountIcon(status));
  ImageAc->setToolTip(status == 3 ? Text(wRatedGameArmed) : status == 2 ? Text(wLoggedIn) : Text(wNotLoggedIn));
}

void MenuScreen::HunterFrame(int index, int frame) {
  // For example, figure 1 plays MShut2 when it reports frame 2; its other frames are silent.
  if (frame == kHunters[index].frame) calls_.PlayEffect(kHunters[index].sound);
}

void MenuScreen::ImageAnClick() {
  const QString link = Main().ApkLink;
  // Without a link the player gets a notice and neither the click sound nor the save dialog.
  if (link.isEmpty()) {
    calls_.Notice("\"" + ProductName() + "\" " + Text(wApkUnavailable), {}, {});
    return;
  }
  calls_.PlayClick();
  const PackageFileOffer offer = OfferPackageFile(link);
  const QString target = hooks_.OnSaveDialog
                             ? hooks_.OnSaveDialog(offer.file, offer.filter, calls_.Folder)
                             : QFileDialog::getSaveFileName(window_, QString(), calls_.Folder + offer.file, offer.filter);
  if (target.isEmpty()) return;
  // Waited for like a club request: the window keeps painting under a busy
  // cursor, its title shows how far the download has come, and closing it
  // ends the download. A failed download leaves no message.
  const QString title = window_->windowTitle();
  // The window can be destroyed during the wait, and this object goes with it. The local QPointer
  // turns null then and can be tested without touching any member.
  QPointer<QWidget> window(window_);
  QString shown;
  ClubRequest([&] {
    DownloadPackage(link, target, [&](std::int64_t received, std::int64_t total) {
      const QString figure = DownloadFigure(received, total);
      // Progress that gives the same text as before posts nothing, which keeps the event queue
      // short.
      if (figure == shown) return;
      shown = figure;
      // Queued so that the title is set from the window's event loop; the text travels by value
      // because the locals may be gone by then.
      QMetaObject::invokeMethod(window, [window, text = title + " " + figure] {
        if (window) window->setWindowTitle(text);
      }, Qt::QueuedConnection);
    });
  });
  // Nothing after this line may run without the window, and window_ itself must not be used for
  // the test.
  if (!window) return;
  // Delivers title changes still in the queue first; otherwise a late one would overwrite the
  // restored title with a progress figure.
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
  window->setWindowTitle(title);
}

void MenuScreen::ImageHpClick() {
  calls_.PlayClick();
  random_.Reseed();
  const AppConfig& config = Config();
  // One draw picks between the two help pages, so repeated clicks may open different ones.
  const std::string& page = random_.Next(2) == 0 ? config.HelpAddress1 : config.HelpAddress2;
  platform::OpenWebAddress(QString::fromStdString(page));
}

}  // namespace vellory
