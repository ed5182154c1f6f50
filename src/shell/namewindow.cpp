#include "shell/namewindow.h"

#include <QKeyEvent>

#include "controls/quzlabel.h"
#include "controls/quzsuperbutton.h"
#include "platform/core/textfile.h"
#include "platform/widgets/gifplayer.h"
#include "shell/words.h"

namespace vellory {

TFormName::TFormName(const QImage& menuBackground, QWidget* parent)
    : TModalForm(parent, QSize(410, 190), /*closeBox=*/false) {
  SetBackdrop(StretchedBackdrop(menuBackground, size()));
  RxGIFAnimator1 = new platform::GifPlayer(this);
  RxGIFAnimator1->setGeometry(5, 5, 184, 178);
  RxGIFAnimator1->LoadResource("GNameAnim");
  RxGIFAnimator1->SetLooping(true);

  QuzLabel1 = new TQuzLabel(this);
  QuzLabel1->setGeometry(195, 8, 210, 36);
  QuzLabel1->SetAlign(QCenter);
  QuzLabel1->SetGrad(false);
  QuzLabel1->SetAngle(0);
  QuzLabel1->setFont(CellHeightFont(QStringLiteral("Arial"), 24, true));
  QuzLabel1->SetFontColor(Qt::yellow);

  // Created before the button so that it comes first in the focus chain.
  Edit1 = new QLineEdit(this);
  Edit1->setGeometry(200, 72, 200, 33);
  Edit1->setMaxLength(12);
  Edit1->setFont(CellHeightFont(QStringLiteral("Arial"), 18, true));
  QPalette colours = Edit1->palette();
  colours.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xD2));
  colours.setColor(QPalette::Text, QColor(255, 0, 0));
  Edit1->setPalette(colours);
  Edit1->installEventFilter(this);

  Button1 = MakeOkButton(this, QRect(195, 140, 210, 45));
  CloseOnClick(Button1);
}

QString TFormName::Execute(const QString& playerName) {
  Edit1->setText(playerName);
  exec();
  return enteredName_;
}

void TFormName::FormShow() {
  setWindowTitle(Text(wCongratulations));
  QuzLabel1->SetCaption(Text(wEnterYourName));
  // As the edit box takes the focus its text is selected, so typing replaces
  // the remembered name and Enter keeps it.
  Edit1->setFocus();
  Edit1->selectAll();
  RxGIFAnimator1->Start();
}

bool TFormName::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      close();
      return true;  // swallowed: the default button must not see it
    }
  }
  return TModalForm::eventFilter(watched, event);
}

void TFormName::done(int result) {
  // Every way of closing ends here; the animation plays only while shown.
  // A pasted line break or tab would otherwise reach the files.
  enteredName_ = platform::BlankControls(Edit1->text());
  RxGIFAnimator1->Stop();
  TModalForm::done(result);
}

}  // namespace vellory
