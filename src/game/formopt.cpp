/*
 * The options window shows a flag that switches the language when clicked, a picture of the
 * current cartridge kind and an OK button. FormShow refreshes the title and the cartridge each
 * time the window appears, while ApplyLanguage sets the flag, its hint and the title. Both
 * pictures are combined with the backdrop at their box's position, so backdrop_ must be ready
 * first.
 */
#include "game/formopt.h"

#include <QPainter>

#include "controls/quzsuperbutton.h"
#include "game/cartridgetexts.h"
#include "platform/assets/resources.h"
#include "shell/words.h"

namespace vellory {

TFormOpt::TFormOpt(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(350, 220)), backdrop_(StretchedBackdrop(menuBackground, size())) {
  Image1 = new TImageBox(this, QRect(50, 10, 160, 156));
  Image1->setCursor(Qt::PointingHandCursor);
  connect(Image1, &TImageBox::clicked, this, &TFormOpt::Image1Click);
  ImBullet = new TImageBox(this, QRect(275, 30, 20, 100));
  Button1 = MakeOkButton(this, QRect(50, 170, 250, 45));
  connect(Button1, &QPushButton::clicked, this, &TFormOpt::Button1Click);
}

void TFormOpt::showEvent(QShowEvent* event) {
  FormShow();
  TModalForm::showEvent(event);
}

void TFormOpt::FormShow() {
  setWindowTitle(Text(wOptions));
  // The name depends on the current language and kind, so it is looked up at every showing.
  ImBullet->setToolTip(Text(CartridgeName(cartridgeKind_)));
  ImBullet->SetPicture(
      PictureOnBackdrop(backdrop_, ImBullet->geometry(),
                        platform::LoadImageResource(CartridgeResource(cartridgeKind_))));
}

void TFormOpt::ApplyLanguage() {
  Image1->SetPicture(PictureOnBackdrop(backdrop_, Image1->geometry(),
                                       platform::LoadImageResource(FlagResource())));
  setWindowTitle(Text(wOptions));
  Image1->setToolTip(LanguageHint());
}

void TFormOpt::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.drawImage(0, 0, backdrop_);
}

void TFormOpt::Image1Click() {
  PlayClick();
  // The index must change first, because ApplyLanguage picks the flag and texts by it.
  ToggleLanguageIndex();
  ApplyLanguage();
  // Called last, when this window already shows the new language; the handler may be unset.
  if (onLanguageChanged) onLanguageChanged();
}

void TFormOpt::Button1Click() {
  PlayClick();
  close();
}

}  // namespace vellory
