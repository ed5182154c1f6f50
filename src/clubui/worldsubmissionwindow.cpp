/*
 * Lets the player edit the identity kept in the settings and sends it with the score to the world
 * table. FormShow copies the settings into the boxes with the signals of the sex, nick and city
 * boxes blocked; afterwards the change handlers write the player's edits back to Settings().
 * Button1Click sends from the settings, not from the boxes, and puts the returned place into
 * ClubSession(), from which DrawResults draws. Two flags govern the send button:
 * worldInputsValid_, worked out anew at each text change, and worldSent_, which stays set for the
 * life of the window object once a send succeeds.
 */
#include "clubui/worldsubmissionwindow.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include "club/protocol/codec.h"
#include "club/session.h"
#include "clubui/clubdraw.h"
#include "club/tournament.h"
#include "clubui/clubrequests.h"
#include "clubui/clubtext.h"
#include "clubui/flags.h"
#include "clubui/typedfilter.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"
#include "shell/settings.h"
#include "shell/words.h"
#include "ui/draw.h"

namespace vellory {

namespace {

constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 24;



// Converts to the club's encoding first, because the check works on the bytes that would be stored
// and sent.
club::InputCheck Check(const QLineEdit* box, club::InputMode mode) {
  return club::CheckInput(ToClub(box->text()), mode);
}

// InputCheck has more than a yes and a no: whatever is not Rejected may be sent, and the lamps
// show the exact result.
bool Valid(club::InputCheck check) {
  return check != club::InputCheck::Rejected;
}

// Red text on a pale cream ground, Arial of line height 18, bold.
InputBoxLook WorldInputLook() {
  return {CellHeightFont(QStringLiteral("Arial"), 18, true), QColor(240, 240, 210), QColor(255, 0, 0), QColor()};
}

QLabel* MakeLabel(QWidget* parent, int x, int y) {
  auto* label = new QLabel(parent);
  label->setFont(CellHeightFont(QStringLiteral("Arial"), 24, true));
  SetTextColour(label, Qt::white);
  label->setGeometry(x, y, kBoxWidth, 25);
  return label;
}

QComboBox* MakeComboBox(QWidget* parent, int x, int y) {
  auto* box = new QComboBox(parent);
  StyleInputBox(box, WorldInputLook());
  box->setGeometry(x, y, kBoxWidth, kBoxHeight);
  return box;
}

QLineEdit* MakeEdit(QWidget* parent, int x, int y, int maxLength) {
  auto* edit = new QLineEdit(parent);
  StyleInputBox(edit, WorldInputLook());
  edit->setGeometry(x, y, kBoxWidth, kBoxHeight);
  edit->setMaxLength(maxLength);
  return edit;
}

TQuzSuperButton* MakeButton(QWidget* parent, int x) {
  TQuzSuperButton* button =
      MakeSkinnedButton(parent, QRect(x, 325, 230, 30), CellHeightFont(QStringLiteral("Arial"), 24, true), {}, true);
  button->SetHeightSB(Q30);
  // Set again after the size class, so that the button ends up at 230 x 30 even if choosing the
  // class alters its size.
  button->setGeometry(x, 325, 230, 30);
  return button;
}

}  // namespace

TFormServerWrite::TFormServerWrite(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(475, 360)) {
  SetPlayClick([] { PlayClubClick(); });
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  Image1 = new TImageBox(this, QRect(5, 5, 48, 48));
  ImageCap = new TImageBox(this, QRect(60, 5, 410, 45));
  Panel1 = new QWidget(this);
  Panel1->setGeometry(0, 55, 475, 6);
  // A plain QWidget does not paint its Window colour unless this is on; without it the yellow bar
  // would not show.
  Panel1->setAutoFillBackground(true);
  QPalette bar = Panel1->palette();
  bar.setColor(QPalette::Window, QColor(255, 255, 0));
  Panel1->setPalette(bar);

  Label1 = MakeLabel(this, 5, 65);
  Edit1 = MakeEdit(this, 5, 90, static_cast<int>(kNickLength));
  Image3 = new TImageBox(this, QRect(180, 90, 24, 24));
  Label2 = MakeLabel(this, 5, 125);
  ComboBox1 = MakeComboBox(this, 5, 150);
  ComboBox2 = MakeComboBox(this, 5, 175);
  Label3 = MakeLabel(this, 5, 205);
  Edit2 = MakeEdit(this, 5, 230, static_cast<int>(kCityLength));
  Image4 = new TImageBox(this, QRect(180, 230, 24, 24));
  Label4 = MakeLabel(this, 5, 265);
  ComboBox3 = MakeComboBox(this, 5, 290);
  Image2 = new TImageBox(this, QRect(215, 100, 250, 194));
  Button1 = MakeButton(this, 5);
  Button1->SetGrayDis(true);
  Button2 = MakeButton(this, 240);

  // The filter sees a key before the box does, so a refused character never enters the text and
  // causes no textChanged.
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormServerWrite::ComboBox1Change);
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormServerWrite::ComboBox2Change);
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TFormServerWrite::ComboBox3Change);
  connect(Button1, &QAbstractButton::clicked, this, &TFormServerWrite::Button1Click);
  CloseOnClick(Button2);
}

void TFormServerWrite::FormShow() {
  setWindowTitle(QStringLiteral("World Top Ten"));
  Label1->setText(Text(wTourNick));
  Label2->setText(Text(wTourCountry));
  Label3->setText(Text(wTourCity));
  Label4->setText(Text(wTourSex));
  Button1->setText(Text(wSend));
  Button2->setText(Text(wClose));
  Image1->SetPicture(BackdropUnder(Image1, platform::LoadImageResource("Earth48")));
  // The caption lies on the window's own (stretched) backdrop: the menu
  // background at its own size is another picture, and its edges showed as
  // a seam around the caption.
  QImage caption = BackdropUnder(ImageCap);
  {
    // The painter lives in its own block so that it has finished with the caption before
    // SetPicture gets it.
    QPainter canvas(&caption);
    canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 40, true));
    DrawShadowText(QStringLiteral("WORLD TOP TEN"), 0, ImageCap->width(), 1, canvas, kClubYellow, 'c');
  }
  ImageCap->SetPicture(caption);

  const SettingsState& settings = Settings();
  {
    // Adding items to an empty box selects the first one. Unblocked, that would run
    // ComboBox3Change(0) and overwrite a stored "W" with "M" before the line below reads it.
    const QSignalBlocker blockSex(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems({Text(wMale), Text(wFemale)});
    // A stored value other than "W" is shown as male, without being changed in the settings.
    ComboBox3->setCurrentIndex(settings.Sex == "W" ? 1 : 0);
  }
  DrawResults();
  {
    // Unblocked, setting the nick would run InputChanged while the city box still holds its former
    // text.
    const QSignalBlocker blockNick(Edit1), blockCity(Edit2);
    Edit1->setText(FromClub(settings.Nick));
    Edit2->setText(FromClub(settings.City));
  }
  // With the signals blocked nothing has checked the new texts, so checks, lamps and the flag are
  // brought up to date here.
  const club::InputCheck nick = Check(Edit1, club::InputMode::Nick);
  const club::InputCheck city = Check(Edit2, club::InputMode::City);
  DrawLamp(Image3, static_cast<int>(nick));
  DrawLamp(Image4, static_cast<int>(city));
  worldInputsValid_ = Valid(nick) && Valid(city);
  FillCountryLists(*ComboBox1, *ComboBox2, settings.CountryCode);
  Button1->setEnabled(worldInputsValid_ && !worldSent_);
}

// Starts from a fresh panel, so it can be called again after a send without painting over the old
// lines.
void TFormServerWrite::DrawResults() {
  QImage panel = BackdropUnder(Image2, platform::LoadImageResource("SvitokSm"));
  QPainter canvas(&panel);
  canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 24, true));
  const int width = Image2->width();
  auto line = [&](const QString& text, const QColor& colour, int top) {
    canvas.setPen(colour);
    DrawCentredText(text, 0, width, canvas, top);
  };
  const club::ClubSessionState& session = club::ClubSession();
  line(Text(wYourScore), Qt::yellow, 40);
  line(QString::number(session.WorldScore), Qt::white, 65);
  // -1 stands for no place yet: the panel then shows the score alone, and the two lines of the
  // place appear after a successful send.
  if (session.WorldPlace != -1) {
    line(Text(wYourPlace), Qt::yellow, 95);
    line(QString::number(session.WorldPlace), Qt::white, 120);
  }
  canvas.end();
  Image2->SetPicture(panel);
}

// `check` is an InputCheck turned into a number, which selects the lamp's picture.
void TFormServerWrite::DrawLamp(TImageBox* lamp, int check) {
  lamp->SetPicture(BackdropUnder(lamp, LampPicture(check)));
}

// Judges single characters as they are typed; whether the whole text will do is left to
// InputChanged. The view handed to CheckInput points at the lambda's own parameter and is valid
// just for that call.
bool TFormServerWrite::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Edit1 || watched == Edit2) && RefuseTypedText(event, [](char typed) {
        return club::CheckInput(std::string_view(&typed, 1), club::InputMode::Character) != club::InputCheck::Rejected;
      }))
    return true;
  return TModalForm::eventFilter(watched, event);
}

void TFormServerWrite::Edit1Change() { InputChanged(Edit1); }
void TFormServerWrite::Edit2Change() { InputChanged(Edit2); }

// Both boxes are checked because the button depends on both, but the lamp of the unchanged box is
// already right and is not redrawn.
void TFormServerWrite::InputChanged(QLineEdit* changed) {
  const club::InputCheck nick = Check(Edit1, club::InputMode::Nick);
  const club::InputCheck city = Check(Edit2, club::InputMode::City);
  if (changed == Edit1) DrawLamp(Image3, static_cast<int>(nick));
  else DrawLamp(Image4, static_cast<int>(city));
  worldInputsValid_ = Valid(nick) && Valid(city);
  if (worldInputsValid_) {
    std::string text = ToClub(changed->text());
    if (changed == Edit1) Settings().Nick = text.substr(0, kNickLength);
    else Settings().City = text.substr(0, kCityLength);
  }
  Button1->setEnabled(worldInputsValid_ && !worldSent_);
}

void TFormServerWrite::ComboBox1Change(int index) {
  // Qt reports index -1 when a box loses its selection, as when it is cleared; the stored country
  // must survive that.
  if (index < 0) return;
  // Continents are numbered from 1 and the box from 0, so the first entry asks for continent 1.
  // The code has to be stored before the lists are filled, since they are filled from it.
  Settings().CountryCode = CodeForContinent(index + 1);
  FillCountryLists(*ComboBox1, *ComboBox2, Settings().CountryCode);
}

void TFormServerWrite::ComboBox2Change(int index) {
  if (index < 0) return;
  // An index has a meaning just within the list on show, so the present code is passed along with
  // it.
  Settings().CountryCode = CodeForIndex(Settings().CountryCode, index);
}

void TFormServerWrite::ComboBox3Change(int index) {
  // Follows the order in which FormShow adds the items: index 0 is male, 1 female. The setting
  // becomes a text of one letter.
  if (index >= 0) Settings().Sex.assign(1, index == 1 ? 'W' : 'M');
}

void TFormServerWrite::Button1Click() {
  PlayClubClick();
  const SettingsState& s = Settings();
  const int32_t score = club::ClubSession().WorldScore;
  const std::optional<int32_t> place = ClubRequest([&] {
    return club::SendWorldResult(ClubClient(), ClubAddressesNow(), s.Nick, s.City, s.CountryCode, s.Sex, score);
  });
  // Tests whether there is an answer, not its value. After a failure nothing is marked as sent and
  // the button stays enabled for another try.
  if (!place) {
    ClubPlainMessage(this, Text(wUnableToWriteResult));
    return;
  }
  // Stored before DrawResults, which reads the place from the session.
  club::ClubSession().WorldPlace = *place;
  Button1->setEnabled(false);
  DrawResults();
  // Keeps InputChanged and FormShow from enabling the button again after a later edit or showing.
  worldSent_ = true;
}

}  // namespace vellory
