/*
 * Shows and edits the account page of the club window: text boxes with lamps, country and sex
 * lists, and buttons to create an account, log in or out, and store or delete the user file. The
 * session's user record is the common state: RefreshAccountControls copies it into the controls
 * and the change handlers write edits back. DrawAccountPage paints the off-screen page_ and hands
 * it to picture_; DrawFieldLamp repaints single lamps in between. Creating an account and logging
 * in or out set ClubState before redrawing, because the enabled controls depend on it.
 */
#include "clubui/accountpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "club/account.h"
#include "club/protocol/appconfig.h"
#include "club/protocol/cipher.h"
#include "club/protocol/codec.h"
#include "club/protocol/countries.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "clubui/clubreads.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/flags.h"
#include "clubui/resultspages.h"
#include "clubui/typedfilter.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "platform/widgets/gifplayer.h"
#include "shell/words.h"
#include "ui/draw.h"

namespace vellory {

namespace {

constexpr int kPageWidth = 702;
constexpr int kPageHeight = 452;
constexpr int kItemHeight = 20;
const QColor kControlText(255, 0, 0);
const QColor kControlBackground(255, 255, 200);
// Disabled edits keep their background; grey text says they cannot change.
const QColor kDisabledText(110, 110, 110);
const char* const kNoDate = "00.00.0000";

constexpr WordPair kEMailLabel{{"E-Mail", "E-Mail"}};

// The frame around the star and the rating box, and how far its brass band
// reaches in from each edge: the box ends inside the band.
constexpr QRect kRatingFrame(180, 360, 330, 55);
constexpr int kRatingFrameBand = 8;
constexpr int kRatingBoxLeft = 255;

// The lamps of the four fields on the picture.
constexpr QPoint kNickLamp(180, 91), kCityLamp(410, 91), kPasswordLamp(180, 165), kEMailLamp(410, 165);

club::ClubSessionState& Session() { return club::ClubSession(); }
// A reference into the live session: what a handler writes through it is at once what the requests
// send.
club::TQuzUser& User() { return club::ClubSession().QuzUser; }

// Characters the record's code page cannot hold would be stored as "?", a
// character the club accepts: such a text is refused instead.
Lamp FieldLamp(const QString& text, AccountField kind) {
  return HasClubForm(text) ? CheckAccountField(ToClub(text), kind) : Lamp::Red;
}

// Fixes the height of a list's rows and leaves their width to the base delegate.
class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
  }
};

// A list box whose closed face shows the chosen item as its list draws it
// (the country box: the flag beside the name).
class OwnerDrawnComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  // Paints in two steps: the style draws the empty box with its arrow, then the list's own
  // delegate draws the current item inside the edit field. A change of the delegate therefore
  // changes the closed face as well.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    // Text and icon are taken out of the option because the delegate draws both further down.
    box.currentText.clear();
    box.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    // With nothing chosen there is no item to paint, and the empty box is the whole picture.
    if (currentIndex() < 0) return;
    QStyleOptionViewItem item;
    item.initFrom(this);
    // The closed face is not a highlighted list row, so the selection colours are kept off it.
    item.state &= ~QStyle::State_Selected;
    item.rect = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    item.font = font();
    if (!isEnabled()) {
      // Grey text on the face the style gives a disabled box, like the others.
      item.palette.setCurrentColorGroup(QPalette::Disabled);
      item.palette.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
    }
    painter.setFont(font());
    itemDelegate()->paint(&painter, item, model()->index(currentIndex(), modelColumn(), rootModelIndex()));
  }
};

// The password box masks with "#"; the lists drop down below their box with
// a few items (a list around the chosen item would cover the whole window
// for the longest continents).
class AccountControlStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '#';
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// With rows of kItemHeight an open list is about 160 pixels high; longer lists scroll.
constexpr int kVisibleListItems = 8;

QFont ControlFont() { return CellHeightFont(QStringLiteral("Comic Sans MS"), 20, true); }

void StyleControl(QWidget* control) {
  StyleInputBox(control, {ControlFont(), kControlBackground, kControlText, kDisabledText});
}

// A text the program puts into an edit shows from its first letter: the
// cursor would otherwise stay at the end, and a text longer than the box
// (an e-mail address) would lose its start.
void ShowFromStart(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

// A maxLength of 0 leaves Qt's own limit in place; the country and registration boxes, which the
// program fills, use that.
QLineEdit* MakeEdit(QWidget* parent, const QRect& place, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  StyleControl(edit);
  return edit;
}

// A template so that the country box can be an OwnerDrawnComboBox and still share the set-up of
// the plain lists.
template <class Box>
Box* MakeComboBox(QWidget* parent, const QRect& place) {
  auto* box = new Box(parent);
  box->setGeometry(place);
  StyleControl(box);
  // A view does not take ownership of its delegate, so the box is made its parent.
  box->setItemDelegate(new ItemHeightDelegate(box));
  return box;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QRect& place) {
  auto* box = new QCheckBox(parent);
  box->setGeometry(place);
  StyleControl(box);
  box->setAutoFillBackground(true);
  return box;
}

}  // namespace

// Builds the controls, connects them and then sets their first state. The texts of the edits are
// not filled here; that happens when RefreshAccountControls runs with the first drawing of the
// page.
AccountPage::AccountPage(TFAcc1& window) : ClubPage(window) {
  picture_->setFont(CellHeightFont(QStringLiteral("Comic Sans MS"), 20, true));
  page_ = QImage(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter canvas(&page_);
    FillPageGradient(canvas, kPageWidth, kPageHeight);
  }
  // Any move over the picture (not over a control) means a person is here.
  picture_->setMouseTracking(true);
  // The filter passes mouse moves over the picture to ImageN1MouseMove.
  picture_->installEventFilter(this);

  Edit1 = MakeEdit(this, QRect(10, 89, 170, 21), 12);
  Edit2 = MakeEdit(this, QRect(10, 163, 170, 21), 12);
  CheckBox1 = MakeCheckBox(this, QRect(10, 198, 170, 17));
  ComboBox1 = MakeComboBox<QComboBox>(this, QRect(10, 250, 170, 26));
  ComboBox2 = MakeComboBox<OwnerDrawnComboBox>(this, QRect(10, 283, 170, 26));
  // Takes the place of the delegate MakeComboBox has just set; that one stays a child of the box
  // and goes with it.
  ComboBox2->setItemDelegate(new CountryItemDelegate(ComboBox2));
  Edit3 = MakeEdit(this, QRect(10, 313, 170, 21), 0);
  Edit4 = MakeEdit(this, QRect(240, 89, 170, 21), 15);
  Edit5 = MakeEdit(this, QRect(240, 163, 170, 21), 30);
  ComboBox3 = MakeComboBox<QComboBox>(this, QRect(240, 250, 170, 26));
  Edit6 = MakeEdit(this, QRect(240, 313, 170, 21), 0);
  RxGIFAn1 = new platform::GifPlayer(this);
  RxGIFAn1->setGeometry(194, 365, 55, 45);
  RxGIFAn1->SetLooping(true);
  // The frame spans x 180 to 510, so the box runs from 255 to 502 and is 247 wide.
  CheckBox2 = MakeCheckBox(
      this, QRect(kRatingBoxLeft, 378, kRatingFrame.right() + 1 - kRatingFrameBand - kRatingBoxLeft, 17));
  auto* controlStyle = new AccountControlStyle;
  // setStyle does not take ownership, and four controls share this style, so the page owns it.
  controlStyle->setParent(this);
  Edit2->setStyle(controlStyle);
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
    box->setStyle(controlStyle);
    box->setMaxVisibleItems(kVisibleListItems);
  }

  const QFont buttonFont = CellHeightFont(QStringLiteral("Arial"), 24, true);
  // Addresses of the members, so that the loop can fill Button1 to Button4 from one table of
  // positions.
  TQuzSuperButton** buttons[] = {&Button1, &Button2, &Button3, &Button4};
  const int tops[] = {80, 155, 240, 305};
  for (int i = 0; i < 4; ++i) {
    *buttons[i] = MakeSkinnedButton(this, QRect(455, tops[i], 240, 45), buttonFont, QString(), false);
    (*buttons[i])->SetGrayDis(true);
  }

  for (auto [edit, field] : {std::pair{Edit1, AccountField::Nick}, std::pair{Edit2, AccountField::Password},
                             std::pair{Edit4, AccountField::City}, std::pair{Edit5, AccountField::EMail}}) {
    // The filter sees key events before the edit does, which lets eventFilter refuse a character.
    edit->installEventFilter(this);
    // textChanged also fires when the program sets a text, so filling an edit runs FieldChanged
    // and writes to the user record. RefreshAccountControls has to allow for that.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field] { FieldChanged(edit, field); });
  }
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  // activated fires for a choice by the user and not for an index set in code, so refilling the
  // lists does not call these handlers and cannot overwrite the record.
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
  connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
  connect(Button1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QAbstractButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QAbstractButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QAbstractButton::clicked, this, [this] { Button4Click(); });

  club::ClubSessionState& s = Session();
  CheckBox1->setChecked(true);
  // Called directly as well, so the echo mode matches the tick whether or not setChecked emitted a
  // signal.
  CheckBox1Click();
  // Saving is offered at first only to someone logged in whose user file is not stored yet; later
  // a change of nick or password can enable it too.
  Button3->setEnabled(s.ClubState >= club::kLoggedIn && !s.UserFileStored);
  Button4->setEnabled(s.UserFileStored);
  // Only the size is settled here; LoadCountryList fills the pixels before the bitmaps become list
  // icons.
  for (QImage& flag : FlagBitmaps) flag = QImage(14, 12, QImage::Format_ARGB32);
  // Gives a logged-out visitor a usable starting record. Country2 holds the code and Country1 the
  // matching key, and the two have to be set together.
  if (s.ClubState == club::kLoggedOut) {
    // Nick and password stay: they may come from the stored user file.
    club::TQuzUser& u = s.QuzUser;
    u.City.clear();
    u.Country2 = std::string(kDefaultCountryCode);
    u.Country1 = CountryOfCode(kDefaultCountryCode).key;
    u.Sex = "M";
    u.EMail.clear();
    u.DateR = kNoDate;
  }
}

void AccountPage::DrawPage() { DrawAccountPage(); }

QList<QRect> AccountPage::FramePictures() const { return {kRatingFrame}; }

// Running the change handler after the refill brings Country2, Country1 and the country box in
// line with what the lists show.
void AccountPage::FormShow() {
  LoadCountryList();
  ComboBox2Change();
}

// Redraws the whole page in a fixed order: background, controls with their lamps, texts, frame,
// star. The lamps are painted into page_ during the refresh, so the background has to come before
// it.
void AccountPage::DrawAccountPage() {
  {
    // This painter must be gone before RefreshAccountControls runs: DrawFieldLamp opens its own on
    // page_, and Qt allows one active painter on an image at a time.
    QPainter canvas(&page_);
    FillPageGradient(canvas, kPageWidth, kPageHeight);
  }
  RefreshAccountControls();

  QPainter canvas(&page_);
  canvas.setBrush(Qt::NoBrush);
  const TColor yellow = FromRgb(255, 255, 0);
  // 682 is the distance between the title's limits at 10 and 692, so a long translation shrinks
  // instead of running over the edge.
  canvas.setFont(FitFontToWidth(CellHeightFont(QStringLiteral("Comic Sans MS"), 36, true),
                                Text(wAccountInformation), 682));
  DrawShadowText(Text(wAccountInformation), 10, 692, 10, canvas, yellow, 'c');

  // Labels above the boxes; each may use the room up to the next column.
  struct Label {
    const WordPair* text;
    int x, y, room;
  };
  // The rooms end just short of the next column: 10+225=235 before the boxes at 240, and
  // 240+210=450 before the buttons at 455.
  const Label labels[] = {{&wAccountNick, 10, 60, 225},   {&wPassword, 10, 135, 225},
                          {&wAccountCountry, 10, 222, 225}, {&wAccountCity, 240, 60, 210},
                          {&kEMailLabel, 240, 135, 210},    {&wAccountSex, 240, 222, 210},
                          {&wRegistration, 240, 285, 210}};
  const QFont labelFont = CellHeightFont(QStringLiteral("Comic Sans MS"), 24, true);
  for (const Label& label : labels) {
    const QString text = Text(*label.text) + ":";
    canvas.setFont(FitFontToWidth(labelFont, text, label.room));
    DrawShadowText(text, label.x, label.x, label.y, canvas, yellow, 'l');
  }

  // The box's own tick mark takes the first part of its width.
  const int tickRoom = 24;
  CheckBox1->setText(Text(wHidePassword));
  // Leaves 170-24=146 pixels for the caption.
  CheckBox1->setFont(FitFontToWidth(ControlFont(), CheckBox1->text(), CheckBox1->width() - tickRoom));
  CheckBox2->setText(Text(wPlayGlobalRating));
  // Leaves 247-24=223 pixels for the caption.
  CheckBox2->setFont(FitFontToWidth(ControlFont(), CheckBox2->text(), CheckBox2->width() - tickRoom));

  const club::ClubSessionState& s = Session();
  // Without a count and with no reading under way the line is left out, rather than showing a
  // number that was not read.
  if (s.MemberCountRead || window_.Loading()) {
    // While the window's opening reads run, the line says so.
    const QString line = s.MemberCountRead ? Text(wClubMembers) + QString::number(s.MemberCount) : UnreadText(*this);
    canvas.setFont(labelFont);
    DrawShadowText(line, 10, 692, 420, canvas, FromRgb(255, 0, 0), 'c');
  }
  canvas.drawImage(kRatingFrame.topLeft(), platform::LoadImageResource("RamkaAc"));
  DrawPlatformBadges(canvas);
  // Painting has to end before the image is handed over.
  canvas.end();
  picture_->SetPicture(page_);
  LoadStar();
}

// Brings the controls in line with the session: which are enabled, what they show, and the lamps
// and buttons that follow from the texts. It changes ClubState nowhere, so callers set that first.
void AccountPage::RefreshAccountControls() {
  club::ClubSessionState& s = Session();
  const club::TQuzUser& u = s.QuzUser;
  {
    const QSignalBlocker block(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems({Text(wMale), Text(wFemale)});
  }
  Edit3->setEnabled(false);
  Edit6->setEnabled(false);

  const bool loggedOut = s.ClubState == club::kLoggedOut;
  // Account data can be edited only while logged out; once logged in the boxes merely show the
  // club's record.
  for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Edit2, Edit4, Edit5, ComboBox1, ComboBox2, ComboBox3})
    control->setEnabled(loggedOut);
  // Copies of the record: each change handler writes its field back.
  const club::TQuzUser shown = u;
  // Each changed text runs FieldChanged, which stores it in the session's record and checks the
  // four edits, some of which may still hold old texts. The lamps and buttons are therefore
  // settled once more at the end.
  ShowFromStart(Edit1, FromClub(shown.Nick));
  ShowFromStart(Edit2, FromClub(shown.Pw));
  ShowFromStart(Edit4, FromClub(shown.City));
  ShowFromStart(Edit5, FromClub(shown.EMail));
  if (loggedOut) {
    ShowFromStart(Edit6, kNoDate);
    CheckBox2->setEnabled(false);
  } else {
    ShowFromStart(Edit6, FromClub(shown.DateR));
    // A rated game can be armed only when the window was opened for a new game; otherwise the box
    // just shows the state.
    CheckBox2->setEnabled(window_.OpenedForNewGame());
    Button1->setEnabled(false);
  }
  FitButtonCaption(Button2, Text(loggedOut ? wLoginToAccount : wSignOut));
  FitButtonCaption(Button1, Text(wCreateAccount));
  FitButtonCaption(Button3, Text(wSave));
  FitButtonCaption(Button4, Text(wDelete));

  // Any value other than "M" selects the second entry, in keeping with ComboBox3Change, which
  // stores "W" for it.
  ComboBox3->setCurrentIndex(u.Sex == "M" ? 0 : 1);
  LoadCountryList();
  // This may emit toggled and run CheckBox2Click, but the tick already agrees with ClubState, so
  // the state does not change there.
  CheckBox2->setChecked(s.ClubState == club::kRatedArmed);
  // Logged in, the country text comes from the record as read; logged out, ShowCountryOfCode
  // derives it from the code.
  if (!loggedOut) ShowFromStart(Edit3, FromClub(u.Country1));

  // An edit whose text did not change emits no signal and draws no lamp, while DrawAccountPage has
  // just painted over the old ones. Drawing the four here covers both cases.
  const AccountLamps lamps = CheckFields();
  DrawFieldLamp(kNickLamp.x(), kNickLamp.y(), lamps.nick);
  DrawFieldLamp(kCityLamp.x(), kCityLamp.y(), lamps.city);
  DrawFieldLamp(kPasswordLamp.x(), kPasswordLamp.y(), lamps.password);
  DrawFieldLamp(kEMailLamp.x(), kEMailLamp.y(), lamps.email);
  EnableAccountButtons(lamps);
}

void AccountPage::FitButtonCaption(TQuzSuperButton* button, const QString& caption) {
  button->setText(caption);
  // The 16 pixels keep the caption clear of the button's edges.
  button->setFont(FitFontToWidth(CellHeightFont(QStringLiteral("Arial"), 24, true), caption, button->width() - 16));
}

// Rebuilds both country lists from the code in the user record, so a handler that picks another
// continent must store the new code before calling this.
void AccountPage::LoadCountryList() {
  const std::string& code = User().Country2;
  // A code that does not split falls back to the default country. The fallback is evaluated on
  // each call, so kDefaultCountryCode itself must be a code that splits.
  const CountryCodeParts parts =
      SplitCountryCode(code).value_or(*SplitCountryCode(kDefaultCountryCode));
  // Each continent's flags go into the same bitmaps; red is the see-through
  // colour of the list items, so unused bitmaps show nothing.
  for (int i = 0; i < kFlagBitmaps; ++i) {
    FlagBitmaps[i].fill(QColor(255, 0, 0));
    // Runs after the fill, so a bitmap beyond the continent's size is wiped of the previous
    // continent's flag.
    if (i >= ContinentSize(parts.continent)) continue;
    QPainter canvas(&FlagBitmaps[i]);
    canvas.drawImage(0, 0, FlagPicture(parts.continent, i));
  }
  FillCountryLists(*ComboBox1, *ComboBox2, code);
  // The icons go on after FillCountryLists, which puts the items into the box; the smaller of the
  // two counts keeps the index inside FlagBitmaps.
  for (int i = 0; i < ComboBox2->count() && i < kFlagBitmaps; ++i)
    ComboBox2->setItemData(i, FlagBitmaps[i], Qt::DecorationRole);
}

// Derives the key in Country1 from the code in Country2 and shows it, so it has to follow each
// change of the code.
void AccountPage::ShowCountryOfCode() {
  ShowFromStart(Edit3, QString::fromStdString(CountryOfCode(User().Country2).key));
  User().Country1 = ToClub(Edit3->text());
}

void AccountPage::ComboBox1Change() {
  if (ComboBox1->currentIndex() < 0) return;
  // List positions count from 0 and continents from 1, so the first entry is continent 1.
  User().Country2 = CodeForContinent(ComboBox1->currentIndex() + 1);
  LoadCountryList();
  ShowCountryOfCode();
}

void AccountPage::ComboBox2Change() {
  const std::string code = MakeCountryCode(ComboBox1->currentIndex() + 1, ComboBox2->currentIndex());
  // No code for this pair of positions: the record keeps the country it had.
  if (code.empty()) return;
  User().Country2 = code;
  ShowCountryOfCode();
}

void AccountPage::ComboBox3Change() { User().Sex = ComboBox3->currentIndex() == 0 ? "M" : "W"; }

// Repaints one lamp in page_ and shows the page again, so a changed field needs no full redraw.
void AccountPage::DrawFieldLamp(int x, int y, Lamp colour) {
  {
    QPainter canvas(&page_);
    // The page under the lamp first: the lamps have soft edges.
    canvas.setClipRect(x, y, 24, 24);
    // The gradient is laid out over the full page and only clipped to the 24 by 24 square, so the
    // patch has the same colours as its surroundings.
    FillPageGradient(canvas, kPageWidth, kPageHeight);
    canvas.setClipping(false);
    canvas.drawImage(x, y, LampPicture(static_cast<int>(colour)));
  }
  picture_->SetPicture(page_);
}

AccountLamps AccountPage::CheckFields() const {
  // The order is that of the lamps structure, nick, city, password, e-mail, which is not the order
  // of the edits' numbers.
  return {FieldLamp(Edit1->text(), AccountField::Nick), FieldLamp(Edit4->text(), AccountField::City),
          FieldLamp(Edit2->text(), AccountField::Password), FieldLamp(Edit5->text(), AccountField::EMail)};
}

// Creating an account and logging in or out depend on the state and the four lamps together, so
// this is called again after a change to either.
void AccountPage::EnableAccountButtons(const AccountLamps& lamps) {
  const auto state = static_cast<uint8_t>(Session().ClubState);
  Button1->setEnabled(CanCreateAccount(state, lamps));
  Button2->setEnabled(CanLogInOrOut(state, lamps));
}

// Stores one edited field in the user record, redraws its lamp and enables the buttons anew. The
// four fields are checked together because the buttons depend on them all.
void AccountPage::FieldChanged(QLineEdit* edit, AccountField field) {
  club::TQuzUser& u = User();
  const std::string text = ToClub(edit->text());
  const AccountLamps lamps = CheckFields();
  switch (field) {
    case AccountField::Nick:
      u.Nick = text;
      DrawFieldLamp(kNickLamp.x(), kNickLamp.y(), lamps.nick);
      break;
    case AccountField::Password:
      u.Pw = text;
      // The cipher is renewed with the password because Button3Click writes PwC, not Pw, to the
      // user file.
      u.PwC = EncodeText(u.Pw, Config().ClubKey);
      DrawFieldLamp(kPasswordLamp.x(), kPasswordLamp.y(), lamps.password);
      break;
    case AccountField::City:
      u.City = text;
      DrawFieldLamp(kCityLamp.x(), kCityLamp.y(), lamps.city);
      break;
    case AccountField::EMail:
      u.EMail = text;
      DrawFieldLamp(kEMailLamp.x(), kEMailLamp.y(), lamps.email);
      break;
    // No edit is connected with this value; it completes the switch.
    case AccountField::TypedCharacter:
      break;
  }
  EnableAccountButtons(lamps);
  // Changes made while formFilling_ is set do not offer saving; the flag falls with the first
  // mouse move over the picture.
  if ((field == AccountField::Nick || field == AccountField::Password) && !formFilling_) Button3->setEnabled(true);
}

void AccountPage::Edit1Change() { FieldChanged(Edit1, AccountField::Nick); }
void AccountPage::Edit2Change() { FieldChanged(Edit2, AccountField::Password); }
void AccountPage::Edit4Change() { FieldChanged(Edit4, AccountField::City); }
void AccountPage::Edit5Change() { FieldChanged(Edit5, AccountField::EMail); }

// Watches the picture for movement and the four edits for typed characters. TypedCharacter serves
// here as the mark for a watched object that is none of the edits.
bool AccountPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseMove) ImageN1MouseMove();
  const AccountField field = watched == Edit1   ? AccountField::Nick
                             : watched == Edit2 ? AccountField::Password
                             : watched == Edit4 ? AccountField::City
                             : watched == Edit5 ? AccountField::EMail
                                                : AccountField::TypedCharacter;
  if (field == AccountField::TypedCharacter) return ClubPage::eventFilter(watched, event);
  // Returning true swallows the event, so the refused character does not reach the edit and no
  // textChanged follows.
  if (RefuseTypedText(event, [field](char typed) { return AcceptsTypedCharacter(field, typed); })) return true;
  return ClubPage::eventFilter(watched, event);
}

// From here on a change of nick or password counts as the player's own and enables saving.
void AccountPage::ImageN1MouseMove() { formFilling_ = false; }

void AccountPage::CheckBox1Click() {
  Edit2->setEchoMode(CheckBox1->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void AccountPage::LoadStar() {
  static const char* const kStars[] = {"StarR0", "StarY0", "StarG0"};
  // State 1 shows StarR0, 2 StarY0 and 3 StarG0; the clamp keeps another value inside the table.
  RxGIFAn1->LoadResource(kStars[std::clamp(Session().ClubState, 1, 3) - 1]);
  RxGIFAn1->Start();
}

// Moves only between logged in and armed. Logged out, neither condition holds, so a tick cleared
// by code leaves the state at 1.
void AccountPage::CheckBox2Click() {
  club::ClubSessionState& s = Session();
  if (CheckBox2->isChecked() && s.ClubState == club::kLoggedIn) s.ClubState = club::kRatedArmed;
  if (!CheckBox2->isChecked() && s.ClubState == club::kRatedArmed) s.ClubState = club::kLoggedIn;
  window_.DrawStateIcon(s.ClubState);
  LoadStar();
}

// Creates the account from the record the edits have filled, then logs in with the same nick and
// password to fetch what the club holds. The page is redrawn on success and failure alike.
void AccountPage::Button1Click() {
  PlayClubClick();
  club::ClubSessionState& s = Session();
  if (s.ClubState != club::kLoggedOut) return;
  club::TQuzUser& u = s.QuzUser;
  // Written as day, month and year, the same shape as kNoDate, which is put back when the account
  // is not created.
  u.DateR = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  u.R01 = u.R02 = u.R03 = "xxx";
  u.R04 = u.R05 = u.R06 = 0;
  const int created = ClubRequest([&] { return club::CreateUser(ClubClient(), ClubAddressesNow(), u); });
  const WordPair& message = created == club::kCreated     ? wAccountCreated
                            : created == club::kNickTaken ? wNickTaken
                                                          : wCouldNotCreateAccount;
  ClubMessage(this, Text(message));
  if (created == club::kCreated) {
    // The box for rated games is off while logged out: a new member is at 2.
    s.ClubState = club::kLoggedIn;
    ClubRequest([&s] {
      ReadMemberCountNow();
      club::Login login = club::LogIn(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick, s.QuzUser.Pw);
      // A refused login keeps what the player entered rather than placeholders;
      // the login's cipher is of that same password.
      if (login.LoggedIn) s.QuzUser = std::move(login.User);
      else s.QuzUser.PwC = login.User.PwC;
      ReadNewMemberGameAndPlace();
      // A photo left from an earlier login belongs to another account, so both the flag and the
      // bytes are dropped.
      s.OwnPhotoLoaded = false;
      s.OwnPhoto.clear();
      ReadOwnProfile();
    });
  } else {
    s.ClubState = club::kLoggedOut;
    u.DateR = kNoDate;
  }
  window_.DrawStateIcon(s.ClubState);
  DrawAccountPage();
}

// One button for both directions: logged in or armed it logs out and returns, logged out it tries
// to log in.
void AccountPage::Button2Click() {
  PlayClubClick();
  club::ClubSessionState& s = Session();
  if (s.ClubState != club::kLoggedOut) {
    // Logging out is local: the server and the user file are left alone.
    s.ClubState = club::kLoggedOut;
    // Needs the new ClubState: it unlocks the edits, clears the tick for rated games and changes
    // the button's caption. Nick and password stay in the record, so logging in again needs no
    // typing.
    RefreshAccountControls();
    window_.DrawStateIcon(s.ClubState);
    LoadStar();
    s.OwnPhotoLoaded = false;
    s.QuzUser.R04 = s.QuzUser.R05 = s.QuzUser.R06 = 0;
    return;
  }
  // The result is kept apart from the session until it is known to be good, so a failed login
  // leaves the typed record as it is.
  club::Login login =
      ClubRequest([&s] { return club::LogIn(ClubClient(), ClubAddressesNow(), s.QuzUser.Nick, s.QuzUser.Pw); });
  if (!login.LoggedIn) {
    ClubMessage(this, Text(wLoginFailed));
    // After a failure the game record and member count no longer pass for read ones.
    s.GameRecordRead = false;
    s.MemberCountRead = false;
    return;
  }
  s.ClubState = club::kLoggedIn;
  s.QuzUser = std::move(login.User);
  // Shows the logged-in state before the further reads start; the full redraw follows when they
  // are done.
  RefreshAccountControls();
  window_.DrawStateIcon(s.ClubState);
  ClubRequest([] {
    ReadOwnGameAndPlace();
    ReadMemberCountNow();
  });
  LoadStar();
  ClubRequest([] {
    ReadOwnPhotoAndProfile();
    ReadChairman();
  });
  // The member count just read belongs on the page too.
  DrawAccountPage();
}

// Stores the nick and the enciphered password. After a failed write this button stays enabled, so
// the player can try again, and the delete button goes on following UserFileStored.
void AccountPage::Button3Click() {
  PlayClubClick();
  club::ClubSessionState& s = Session();
  if (club::WriteUserFile(ClubProgramFolder(), s.QuzUser.Nick, s.QuzUser.PwC)) {
    s.UserFileStored = true;
    Button3->setEnabled(false);
  }
  Button4->setEnabled(s.UserFileStored);
}

void AccountPage::Button4Click() {
  PlayClubClick();
  club::ClubSessionState& s = Session();
  // When the file could not be deleted the flag and both buttons stay as they were.
  if (!club::DeleteUserFile(ClubProgramFolder())) return;
  s.UserFileStored = false;
  Button3->setEnabled(true);
  Button4->setEnabled(false);
}

}  // namespace vellory
