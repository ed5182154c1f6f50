// The name entry window: asks for the player's name when a score enters the
// local champions table.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QString>

#include "ui/windowwidgets.h"

namespace vellory {

class TQuzLabel;
class TQuzSuperButton;
namespace platform {
class GifPlayer;
}

class TFormName : public TModalForm {
  Q_OBJECT

 public:
  explicit TFormName(const QImage& menuBackground, QWidget* parent = nullptr);

  // Shows the window modally with `playerName` in the edit box and returns
  // the text the box held when it closed. The window has no cancel path:
  // however it closes, that text is the name for the table and the new
  // remembered player name.
  QString Execute(const QString& playerName);
  // Every way of closing ends here: the edit box's text is taken, its
  // control characters (a pasted line break) made blanks.
  void done(int result) override;

  // The edit box's text as it was when the window last closed, control
  // characters blanked.
  const QString& EnteredName() const { return enteredName_; }

  TQuzLabel* QuzLabel1;
  platform::GifPlayer* RxGIFAnimator1;
  QLineEdit* Edit1;
  TQuzSuperButton* Button1;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString enteredName_;
};

}  // namespace vellory
