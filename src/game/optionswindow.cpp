/*
 * Builds the modal options dialog and keeps its pictures current: each show redraws the cartridge
 * for the stored kind, while a click on the flag switches the language, refreshes this window and
 * then calls onLanguageChanged.
 */
#include "game/optionswindow.h"

#include "controls/quzsuperbutton.h"
#include "game/cartridgetexts.h"
#include "platform/assets/resources.h"
#include "shell/words.h"

namespace vellory {

TFormOpt::TFormOpt(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(350, 220)) {
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  Image1 = new TImageBox(this, QRect(50, 10, 160, 156));
  Image1->setCursor(Qt::PointingHandCursor);
  connect(Image1, &TImageBox::clicked, this, &TFormOpt::Image1Click);
  ImBullet = new TImageBox(this, QRect(275, 30, 20, 100));
  Button1 = MakeOkButton(this, QRect(50, 170, 250, 45));
  CloseOnClick(Button1);
}

void TFormOpt::FormShow() {
  setWindowTitle(Text(wOptions));
  ImBullet->setToolTip(Text(CartridgeName(cartridgeKind_)));
  ImBullet->SetPicture(
      BackdropUnder(ImBullet, platform::LoadImageResource(CartridgeResource(cartridgeKind_))));
}

// FormShow never sets the flag picture or its hint, so this has to run once before the first show,
// or Image1 stays without them.
void TFormOpt::ApplyLanguage() {
  Image1->SetPicture(BackdropUnder(Image1, platform::LoadImageResource(FlagResource())));
  setWindowTitle(Text(wOptions));
  Image1->setToolTip(LanguageHint());
}

void TFormOpt::Image1Click() {
  PlayClick();
  ToggleLanguageIndex();
  ApplyLanguage();
  if (onLanguageChanged) onLanguageChanged();
}

}  // namespace vellory
