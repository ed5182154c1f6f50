// A window that shows the skinned controls, for people to look at.
//   vellory-demos --controls                      opens the window
//   vellory-demos --controls --screenshot F.png   saves the window's picture and quits
#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "demos.h"

#include "controls/quzlabel.h"
#include "controls/quzsuperbutton.h"
#include "platform/assets/resources.h"

namespace vellory {
namespace {

class Backdrop : public QWidget {
 public:
  Backdrop() : background_(platform::LoadImageResource("BGMenu")) {
    setWindowTitle("Vellory controls");
    // The size is fixed because the controls are placed at absolute pixel positions with no
    // layout, so a control added beyond 960 by 540 would be cut off.
    setFixedSize(960, 540);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // With no picture the window gets a flat colour; otherwise the picture is stretched over the
    // whole window, whatever its own proportions.
    if (background_.isNull()) p.fillRect(rect(), QColor(40, 60, 80));
    else p.drawImage(rect(), background_);
  }

 private:
  QImage background_;
};

// The look of the program's windows: yellow bold narrow caption, lime under
// the mouse, the lit look and the focus outline.
TQuzSuperButton* MakeButton(QWidget* parent, const QString& text, THeightSB height, int x, int y,
                            int width) {
  // The parent widget owns the button and deletes it, so callers use the returned pointer but
  // never free it.
  auto* b = new TQuzSuperButton(text, parent);
  QFont f("Arial Narrow");
  f.setBold(true);
  f.setPixelSize(height == Q30 ? 16 : height == Q45 ? 19 : 24);
  b->setFont(f);
  b->SetFontColor(Qt::yellow);
  b->SetColorMouse(QColor(0, 255, 0));
  b->SetLightFont(true);
  b->SetLightRect(true);
  b->SetHeightSB(height);
  b->setCursor(Qt::PointingHandCursor);
  b->move(x, y);
  // The height is read back after SetHeightSB, so this call changes only the width.
  b->resize(width, b->height());
  return b;
}

void ShowHover(TQuzSuperButton* b) {
  // A made-up enter event gives the button its look under the mouse without moving the real
  // pointer. sendEvent delivers at once and does not take ownership, so the event can live on the
  // stack.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(b, &enter);
}

QPixmap StarGlyph() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF star;
  // Ten corners, 36 degrees apart, alternate between the outer radius 9.5 and the inner 4. The y
  // axis points down, so starting at -90 degrees puts the first tip on top: i = 0 gives (10, 1),
  // and i = 1 gives about (12.4, 7.3), the notch to its right.
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 4.0 : 9.5;
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    star << QPointF(10 + r * std::cos(a), 10.5 + r * std::sin(a));
  }
  p.setPen(QPen(QColor(90, 50, 0), 1.2));
  p.setBrush(QColor(255, 215, 40));
  p.drawPolygon(star);
  return pm;
}

TQuzLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, QColor colour,
                     int pixelSize) {
  auto* l = new TQuzLabel(parent);
  QFont f("Comic Sans MS");
  f.setPixelSize(pixelSize);
  l->setFont(f);
  l->SetFontColor(colour);
  l->SetCaption(text);
  l->SetAutoSize(true);
  l->move(x, y);
  return l;
}

}  // namespace

int RunControlsDemo(const QString& screenshot) {
  // The window lives on the stack until exec returns, and it takes its child controls with it.
  Backdrop backdrop;
  Backdrop* window = &backdrop;
  std::vector<TQuzSuperButton*> hovered;

  // Heights, and how each height looks plain, lit, pressed and pressed while lit.
  const char* looks[] = {"Plain", "Lit", "Pressed", "Pressed lit"};
  const THeightSB heights[] = {Q30, Q45, Q60};
  const int rowY[] = {12, 50, 103};
  for (int h = 0; h < 3; ++h)
    for (int k = 0; k < 4; ++k) {
      // Rows are heights and columns are looks: h = 1, k = 3 gives the Q45 "Pressed lit" button at
      // x = 12 + 480 = 492, y = 50.
      auto* b = MakeButton(window, looks[k], heights[h], 12 + k * 160, rowY[h], 150);
      // The lit buttons are only collected here; their enter events are sent once the window is
      // shown.
      if (k == 1 || k == 3) hovered.push_back(b);
      if (k >= 2) b->setDown(true);
    }

  // The seven schemes.
  const char* schemes[] = {"Red", "Green", "Blue", "Navy", "Yellow", "Violet", "Orange"};
  for (int c = 0; c < 7; ++c) {
    auto* b = MakeButton(window, schemes[c], Q45, 12 + c * 134, 176, 126);
    // The index itself becomes the scheme, so the order of the names must match the values of
    // TColorSB.
    b->SetColorSB(static_cast<TColorSB>(c));
    // Index 4 is the yellow scheme, where the usual yellow caption would hardly show.
    if (c == 4) b->SetFontColor(QColor(120, 40, 0));
  }

  // Lightening towards white.
  const int lights[] = {0, 25, 50, 75};
  for (int i = 0; i < 4; ++i) {
    auto* b = MakeButton(window, QString("KLightSB %1").arg(lights[i]), Q45, 12 + i * 134, 232, 126);
    b->SetKLightSB(lights[i]);
    // From 50 up the face is pale enough to need a dark caption in place of the yellow one.
    if (lights[i] >= 50) b->SetFontColor(QColor(110, 0, 0));
  }

  // Disabled with and without a silver caption, the default button with its
  // outline, a glyph.
  auto* grey = MakeButton(window, "Disabled, GrayDis", Q45, 12, 288, 170);
  grey->SetGrayDis(true);
  grey->setEnabled(false);
  auto* plain = MakeButton(window, "Disabled", Q45, 190, 288, 130);
  plain->setEnabled(false);
  auto* def = MakeButton(window, "Default", Q45, 328, 288, 130);
  def->SetLightRect(false);
  def->setDefault(true);
  auto* glyph = MakeButton(window, "Glyph", Q45, 466, 288, 130);
  glyph->SetGlyph(StarGlyph());
  glyph->SetLayout(TButtonLayout::blGlyphLeft);
  glyph->SetMargin(4);
  auto* right = MakeButton(window, "Right glyph", Q30, 604, 296, 170);
  right->SetColorSB(QNavy);
  right->SetGlyph(StarGlyph());
  right->SetLayout(TButtonLayout::blGlyphRight);

  // Labels: plain, sunken, rotated, and both gradients.
  MakeLabel(window, "Plain label", 560, 232, QColor(255, 255, 0), 30);
  auto* sunken = MakeLabel(window, "Sunken", 760, 232, QColor(150, 150, 150), 30);
  sunken->SetDown(true);
  auto* r30 = MakeLabel(window, "Rotated 30", 12, 360, QColor(255, 140, 0), 32);
  r30->SetAngle(30);
  auto* r120 = MakeLabel(window, "Rotated -120", 250, 340, QColor(0, 200, 255), 28);
  r120->SetAngle(-120);
  auto* vert = MakeLabel(window, "Vertical", 420, 360, QColor(255, 40, 40), 48);
  vert->SetColorTo(QColor(255, 255, 140));
  vert->SetGrad(true);
  auto* angled = MakeLabel(window, "Angled 30", 620, 360, QColor(40, 90, 255), 48);
  angled->SetColorTo(QColor(255, 255, 255));
  angled->SetGrad(true);
  angled->SetAngleGrad(30);
  auto* corner = MakeLabel(window, "From bottom right", 420, 450, QColor(0, 160, 60), 40);
  corner->SetColorTo(QColor(255, 240, 0));
  corner->SetGrad(true);
  corner->SetAngleGrad(-150);

  window->show();
  for (auto* b : hovered) ShowHover(b);
  def->setFocus();

  if (!screenshot.isEmpty()) {
    const QString file = screenshot;
    // The guarded pointer turns null if the window is destroyed before the timer fires; rc then
    // stays 1.
    QPointer<QWidget> target(window);
    // The timer can fire only once exec below is running, which leaves the window 200 ms to be
    // shown and painted first.
    QTimer::singleShot(200, [target, file] {
      int rc = 1;
      if (target) {
        // Keyboard focus shows only in an active window, so the window is made active before the
        // default button is pictured.
        QApplication::setActiveWindow(target);
        rc = target->grab().save(file) ? 0 : 1;
        if (rc) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      }
      // This code becomes the result of exec below, and so of the whole demo: 0 when the picture
      // was saved, 1 otherwise.
      QApplication::exit(rc);
    });
  }
  return QApplication::exec();
}

}  // namespace vellory
