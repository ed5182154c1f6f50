/*
 * Builds and runs the modal notice box. The constructor creates the controls at the narrow size
 * and leaves the labels empty; FormShow then works out the layout from the stored texts, fills the
 * labels and sets the final widths. The click sound and the link opener come from the shared
 * Notice() state, so they need to be set there before a box is used.
 */
#include "ui/noticewindow.h"

#include "platform/assets/resources.h"
#include "platform/core/system.h"

namespace vellory {

NoticeState& Notice() {
  static NoticeState state;
  return state;
}

TFormLink::TFormLink(const QString& line1, const QString& line2, const QString& link,
                     QWidget* parent)
    : TModalForm(parent, QSize(400, 90)), line1_(line1), line2_(line2), link_(link) {
  setFont(DesignFont());
  setWindowTitle(QStringLiteral("Attention"));
  SetPlayClick(Notice().PlayClick);

  Image1 = new TImageBox(this, QRect(5, 5, 48, 48));
  Image1->SetPicture(platform::LoadImageResource("GAttention48"));
  Label1 = new TClickLabel(this);
  Label1->move(59, 5);
  Label2 = new TClickLabel(this);
  Label2->move(59, 21);
  Label3 = new TClickLabel(this);
  Label3->move(59, 37);
  Label3->ShowAsLink(QColor(0, 0, 255));
  // The texts come from anywhere, the news server too: never markup, or a
  // line like <img src='file:///dev/zero'> would be loaded as a picture.
  for (QLabel* label : {static_cast<QLabel*>(Label1), static_cast<QLabel*>(Label2), static_cast<QLabel*>(Label3)})
    label->setTextFormat(Qt::PlainText);
  connect(Label3, &TClickLabel::clicked, this, &TFormLink::Label3Click);

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setGeometry(5, 58, 390, 27);
  Button1->setDefault(true);
  CloseOnClick(Button1);
}

void TFormLink::FormShow() {
  layout_ = LayoutNotice(line1_, line2_, link_);
  // Only the width depends on the texts; the height stays as built.
  setFixedSize(layout_.clientWidth, height());
  // Keeps 5 pixels free on both sides: 5 + 390 + 5 = 400, or 5 + 610 + 5 = 620.
  Button1->resize(layout_.buttonWidth, Button1->height());
  const struct {
    TClickLabel* label;
    const QString& text;
    bool shown;
  } lines[] = {{Label1, line1_, layout_.showLine1},
               {Label2, line2_, layout_.showLine2},
               {Label3, link_, layout_.showLink}};
  for (const auto& line : lines) {
    // The text has to be set before adjustSize, which measures the current content. A hidden line
    // leaves its gap, since the labels keep their fixed positions.
    line.label->setText(line.text);
    line.label->adjustSize();
    line.label->setVisible(line.shown);
  }
}

void TFormLink::Label3Click() {
  PlayClick();
  // Only a web address is opened; any other text stays a plain line.
  if (platform::IsWebAddress(link_) && Notice().OpenLink) Notice().OpenLink(link_);
}

void ShowNotice(QWidget* parent, const QString& line1, const QString& line2, const QString& link) {
  auto* box = new TFormLink(line1, line2, link, parent);
  // Qt deletes the box when it closes, so it must live on the heap and must not be touched after
  // exec returns.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->exec();
}

}  // namespace vellory
