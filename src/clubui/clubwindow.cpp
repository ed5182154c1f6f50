#include "clubui/clubwindow.h"

#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "club/gamerecord.h"
#include "club/session.h"
#include "clubui/accountpage.h"
#include "clubui/clubdraw.h"
#include "clubui/clubreads.h"
#include "clubui/clubrequests.h"
#include "clubui/profilepages.h"
#include "clubui/quzspage.h"
#include "clubui/resultspages.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"

namespace vellory {

namespace {
constexpr QSize kClient(730, 610);
constexpr QSize kPagePicture(702, 452);
}  // namespace

ClubPage::ClubPage(TFAcc1& window) : QWidget(nullptr), window_(window) {
  picture_ = new TImageBox(this, QRect(QPoint(0, 0), kPagePicture));
}

void ClubPage::paintEvent(QPaintEvent*) {
  const QImage& picture = picture_->Picture();
  if (picture.isNull()) return;
  QPainter p(this);
  p.drawImage(rect(), picture);
}

TFAcc1::TFAcc1(bool openedForNewGame, QWidget* parent)
    : TModalForm(parent, kClient), openedForNewGame_(openedForNewGame) {
  // What the opening reads counts as unread until its answer comes: an
  // earlier window's answers would pass for this one's.
  club::ClubSessionState& s = club::ClubSession();
  s.TopTenRead = false;
  s.MemberCountRead = false;
  if (s.ClubState >= club::kLoggedIn) s.GameRecordRead = false;
  FormCreate();
}

TFAcc1::~TFAcc1() = default;

void TFAcc1::ReadOpeningData() {
  if (openingRead_) return;
  openingRead_ = true;
  loading_ = true;
  DrawCurrentPage();  // what is still to come says so
  club::ClubSessionState& s = club::ClubSession();
  platform::RequestGroup opening(/*giveUpAfterTimeout=*/true);
  const std::function<void()> reads[] = {
      [&s] { s.TopTenRead = club::ReadTopTen(ClubClient(), ClubAddressesNow(), s.TopTen); },
      [&s] {
        if (s.ClubState >= club::kLoggedIn) ReadOwnGameAndPlace();
      },
      [] { ReadMemberCountNow(); },
      [&s] {
        if (s.ClubState >= club::kLoggedIn) ReadOwnPhotoAndProfile();
      },
      // The chairman is shown whether or not anybody is logged in.
      [] { ReadChairman(); },
  };
  for (const auto& read : reads) {
    ClubRequest(read, &opening);
    DrawCurrentPage();
  }
  loading_ = false;
  DrawCurrentPage();
}

void TFAcc1::FormCreate() {
  SetPlayClick(PlayClubClick);

  LoadJpegResource("BGAccount", background_);
  SetBackdrop(background_);
  ImageIco = new TImageBox(this, QRect(5, 5, 48, 48));
  ImageCap = new TImageBox(this, QRect(58, 5, 605, 48));
  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(5, 60, 710, 480);
  // The pages are made in the tabs' order; the account page's set-up (its
  // boxes, lengths, flags and the logged-out record) is part of opening.
  TabSheet1 = new AccountPage(*this);
  TabSheet2 = new ResultsPage(*this);
  TabSheet3 = new TopTenPage(*this);
  TabSheet4 = new QuzsPage(*this);
  TabSheet5 = new AboutMePage(*this);
  TabSheet6 = new ChairmanPage(*this);
  for (int i = 0; i < 6; ++i) PageControl1->addTab(Page(i), QString());
  PageControl1->setCurrentIndex(0);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { DrawCurrentPage(); });
  ButtonOk = MakeOkButton(this, QRect(5, 550, 710, 45));
  ButtonOk->setText("Ok");
  CloseOnClick(ButtonOk);
}

ClubPage* TFAcc1::Page(int index) const {
  const std::array<ClubPage*, 6> pages = {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6};
  return pages[static_cast<size_t>(std::clamp(index, 0, 5))];
}

void TFAcc1::DrawCurrentPage() { Page(PageControl1->currentIndex())->DrawPage(); }

void TFAcc1::DrawStateIcon(int state) {
  QImage icon(48, 48, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  {
    QPainter p(&icon);
    p.drawImage(-5, -5, background_);
    DrawAccountIcon(p, 0, 0, state);
  }
  ImageIco->SetPicture(icon);
}

void TFAcc1::FormShow() {
  DrawStateIcon(club::ClubSession().ClubState);
  QImage caption(605, 48, QImage::Format_ARGB32_Premultiplied);
  caption.fill(Qt::transparent);
  {
    QPainter p(&caption);
    p.drawImage(-58, -5, background_);
    p.setFont(CellHeightFont("Comic Sans MS", 40, true));
    DrawShadowText(Text(wClubTitle), 0, 605, 5, p, FromRgb(255, 255, 0), 'c');
  }
  ImageCap->SetPicture(caption);
  TabSheet1->FormShow();
  setWindowTitle(Text(wClubTitle));
  // "Top 10" and "Quzs" are the same in both languages.
  const QString captions[6] = {Text(wMyAccount), Text(wMyResults), "Top 10",
                               "Quzs",           Text(wAboutMe),   Text(wTheChairman)};
  for (int i = 0; i < 6; ++i) PageControl1->setTabText(i, captions[i]);
  DrawCurrentPage();
  // The window is on the screen before anything is asked of the club.
  if (!openingRead_) QTimer::singleShot(0, this, [this] { ReadOpeningData(); });
}

}  // namespace vellory
