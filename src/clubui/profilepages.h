// The club window's "About me" and chairman tabs: the member's own profile
// with the button to the profile editor, and the profile of the game's
// chairman, whose contacts are copied or opened by a click.
#pragma once

#include <QPoint>
#include <QString>

#include "clubui/clubwindow.h"

namespace vellory {

class TQuzSuperButton;

class AboutMePage : public ClubPage {
 public:
  explicit AboutMePage(TFAcc1& window);
  // DrawAboutMePage.
  void DrawPage() override;
  // Opens the profile editor, then reads the chairman again and redraws.
  void ButtonAva1Click();

  TQuzSuperButton* ButtonAva1;
};

// The chairman's contact row (1 to 12) under a point of the picture, or 0:
// a point on the boundary between two rows hits neither.
int ChairmanRowAt(QPoint point);
// The address a contact text is opened at, or an empty text when it is no
// web address. An address with "http://" or "https://" is taken as it is; a
// bare one ("example.com/me", "www.example.com") is taken when its host has
// a dot, no blanks and a top-level name of letters, and gets "https://".
// Anything else (a nick, "@name", an e-mail address, a phone) is not opened.
QString WebAddressToOpen(const QString& text);

class ChairmanPage : public ClubPage {
 public:
  explicit ChairmanPage(TFAcc1& window);
  // DrawChairmanPage.
  void DrawPage() override;
  // The hand over the contact rows, the arrow elsewhere.
  void ImageN6MouseMove(QPoint point);
  // A release of any button over a row copies or opens its contact.
  void ImageN6MouseUp(QPoint point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vellory
