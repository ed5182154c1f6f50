/*
 * Builds the about box once and refreshes it at each show. The constructor lays out the controls,
 * loads the animations and connects the links; FormShow then sets fonts, texts and pictures, draws
 * a site address, starts the animations and shrinks texts that are too wide. Link clicks go
 * through the replaceable OpenWebAddress and OpenMailTo functions, and done stops the animations.
 */
#include "shell/aboutwindow.h"

#include <QMessageBox>

#include "controls/quzsuperbutton.h"
#include "ui/draw.h"
#include "platform/widgets/gifplayer.h"
#include "platform/core/random.h"
#include "platform/assets/resources.h"
#include "platform/core/system.h"
#include "platform/widgets/desktop.h"
#include "shell/windowtexts.h"
#include "shell/words.h"

namespace vellory {

namespace {

// With `link` set the object really is a TClickLabel, which the static_casts for LabelSite and
// LabelMail rely on.
QLabel* MakeLabel(QWidget* parent, const QRect& geometry, const QColor& colour, bool link = false) {
  QLabel* label = link ? new TClickLabel(parent) : new QLabel(parent);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  if (link) {
    static_cast<TClickLabel*>(label)->ShowAsLink(colour);
  } else {
    SetTextColour(label, colour);
  }
  return label;
}

}  // namespace

TFormAbout::TFormAbout(const QImage& menuBackground, QWidget* parent, platform::Random* random)
    : TModalForm(parent, QSize(436, 395)) {
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  // A generator passed in is only borrowed and must outlive the box, since FormShow draws from it
  // at each show; ownRandom_ then stays empty.
  if (!random) ownRandom_ = std::make_unique<platform::SystemRandom>();
  random_ = random ? random : ownRandom_.get();
  // The platform:: prefix is needed: the bare name would find the member being assigned here, not
  // the function.
  OpenWebAddress = [](const QString& url) { return platform::OpenWebAddress(url); };
  OpenMailTo = [](const QString& address) { return platform::OpenMailTo(address); };
  setFont(DesignFont());

  const QColor yellow(255, 255, 0), white(255, 255, 255), aqua(0, 255, 255), navy(0, 0, 128),
      blue(0, 0, 255), maroon(128, 0, 0), red(255, 0, 0);
  Image1 = new TImageBox(this, QRect(64, 5, 48, 48));
  Image1->SetPicture(platform::LoadImageResource("GProgram48"));
  ImageCap = new TImageBox(this, QRect(180, 5, 255, 50));
  Label2 = MakeLabel(this, QRect(5, 61, 170, 20), yellow);
  Label3 = MakeLabel(this, QRect(5, 75, 170, 16), white);
  Label15 = MakeLabel(this, QRect(5, 89, 170, 17), aqua);
  Image2 = new TImageBox(this, QRect(5, 108, 170, 210));
  Image3 = new TImageBox(this, QRect(60, 323, 64, 64));
  Label4 = MakeLabel(this, QRect(180, 65, 255, 15), yellow);
  Label5 = MakeLabel(this, QRect(180, 80, 255, 15), white);
  LabelWex1 = MakeLabel(this, QRect(181, 100, 255, 15), yellow);
  LabelWex2 = MakeLabel(this, QRect(181, 115, 255, 15), white);
  Label10 = MakeLabel(this, QRect(180, 135, 255, 15), yellow);
  Label11 = MakeLabel(this, QRect(185, 150, 236, 41), white);
  Label11->setWordWrap(true);
  const QString seeHelp = QStringLiteral("Подробнее в помощи");
  Label10->setToolTip(seeHelp);
  Label11->setToolTip(seeHelp);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(180, 200, 251, 126);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  Panel1->setAutoFillBackground(true);
  // Children of Panel1 are placed in its coordinates: (60, 5) here is (240, 205) in the window.
  RxGIFAn1 = new platform::GifPlayer(Panel1);
  RxGIFAn1->setGeometry(60, 5, 130, 28);
  RxGIFAn1->LoadResource("GAboutAnim1");
  RxGIFAn1->SetLooping(true);
  Label1 = MakeLabel(Panel1, QRect(5, 35, 241, 15), navy);
  LabelSite = static_cast<TClickLabel*>(MakeLabel(Panel1, QRect(5, 50, 241, 15), blue, true));
  RxGIFAn2 = new platform::GifPlayer(Panel1);
  RxGIFAn2->setGeometry(56, 78, 35, 35);
  RxGIFAn2->LoadResource("GAboutAnim2");
  RxGIFAn2->SetLooping(true);
  Label6 = MakeLabel(Panel1, QRect(100, 81, 111, 13), maroon);
  LabelMail = static_cast<TClickLabel*>(MakeLabel(Panel1, QRect(100, 96, 111, 15), red, true));
  LabelMail->setText(QString::fromLatin1(kAboutMail));
  connect(LabelSite, &TClickLabel::clicked, this, &TFormAbout::LabelSiteClick);
  connect(LabelMail, &TClickLabel::clicked, this, &TFormAbout::LabelMailClick);

  Button1 = MakeOkButton(this, QRect(180, 340, 250, 45));
  CloseOnClick(Button1);
}

// Defined here because the header only forward-declares platform::Random, and unique_ptr needs the
// complete type to delete it.
TFormAbout::~TFormAbout() = default;

// The order matters: fonts return to full size, texts and the site address are set, and the fit
// comes last because it measures the font and text each label has at that moment.
void TFormAbout::FormShow() {
  const QFont labelFont = CellHeightFont(QStringLiteral("Arial"), 14, true);
  for (QLabel* label : {Label2, Label3, Label15, Label4, Label5, LabelWex1, LabelWex2, Label10,
                        Label11, Label1, Label6})
    label->setFont(labelFont);
  // The fit below may have shrunk the links' font at the last show.
  LabelSite->setFont(LinkFont());
  LabelMail->setFont(LinkFont());
  QPalette panel = Panel1->palette();
  // Window is the role the panel's automatic fill paints with, so this colour (240, 240, 210) also
  // shows through the animations' transparent pixels.
  panel.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xD2));
  Panel1->setPalette(panel);

  // Start goes back to frame 0 at each show and does nothing for a player whose resource failed to
  // load.
  RxGIFAn1->Start();
  RxGIFAn2->Start();

  setWindowTitle(Text(wAbout));
  Label2->setText(Text(kAboutVersion));
  Label3->setText(Text(wReleaseDate));
  Label15->setText(Text(kAboutTown));
  Label4->setText(Text(kAboutCreditHeading));
  Label5->setText(Text(wAuthorCredit));
  Label10->setText(Text(wSpecialThanks));
  Label11->setText(Text(wThanksToAuthors));
  Label1->setText(Text(wOfficialSite));
  Label6->setText(Text(wEMail));
  LabelWex1->setText(Text(wProgrammingPhp));
  LabelWex2->setText(Text(kAboutServerCredit));

  Image2->SetPicture(BackdropUnder(Image2, platform::LoadImageResource("GPortrait")));
  Image3->SetPicture(BackdropUnder(Image3, platform::LoadImageResource("Logo")));
  // LanguageIndex 1 selects the Russian caption, any other value the English one.
  QImage caption =
      platform::LoadImageResource(Words().LanguageIndex == 1 ? "GCaptionRus" : "GCaptionEng");
  ResizePng(caption, ImageCap->width(), ImageCap->height());
  ImageCap->SetPicture(BackdropUnder(ImageCap, caption));

  // Drawn anew at each show, so the address can differ between openings; LabelSiteClick opens
  // whichever one is displayed.
  LabelSite->setText(QString::fromLatin1(kAboutSites[random_->Next(2)]));

  // The boxes keep their sizes; a text too long for its box (some Russian
  // ones are) gets a smaller font instead of losing its ends.
  for (QLabel* label :
       std::initializer_list<QLabel*>{Label2, Label3, Label15, Label4, Label5, LabelWex1, LabelWex2,
                                      Label10, Label1, Label6, LabelSite, LabelMail})
    label->setFont(FitFontToWidth(label->font(), label->text(), label->width()));
  // This label wraps, so it is fitted to the whole 236 by 41 box instead of to the width of one
  // line.
  Label11->setFont(FitFontToWrappedBox(Label11->font(), Label11->text(), Label11->size()));
}

void TFormAbout::LabelSiteClick() {
  PlayClick();
  if (OpenWebAddress) OpenWebAddress(LabelSite->text());
}

// The message appears only when OpenMailTo is set and reports failure; with an empty function the
// click just plays its sound.
void TFormAbout::LabelMailClick() {
  PlayClick();
  if (OpenMailTo && !OpenMailTo(LabelMail->text()))
    QMessageBox::information(this, QString(), QString::fromLatin1(kAutoMethodFailed));
}

// The players loop and do not stop by themselves when hidden, so without this they would go on
// decoding frames after the box closes.
void TFormAbout::done(int result) {
  RxGIFAn1->Stop();
  RxGIFAn2->Stop();
  TModalForm::done(result);
}

}  // namespace vellory
