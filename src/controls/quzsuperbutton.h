// The push button of every window: painted from red PNG pieces in one of three
// heights, re-coloured by a scheme, washed towards white, with a glowing lit
// look while the mouse is over it or while it is the focused default button.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <cstdint>
#include <functional>

#include "controls/buttonskin.h"

class QPainter;

namespace vellory {

// How the Windows notions map onto Qt:
// - "the state has the focus flag": the widget has keyboard focus.
// - IsFocused (the button carries the default style): QPushButton::isDefault(),
//   or autoDefault with focus. Every button is autoDefault, so, as on Windows,
//   the focused button takes the default style and Enter presses it.
// - The font colour is the palette's ButtonText colour (SetFontColor).
// - The glyph is a pixmap; one without alpha is made transparent by the colour
//   of its bottom-left pixel.
// - What lies under the button shows through the transparent parts of the
//   pieces because Qt paints the parent first; the pressed look moves the
//   pieces and the caption, not the background.
class TQuzSuperButton : public QPushButton {
  Q_OBJECT

 public:
  // The user drawing hook, called after the caption with the (possibly
  // moved) caption rectangle and the state; it draws on Canvas().
  using TDrawButtonEvent =
      std::function<void(TQuzSuperButton& sender, const QRect& rect, TOwnerDrawState state)>;

  explicit TQuzSuperButton(QWidget* parent = nullptr);
  explicit TQuzSuperButton(const QString& text, QWidget* parent = nullptr);
  ~TQuzSuperButton() override;

  TColorSB ColorSB() const { return FColorSB; }
  void SetColorSB(TColorSB value);
  QColor ColorMouse() const { return FColorMouse; }
  void SetColorMouse(const QColor& value);
  bool LightFont() const { return FLightFont; }
  void SetLightFont(bool value);
  bool LightRect() const { return FLightRect; }
  void SetLightRect(bool value);
  bool GrayDis() const { return FGrayDis; }
  void SetGrayDis(bool value);
  THeightSB HeightSB() const { return FHeightSB; }
  void SetHeightSB(THeightSB value);  // also sets the height: 30, 45 or 60
  int KLightSB() const { return FKLightSB; }
  void SetKLightSB(int value);  // percent towards white, 0..255
  bool Kontur() const { return FKontur; }
  void SetKontur(bool value);
  const TDrawButtonEvent& OnDrawButton() const { return FOnDrawButton; }
  void SetOnDrawButton(TDrawButtonEvent handler);
  // The painter of the paint in progress; null outside a paint.
  QPainter* Canvas() const { return FCanvas; }

  // The bitmap button's glyph, its layout and margin (-1: caption centred).
  QPixmap Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap& glyph);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout layout);
  int Margin() const { return FMargin; }
  void SetMargin(int margin);

  QColor FontColor() const;
  void SetFontColor(const QColor& colour);

  bool MouseInPos() const { return FMouseInPos; }
  bool DefaultStyle() const { return IsFocused; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TOwnerDrawState DrawState() const;
  void DrawButton(QPainter& canvas, const QRect& rect, TOwnerDrawState state);
  // Re-reads the default style; repaints when it changed.
  void UpdateIsFocused();

  QPainter* FCanvas = nullptr;
  bool IsFocused = false;
  TDrawButtonEvent FOnDrawButton;
  QColor FColorMouse{0, 0, 0};
  bool FLightFont = false;
  bool FLightRect = false;
  TColorSB FColorSB = QRed;
  uint8_t FKLightSB = 0;
  THeightSB FHeightSB = Q30;
  bool FGrayDis = false;
  bool FMouseInPos = false;
  bool FKontur = true;

  QPixmap FGlyph;
  TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
  int FMargin = -1;
};

}  // namespace vellory
