// The widgets the small windows of the game are built from: the modal window
// itself, a picture control, a clickable label and the "Ok" button in the
// program's look.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QWidget>

#include "ui/windowlook.h"

namespace vellory {

class TQuzSuperButton;

// A fixed-size modal window, centred on its parent when shown, that closes
// on Escape (without the click sound). It paints its backdrop behind its
// controls and hands every show to FormShow first.
class TModalForm : public QDialog {
  Q_OBJECT

 public:
  // `closeBox`: a title bar with the system menu's close box; without it the
  // window has a bare title bar.
  TModalForm(QWidget* parent, QSize client, bool closeBox = true);

  void SetPlayClick(PlayClickHook hook) { playClick_ = std::move(hook); }

  // The picture painted at (0,0) behind the controls; a null one paints
  // nothing.
  void SetBackdrop(const QImage& backdrop);
  const QImage& Backdrop() const { return backdrop_; }

 protected:
  void PlayClick() const {
    if (playClick_) playClick_();
  }
  // Runs at every show, before the window is placed: a size it sets is the
  // one centred on the parent.
  virtual void FormShow() {}
  // A click on `button` plays the click sound, then closes the window.
  void CloseOnClick(QAbstractButton* button);
  // The piece of the backdrop under `control` (a child of this window) with
  // `overlay` drawn over it: a picture control's picture.
  QImage BackdropUnder(const QWidget* control, const QImage& overlay = QImage()) const;

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The window sees Escape before its controls do (they all pass it on).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PlayClickHook playClick_;
  QImage backdrop_;
  bool closeBox_;
};

// The click of the picture control and the link label: a left press, then a
// left release over the widget. Both take every press and release, so none
// reaches the window behind them.
class ClickTracker {
 public:
  void Press(QMouseEvent* event);
  // True when this release completes a click on `widget`.
  bool Release(QMouseEvent* event, const QWidget& widget);

 private:
  bool pressed_ = false;
};

// A picture control: shows its picture at (0,0), nothing where the picture is
// transparent or absent, and reports left clicks.
class TImageBox : public QWidget {
  Q_OBJECT

 public:
  TImageBox(QWidget* parent, const QRect& geometry);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  // Tooltips over parts of the picture: the whole of a text the picture
  // shows cut short. Each drawing of the picture sets its own.
  struct TipArea {
    QRect area;
    QString text;
  };
  void SetTipAreas(QList<TipArea> tips) { tips_ = std::move(tips); }
  // The tooltip at `at` (empty outside every area).
  QString TipAt(const QPoint& at) const;

 Q_SIGNALS:
  void clicked();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QList<TipArea> tips_;
  ClickTracker click_;
};

// A label's text in `colour`.
void SetTextColour(QWidget* label, const QColor& colour);

// A label that reports left clicks (the windows' links).
class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The look of a link: text in `colour` and the link font, hand cursor.
  void ShowAsLink(const QColor& colour);

 Q_SIGNALS:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ClickTracker click_;
};

// A skinned button in the program's look: 45 pixels high, red scheme, yellow
// caption in `font`, lime under the mouse, lit look, hand cursor; `outline`
// draws the focus outline while it is the default button. The main menu's
// buttons and every window's "Ok" are made here.
TQuzSuperButton* MakeSkinnedButton(QWidget* parent, const QRect& geometry, const QFont& font,
                                   const QString& text, bool outline);

// The "Ok" button of the windows: a skinned button with the focus outline,
// its caption in Arial of cell height 24, bold.
TQuzSuperButton* MakeOkButton(QWidget* parent, const QRect& geometry);

}  // namespace vellory
