/*
 * Builds what the game's small windows share: a modal form, a clickable picture, a clickable label
 * and the skinned buttons. Form and picture each hold an image, and setting a new one schedules
 * the repaint that draws it. Clicks on picture and label both run through a ClickTracker, which
 * turns a press and a release into one clicked() signal. A control's picture can be cut from the
 * form's backdrop, so the backdrop and the control's geometry have to be set first.
 */
#include "ui/windowwidgets.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "controls/quzsuperbutton.h"
#include "platform/widgets/windowhints.h"

namespace vellory {

TModalForm::TModalForm(QWidget* parent, QSize client, bool closeBox) : QDialog(parent), closeBox_(closeBox) {
  // CustomizeWindowHint drops Qt's default title bar hints, so the system menu and close box
  // appear only if the next line adds them.
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  setFixedSize(client);
  setModal(true);
}

void TModalForm::SetBackdrop(const QImage& backdrop) {
  backdrop_ = backdrop;
  update();
}

void TModalForm::CloseOnClick(QAbstractButton* button) {
  // With `this` as context the connection ends with the form. The hook is read at click time, so
  // SetPlayClick may come after this call.
  connect(button, &QAbstractButton::clicked, this, [this] {
    PlayClick();
    close();
  });
}

QImage TModalForm::BackdropUnder(const QWidget* control, const QImage& overlay) const {
  return PictureOnBackdrop(backdrop_, control->geometry(), overlay);
}

void TModalForm::showEvent(QShowEvent* event) {
  platform::SetFrameButtons(this, closeBox_ ? platform::FrameButtons::Close : platform::FrameButtons::None);
  FormShow();
  QDialog::showEvent(event);
}

void TModalForm::paintEvent(QPaintEvent*) {
  if (backdrop_.isNull()) return;
  QPainter canvas(this);
  canvas.drawImage(0, 0, backdrop_);
}

void TModalForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ClickTracker::Press(QMouseEvent* event) {
  // Each press overwrites the flag, so a right press while the left button is held turns it off
  // and the left release that follows is no click.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

bool ClickTracker::Release(QMouseEvent* event, const QWidget& widget) {
  // Qt keeps sending the mouse to the widget that took the press, so the release can come from
  // outside: in a 100 by 20 widget, one at (120, 5) is no click.
  const bool click = pressed_ && event->button() == Qt::LeftButton &&
                     widget.rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  return click;
}

TImageBox::TImageBox(QWidget* parent, const QRect& geometry) : QWidget(parent) {
  setGeometry(geometry);
}

void TImageBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

QString TImageBox::TipAt(const QPoint& at) const {
  // Where areas overlap, the first in the list wins.
  for (const TipArea& tip : tips_)
    if (tip.area.contains(at)) return tip.text;
  return {};
}

bool TImageBox::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = TipAt(help->pos());
  if (tip.isEmpty()) {
    // Without this, the tip of an area just left could stay up over a bare spot.
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, this);
  }
  return true;
}

void TImageBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter canvas(this);
  canvas.drawImage(0, 0, picture_);
}

void TImageBox::mousePressEvent(QMouseEvent* event) { click_.Press(event); }

void TImageBox::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(event, *this)) Q_EMIT clicked();
}

void SetTextColour(QWidget* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

void TClickLabel::ShowAsLink(const QColor& colour) {
  setFont(LinkFont());
  SetTextColour(this, colour);
  setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mousePressEvent(QMouseEvent* event) { click_.Press(event); }

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(event, *this)) Q_EMIT clicked();
}

TQuzSuperButton* MakeSkinnedButton(QWidget* parent, const QRect& geometry, const QFont& font,
                                   const QString& text, bool outline) {
  auto* button = new TQuzSuperButton(text, parent);
  button->setFont(font);
  button->SetFontColor(Qt::yellow);
  button->SetColorSB(QRed);
  button->SetColorMouse(QColor(0, 255, 0));
  button->SetLightFont(true);
  button->SetLightRect(true);
  button->SetKontur(outline);
  // The skin's height resizes the button: the geometry comes after it.
  button->SetHeightSB(Q45);
  button->setGeometry(geometry);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

TQuzSuperButton* MakeOkButton(QWidget* parent, const QRect& geometry) {
  return MakeSkinnedButton(parent, geometry, CellHeightFont(QStringLiteral("Arial"), 24, true),
                           QStringLiteral("Ok"), true);
}

}  // namespace vellory
