// The message box: a modal notice of two lines of text and an optional link
// line, used for nearly every notice the program gives the player.
#pragma once

#include <QPushButton>
#include <QString>
#include <functional>

#include "platform/core/system.h"
#include "platform/widgets/desktop.h"
#include "ui/windowlook.h"
#include "ui/windowwidgets.h"

namespace vellory {

// Program-wide settings of the message box, set once by the main window;
// tests reset them with Notice() = {}.
struct NoticeState {
  PlayClickHook PlayClick;
  // Opens the link line in the browser; it is only ever given web addresses.
  std::function<bool(const QString&)> OpenLink = platform::OpenWebAddress;
};
NoticeState& Notice();

class TFormLink : public TModalForm {
  Q_OBJECT

 public:
  TFormLink(const QString& line1, const QString& line2, const QString& link,
            QWidget* parent = nullptr);

  TImageBox* Image1;
  TClickLabel* Label1;
  TClickLabel* Label2;
  TClickLabel* Label3;
  QPushButton* Button1;

  // The layout the last show applied.
  const NoticeLayout& Layout() const { return layout_; }

 protected:
  void FormShow() override;

 private:
  void Label3Click();

  QString line1_, line2_, link_;
  NoticeLayout layout_;
};

// Shows a new message box modally over `parent` and returns when it has been
// closed; the box frees itself.
void ShowNotice(QWidget* parent, const QString& line1, const QString& line2 = {},
                const QString& link = {});

}  // namespace vellory
