// A caption with an embossed look (a light and a dark copy one pixel off),
// rotated by any angle from -180 to 180 degrees and optionally filled with a
// vertical or angled colour gradient. It has no background of its own: what
// lies under it shows around the text.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/labelgeometry.h"

namespace vellory {

// The font colour is the palette's WindowText colour (SetFontColor). The
// text is drawn on a transparent layer the size of the label, clipped to the
// outlines of its three copies; the gradient changes only the pixels inside
// those outlines, and the layer is then drawn over whatever lies beneath.
class TQuzLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TQuzLabel(QWidget* parent = nullptr);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  int Angle() const { return FAngle; }
  void SetAngle(int value);  // degrees counter-clockwise, kept to -180..180
  int AngleGrad() const { return FAngleGrad; }
  void SetAngleGrad(int value);  // 0: vertical gradient
  QColor ColorTo() const { return FColorTo; }
  void SetColorTo(const QColor& value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool Grad() const { return FGrad; }
  void SetGrad(bool value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

  QColor FontColor() const;
  void SetFontColor(const QColor& colour);

  // The label's picture as painted: transparent around the text.
  QImage RenderText() const;

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The drawing font: the label's font by name and height only.
  QFont CanvasFont() const;
  // Sizes the label to its text: always when rotated, with AutoSize when not.
  void ApplySize();
  void Changed();

  int FAngle = 0;
  int FAngleGrad = 0;
  QString FCaption;
  TAlign FAlign = QLeft;
  bool FDown = false;
  bool FGrad = false;
  QColor FColorTo{255, 255, 255};
  bool FAutoSize = false;
  bool FPressed = false;
};

}  // namespace vellory
