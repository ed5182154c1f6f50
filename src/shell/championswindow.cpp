/*
 * Builds a modal window with one picture and one button and paints the whole table into the
 * picture in FormShow. Rows handed over with SetRows reach the screen only there, so they must be
 * set before the window is shown.
 */
#include "shell/championswindow.h"

#include <QPainter>

#include "controls/quzsuperbutton.h"
#include "ui/draw.h"
#include "platform/assets/resources.h"
#include "shell/windowtexts.h"
#include "shell/words.h"

namespace vellory {

namespace {

// TColor keeps red in its lowest byte, so 0x00FFFF is green plus red.
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kWhite = 0xFFFFFF;

}  // namespace

TFormCh::TFormCh(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(710, 520)) {
  // The menu background, unscaled.
  SetBackdrop(menuBackground);
  Image1 = new TImageBox(this, QRect(5, 5, 700, 460));
  Button1 = MakeOkButton(this, QRect(155, 470, 400, 45));
  CloseOnClick(Button1);
}

void TFormCh::FormShow() {
  setWindowTitle(Text(wChampions));
  // The scroll lies on the window's unscaled background, which shows through
  // wherever the scroll is transparent.
  QImage scroll = BackdropUnder(Image1);
  QPainter canvas(&scroll);
  canvas.drawImage(0, 0, platform::LoadImageResource("SvitokBg"));
  canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 64, true));
  DrawShadowText(Text(wChampions), 0, 700, 20, canvas, kYellow, 'c');
  canvas.setFont(CellHeightFont(QStringLiteral("Arial"), 32, true));
  for (int place = 1; place <= kChampionRows; ++place) {
    // Places count from 1 and the array from 0: place 10 reads rows_[9].
    const ChampionRowTexts row = RowTexts(place, rows_[place - 1]);
    const int top = ChampionRowTop(place);
    DrawShadowText(row.place, 50, 0, top, canvas, kWhite, 'l');
    DrawShadowText(row.name, 100, 0, top, canvas, kWhite, 'l');
    DrawShadowText(row.score, 0, 650, top, canvas, kWhite, 'r');
  }
  // The painter must let go of the image before it is handed on.
  canvas.end();
  Image1->SetPicture(scroll);
}

}  // namespace vellory
