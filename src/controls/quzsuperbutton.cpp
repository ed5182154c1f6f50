/*
 * Paints a push button from tinted picture pieces while QPushButton keeps handling clicks and
 * keys. Setters and event handlers only store state and ask for a repaint. A paint refreshes
 * IsFocused, gathers the flags in DrawState and passes them to DrawButton, which composes the skin
 * off screen, copies it to the widget and then adds the caption, the custom drawing and the focus
 * outline. The skin exists only for the exact heights 30, 45 and 60.
 */
#include "controls/quzsuperbutton.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QPainter>
#include <algorithm>

#include "platform/assets/resources.h"

namespace vellory {

TQuzSuperButton::TQuzSuperButton(QWidget* parent) : TQuzSuperButton(QString(), parent) {}

TQuzSuperButton::TQuzSuperButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
  // Lets UpdateIsFocused treat the button as the default one whenever it has the focus.
  setAutoDefault(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  resize(100, HeightOf(FHeightSB));
}

TQuzSuperButton::~TQuzSuperButton() = default;

void TQuzSuperButton::SetColorSB(TColorSB value) {
  if (value == FColorSB) return;
  FColorSB = value;
  update();
}

void TQuzSuperButton::SetKLightSB(int value) {
  // Clamped before the cast, so 300 is stored as 255 instead of wrapping to 44.
  const auto k = static_cast<uint8_t>(std::clamp(value, 0, 255));
  if (k == FKLightSB) return;
  FKLightSB = k;
  update();
}

void TQuzSuperButton::SetHeightSB(THeightSB value) {
  const bool changed = value != FHeightSB;
  FHeightSB = value;
  // Done even for an unchanged class, which restores the height if the button was resized
  // meanwhile. Layouts must be told because sizeHint depends on the class.
  resize(width(), HeightOf(value));
  updateGeometry();
  if (changed) update();
}

// The remaining properties are plain fields; a repaint keeps the look current.
void TQuzSuperButton::SetColorMouse(const QColor& value) {
  FColorMouse = value;
  update();
}
void TQuzSuperButton::SetLightFont(bool value) {
  FLightFont = value;
  update();
}
void TQuzSuperButton::SetLightRect(bool value) {
  FLightRect = value;
  update();
}
void TQuzSuperButton::SetGrayDis(bool value) {
  FGrayDis = value;
  update();
}
void TQuzSuperButton::SetKontur(bool value) {
  FKontur = value;
  update();
}
void TQuzSuperButton::SetOnDrawButton(TDrawButtonEvent handler) {
  FOnDrawButton = std::move(handler);
  update();
}

void TQuzSuperButton::SetGlyph(const QPixmap& glyph) {
  FGlyph = glyph;
  // A glyph without alpha gets a mask made from the colour of its bottom-left pixel. The null test
  // comes first because an empty picture has no such pixel.
  if (!FGlyph.isNull() && !FGlyph.hasAlphaChannel()) {
    const QImage img = FGlyph.toImage();
    FGlyph.setMask(QBitmap::fromImage(
        img.createMaskFromColor(img.pixel(0, img.height() - 1), Qt::MaskInColor)));
  }
  update();
}

void TQuzSuperButton::SetLayout(TButtonLayout layout) {
  FLayout = layout;
  update();
}

void TQuzSuperButton::SetMargin(int margin) {
  FMargin = margin;
  update();
}

QColor TQuzSuperButton::FontColor() const { return palette().color(QPalette::ButtonText); }

void TQuzSuperButton::SetFontColor(const QColor& colour) {
  QPalette pal = palette();
  // The disabled group gets the same colour, since greying is decided by CaptionColour and not by
  // the palette.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::ButtonText, colour);
  setPalette(pal);
  update();
}

// The width is the current one, so a longer caption does not widen the button.
QSize TQuzSuperButton::sizeHint() const { return QSize(width(), HeightOf(FHeightSB)); }

QSize TQuzSuperButton::minimumSizeHint() const { return sizeHint(); }

TOwnerDrawState TQuzSuperButton::DrawState() const {
  TOwnerDrawState state = 0;
  if (isDown()) state |= odSelected;
  if (!isEnabled()) state |= odDisabled;
  if (hasFocus()) state |= odFocus;
  // The default flag follows IsFocused, so an auto-default button with the focus carries it too.
  if (IsFocused) state |= odDefault;
  if (FMouseInPos) state |= odHotLight;
  return state;
}

// Also called from paintEvent, because a change of the default property brings no focus event. A
// change seen there schedules one more paint, which then finds nothing new.
void TQuzSuperButton::UpdateIsFocused() {
  const bool now = isDefault() || (autoDefault() && hasFocus());
  if (now == IsFocused) return;
  IsFocused = now;
  update();
}

void TQuzSuperButton::paintEvent(QPaintEvent*) {
  UpdateIsFocused();
  QPainter canvas(this);
  canvas.setFont(font());
  // Points to a painter on the stack, so it is set only while DrawButton runs and cleared right
  // after.
  FCanvas = &canvas;
  DrawButton(canvas, rect(), DrawState());
  FCanvas = nullptr;
}

void TQuzSuperButton::DrawButton(QPainter& canvas, const QRect& rect, TOwnerDrawState state) {
  const int W = rect.width(), H = rect.height();
  // At any other height the skin, glyph and outline are skipped, while the caption and the handler
  // still run.
  const std::optional<THeightSB> sizeClass = SizeClassOf(H);
  const bool pressed = state & odSelected;

  // Compose off screen, then one copy: the button never flickers. The pieces
  // are loaded and tinted anew on every paint.
  QImage work(W, H, QImage::Format_ARGB32_Premultiplied);
  work.fill(Qt::transparent);
  if (sizeClass) {
    const THeightSB cls = *sizeClass;
    const bool lit = IsLit(FLightRect, FMouseInPos, IsFocused, state);
    const int s = CapWidth(cls);
    auto piece = [&](Piece p) {
      return TintImage(platform::LoadImageResource(PieceName(cls, p, lit).toStdString()), FColorSB,
                       FKLightSB);
    };
    QPainter w(&work);
    w.drawImage(LeftCapRect(H, s), piece(Piece::Left));
    w.drawImage(RightCapRect(W, H, s), piece(Piece::Right));
    // For W = 100 and s = 16 this is 34 tiles, the last at x = 82. The tile pictures are loaded
    // once, before the loop.
    const int n = TileCount(W, s);
    const QImage top = piece(Piece::TopTile);
    const QImage bottom = piece(Piece::BottomTile);
    const int bottomY = BottomStripY(H, lit);
    for (int j = 0; j < n; ++j) {
      w.drawImage(s + 2 * j, 0, top);
      w.drawImage(s + 2 * j, bottomY, bottom);
    }
    // The column's length matches the loop below: at H = 30 a plain button has 26 entries for y =
    // 1..26, a lit one 27 for y = 1..27.
    const std::span<const uint32_t> column = BodyColumn(cls, lit);
    // W = 100 and s = 16 give x = 16..82, 67 pixels, ending just before the right cap at 83. A
    // button too narrow for its caps gives zero or less and no body.
    const int lineWidth = BodyLineLastX(W, s) - s + 1;
    if (lineWidth > 0)
      for (int y = 1; y <= LastBodyLine(H, lit); ++y)
        w.fillRect(s, y, lineWidth, 1, QColor(Tint(0xFF000000u | column[y - 1], FColorSB, FKLightSB)));
    if (!FGlyph.isNull())
      if (const auto at = GlyphPosition(W, H, FGlyph.size(), FLayout, cls)) w.drawPixmap(*at, FGlyph);
  }
  // The glyph is part of this picture and moves with it when pressed. The caps leave the last
  // column and row free, so the shift cuts nothing off them.
  canvas.drawImage(pressed ? QPoint(1, 1) : QPoint(0, 0), work);

  // The fallback class only serves to place the caption.
  const THeightSB cls = sizeClass.value_or(Q30);
  const int glyphWidth = FGlyph.isNull() ? 0 : FGlyph.width();
  const CaptionPlacement caption = CaptionRect(W, H, pressed, FMargin, FLayout, glyphWidth, cls);
  canvas.setPen(CaptionColour(FontColor(), FColorMouse, FLightFont, FMouseInPos,
                              state & odDisabled, FGrayDis));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawText(caption.rect, caption.flags | Qt::TextShowMnemonic, text());

  // Runs after the caption and before the outline, so the outline stays on top. The rectangle it
  // gets already includes the pressed shift.
  if (FOnDrawButton) FOnDrawButton(*this, caption.rect, state);

  if (sizeClass && DrawsFocusOutline(IsFocused, state, FLightRect, FKontur)) {
    // The right and bottom edges are exclusive: left 3 and right 10 mean a line from 3.5, 6 wide,
    // covering pixels 3..9. Qt takes radii, so the corner size is halved.
    const FocusOutline o = FocusOutlineOf(W, H, cls, pressed);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(QColor(FocusPenColour(FColorSB)), 1));
    // Centre the 1-pixel pen on the pixels left..right-1 and top..bottom-1.
    canvas.drawRoundedRect(QRectF(o.left + 0.5, o.top + 0.5, o.right - o.left - 1,
                                  o.bottom - o.top - 1),
                           o.corner / 2.0, o.corner / 2.0);
    canvas.restore();
  }
}

void TQuzSuperButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  // Must be set before repaint(), which paints at once and reads it.
  FMouseInPos = true;
  repaint();
}

void TQuzSuperButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  FMouseInPos = false;
  repaint();
}

void TQuzSuperButton::mousePressEvent(QMouseEvent* event) {
  // The base class goes first, since it sets the down state that DrawState reads.
  QPushButton::mousePressEvent(event);
  update();
}

void TQuzSuperButton::mouseReleaseEvent(QMouseEvent* event) {
  QPushButton::mouseReleaseEvent(event);
  update();
}

void TQuzSuperButton::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  // QPushButton may change a dialog's default button in its focus handlers, so this must follow
  // the base call. The update() after it is still needed, because the focus flag can change while
  // IsFocused does not.
  UpdateIsFocused();
  update();
}

void TQuzSuperButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  UpdateIsFocused();
  update();
}

void TQuzSuperButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  // These three change the caption's colour or font; SetFontColor also arrives here through
  // setPalette.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::PaletteChange)
    update();
}

}  // namespace vellory
