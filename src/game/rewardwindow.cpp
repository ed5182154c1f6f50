#include "game/rewardwindow.h"

#include <QPainter>

#include "controls/quzsuperbutton.h"
#include "game/cartridgetexts.h"
#include "ui/draw.h"
#include "platform/assets/resources.h"
#include "shell/words.h"

namespace vellory {

namespace {

constexpr TColor kOrange = 0x4080FF;

}  // namespace

TFormBullet::TFormBullet(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(350, 220)) {
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  ImBullet = new TImageBox(this, QRect(165, 8, 20, 100));
  Image1 = new TImageBox(this, QRect(5, 110, 340, 55));
  Button1 = MakeOkButton(this, QRect(50, 170, 250, 45));
  CloseOnClick(Button1);
}

void TFormBullet::FormShow() {
  setWindowTitle(Text(wOptions));

  ImBullet->SetPicture(
      BackdropUnder(ImBullet, platform::LoadImageResource(CartridgeResource(cartridgeKind_))));
  const QString name = Text(CartridgeName(cartridgeKind_));
  ImBullet->setToolTip(name);
  Image1->setToolTip(name);

  QImage lines = BackdropUnder(Image1);
  QPainter canvas(&lines);
  const QFont font = CellHeightFont(QStringLiteral("Arial"), 20, true);
  // Some Russian names make the second line wider than the picture: those
  // lines get a smaller font rather than losing both ends (the shadow takes
  // one pixel more).
  const QString lineTexts[2] = {Text(wGoodResult), RewardLine(cartridgeKind_)};
  const int tops[2] = {2, 25};
  for (int i = 0; i < 2; ++i) {
    canvas.setFont(FitFontToWidth(font, lineTexts[i], Image1->width() - 1));
    DrawShadowText(lineTexts[i], 0, 340, tops[i], canvas, kOrange, 'c');
  }
  canvas.end();
  Image1->SetPicture(lines);
}

}  // namespace vellory
