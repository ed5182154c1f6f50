#include "clubui/quzspage.h"

#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "club/currency.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/resultspages.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "platform/widgets/gifplayer.h"
#include "shell/words.h"
#include "ui/draw.h"
#include "ui/windowlook.h"
#include "ui/windowwidgets.h"

namespace vellory {

namespace {

constexpr QSize kPicture(702, 452);

constexpr WordPair kNoConnectMessage{{"No Connect!", "No Connect!"}};

QString OwnNick() { return FromClub(club::ClubSession().QuzUser.Nick); }

// An edit in the tab's colours: `text` on `base`, also while disabled, so
// the prepared transfer stays readable.
void Colour(QWidget* edit, const QColor& text, const QColor& base) {
  QPalette palette = edit->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Base, base);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, base.darker(115));
  edit->setPalette(palette);
  edit->setFont(CellHeightFont(QStringLiteral("Tahoma"), 21, true));
}

TQuzSuperButton* ActionButton(QWidget* parent, const QRect& geometry) {
  // 13 pixels is the letters' size here, as on the menu's buttons.
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  font.setBold(true);
  TQuzSuperButton* button = MakeSkinnedButton(parent, geometry, font, QString(), false);
  button->SetGrayDis(true);
  return button;
}

}  // namespace

QuzsTransferState& QuzsTransfer() {
  static QuzsTransferState state;
  return state;
}

BalanceTextSize BalanceTextSizeFor(int32_t balance) {
  // Each further digit takes 4 pixels off the font and moves the text 2 down.
  static constexpr int32_t kDigitsFrom[] = {10, 100, 1000, 10000, 100000, 1000000};
  int step = 0;
  while (step < 6 && balance >= kDigitsFrom[step]) ++step;
  return {48 - 4 * step, 35 + 2 * step};
}

QuzsPage::QuzsPage(TFAcc1& window) : ClubPage(window) {
  RxGIFAnD = new platform::GifPlayer(this);
  RxGIFAnD->setGeometry(630, 365, 60, 75);
  RxGIFAnD->SetLooping(true);
  RxGIFAnD->LoadResource("GGlobusD");

  ButtonRef4 = MakeRefreshButton(this, QPoint(200, 40), [this] { ButtonRef4Click(); });
  ButtonQuzsAddMe = ActionButton(this, QRect(250, 135, 200, 45));

  SpinQuzsAddUs = new QSpinBox(this);
  SpinQuzsAddUs->setGeometry(500, 95, 180, 35);
  SpinQuzsAddUs->setMinimum(0);
  SpinQuzsAddUs->setMaximum(INT_MAX);
  Colour(SpinQuzsAddUs, QColor(128, 0, 0), QColor(250, 175, 190));

  EditQuzsAddUs = new QLineEdit(this);
  EditQuzsAddUs->setGeometry(500, 140, 180, 33);
  Colour(EditQuzsAddUs, QColor(255, 0, 0), QColor(250, 248, 204));

  ButtonQuzsAddUs = ActionButton(this, QRect(500, 187, 180, 30));
  // The 30-pixel skin; it resizes the button, so the place comes after it.
  ButtonQuzsAddUs->SetHeightSB(Q30);
  ButtonQuzsAddUs->setGeometry(500, 187, 180, 30);

  connect(SpinQuzsAddUs, &QSpinBox::valueChanged, this, [this](int value) { SpinQuzsAddUsChange(value); });
  connect(EditQuzsAddUs, &QLineEdit::textChanged, this, [this](const QString& text) { EditQuzsAddUsChange(text); });
  const auto onClick = [this](QAbstractButton* button, void (QuzsPage::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
      PlayClubClick();
      (this->*handler)();
    });
  };
  onClick(ButtonQuzsAddMe, &QuzsPage::ButtonQuzsAddMeClick);
  onClick(ButtonQuzsAddUs, &QuzsPage::ButtonQuzsAddUsClick);
}

void QuzsPage::DrawPage() {
  RxGIFAnD->Start();
  DrawQuzsPage();
}

void QuzsPage::hideEvent(QHideEvent* event) {
  RxGIFAnD->Stop();
  ClubPage::hideEvent(event);
}

void QuzsPage::SpinQuzsAddUsChange(int value) {
  QuzsTransfer().TransferAmount = value;
  DrawQuzsPage();
}

void QuzsPage::EditQuzsAddUsChange(const QString& text) {
  QuzsTransfer().TransferNick = text;
  DrawQuzsPage();
}

void QuzsPage::DrawQuzsPage() {
  const club::ClubSessionState& s = club::ClubSession();
  const QuzsTransferState& t = QuzsTransfer();
  const int32_t balance = s.QuzUser.R04;

  ButtonQuzsAddMe->setText(Text(wAddQuzs));
  ButtonQuzsAddUs->setText(Text(wTransferQuzs));
  const bool loggedIn = s.ClubState >= club::kLoggedIn;
  const bool canSpend = loggedIn && balance >= 1;
  ButtonQuzsAddMe->setEnabled(loggedIn);
  SpinQuzsAddUs->setEnabled(canSpend);
  EditQuzsAddUs->setEnabled(canSpend);
  ButtonQuzsAddUs->setEnabled(canSpend && t.TransferAmount >= 1 && !t.TransferNick.isEmpty() &&
                              t.TransferNick != OwnNick());

  // A maximum of 0 sets no limit. Lowering the maximum under the shown value
  // clamps it and runs the change handler, which stores the clamped amount
  // and draws the page once more (and so does a prepared amount above it).
  SpinQuzsAddUs->setMaximum(balance == 0 ? INT_MAX : std::max(balance, 0));
  SpinQuzsAddUs->setValue(QuzsTransfer().TransferAmount);
  if (EditQuzsAddUs->text() != QuzsTransfer().TransferNick) EditQuzsAddUs->setText(QuzsTransfer().TransferNick);
  SpinQuzsAddUs->setToolTip(Text(wTransferAmount));
  EditQuzsAddUs->setToolTip(Text(wTransferRecipientNick));

  QImage picture(kPicture, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&picture);
  FillPageGradient(p, kPicture.width(), kPicture.height());
  p.setBrush(Qt::NoBrush);
  p.drawImage(QRect(20, 20, 64, 64), platform::LoadImageResource("GQuzs128"));
  p.drawImage(QRect(287, 5, 128, 128), platform::LoadImageResource("GQuzsT128"));
  const BalanceTextSize size = BalanceTextSizeFor(balance);
  p.setFont(ClubPageFont(size.fontHeight));
  DrawShadowText(QString::number(balance), 287, 415, size.y, p, kClubYellow, 'c');

  for (int k = 1; k <= 4; ++k) {
    const QColor top = k % 2 == 1 ? QColor(255, 255, 100) : QColor(255, 100, 100);
    FillVerticalGradient(p, 485, 45 * k, 695, 45 * k + 45, top, Qt::white);
  }
  p.setFont(ClubPageFont(30));
  DrawShadowText(Text(wTransfer), 485, 695, 52, p, kClubRed, 'c');
  p.end();
  picture_->SetPicture(picture);
}

void QuzsPage::ButtonRef4Click() {
  club::ClubSessionState& s = club::ClubSession();
  if (s.ClubState < club::kLoggedIn) return;
  const std::optional<int32_t> balance =
      ClubRequest([&] { return club::ReadQuzs(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick); });
  if (balance) s.QuzUser.R04 = *balance;
  DrawQuzsPage();
}

void QuzsPage::ButtonQuzsAddMeClick() {
  if (club::ClubSession().ClubState < club::kLoggedIn) return;
  // Pasted as the payment's comment, it tells the club whose account to fill.
  ClubCopyToClipboard(OwnNick() + "#" + Text(wRefill));
  ClubMessage(this, Text(wAddCommentWhenPaying), Text(wPaymentCreditedWithin24h));
  // Kept enciphered like the club's other addresses, deciphered for this use.
  const std::string page = DecodeText(Config().PaymentAddress, Config().SettingsKey);
  if (!page.empty()) ClubOpenWebAddress(QString::fromStdString(page) + "100");
}

void QuzsPage::ButtonQuzsAddUsClick() {
  QuzsTransferState& t = QuzsTransfer();
  t.TransferAmount = SpinQuzsAddUs->value();
  t.TransferNick = EditQuzsAddUs->text();
  const int32_t amount = t.TransferAmount;
  const std::string recipient = ToClub(t.TransferNick);
  const club::ClubSessionState& s = club::ClubSession();

  // The question cannot be asked from the request's worker thread. A first
  // run that answers no checks the amount against the balance, which sends
  // nothing; only after a yes here do the requests run.
  club::TransferOutcome outcome =
      club::TransferQuzs(ClubClient(), ClubAddressesNow(), amount, recipient, [](const std::string&, int32_t) {
        return false;
      });
  if (outcome == club::TransferOutcome::Cancelled) {
    const QString question = Text(wReallyTransferTo) + " \"" + t.TransferNick + "\" " + QString::number(amount) +
                             " " + Text(wQuzs) + "?";
    if (ClubConfirm(this, question)) {
      outcome = ClubRequest([&] {
        return club::TransferQuzs(ClubClient(), ClubAddressesNow(), amount, recipient,
                                  [](const std::string&, int32_t) { return true; });
      });
    }
  }

  switch (outcome) {
    case club::TransferOutcome::NotEnough:
      ClubMessage(this, Text(wNotEnoughQuzs));
      // A negative balance and nothing to send: both are said.
      if (amount == 0) ClubMessage(this, Text(wEmptyTransfer));
      break;
    case club::TransferOutcome::Empty: ClubMessage(this, Text(wEmptyTransfer)); break;
    case club::TransferOutcome::Cancelled: break;
    case club::TransferOutcome::Done: ClubMessage(this, Text(wTransferSuccessful)); break;
    case club::TransferOutcome::NoMember: ClubMessage(this, Text(wNoSuchMember)); break;
    case club::TransferOutcome::NoConnect:
      if (s.QuzUser.R04 < amount) ClubMessage(this, Text(wNotEnoughQuzs));
      ClubMessage(this, Text(kNoConnectMessage));
      break;
  }
  DrawQuzsPage();
}

}  // namespace vellory
