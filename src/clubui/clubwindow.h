// The club window: six tabs (account, own results, the game's top ten, the
// Quzs, the own profile and the chairman), all fetched from the club while
// the window opens, so that switching tabs costs no request.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include "ui/windowwidgets.h"

class QTabWidget;

namespace vellory {

class TQuzSuperButton;
class TFAcc1;
class AccountPage;
class ResultsPage;
class TopTenPage;
class QuzsPage;
class AboutMePage;
class ChairmanPage;

// One tab of the club window: a 702 x 452 picture filling the page, which
// the tab draws everything on, and the tab's own controls over it.
class ClubPage : public QWidget {
 public:
  explicit ClubPage(TFAcc1& window);
  // The tab's show handler: redraws the page from the club state.
  virtual void DrawPage() = 0;
  // Where the page draws frame pictures that controls sit in: a control
  // over one of them stays inside it.
  virtual QList<QRect> FramePictures() const { return {}; }
  TImageBox* Picture() const { return picture_; }
  TFAcc1& Window() const { return window_; }

 protected:
  // The page of the tab control is a few pixels larger than the picture
  // (the style's frame): the picture stretched behind it fills the rest.
  void paintEvent(QPaintEvent* event) override;

  TFAcc1& window_;
  TImageBox* picture_;
};

class TFAcc1 : public TModalForm {
 public:
  // Makes the pages; what the club holds is read once the window shows
  // (ReadOpeningData). `openedForNewGame`: opened by "New Game", so a rated
  // game can be armed.
  TFAcc1(bool openedForNewGame, QWidget* parent = nullptr);
  ~TFAcc1() override;

  // The opening's reads, one request after another, each redrawing the page
  // so that the rows fill as the answers come. Once the server has left one
  // unanswered for its whole limit, or the window has closed, the rest give
  // up at once. Runs once per window, queued by its first show; a call
  // before that runs it at once.
  void ReadOpeningData();
  // The opening's reads are still under way: what they fill is not "No
  // Connect" yet.
  bool Loading() const { return loading_; }

  bool OpenedForNewGame() const { return openedForNewGame_; }
  // The status icon: the background under it, the account picture and the
  // lamp of `state` (1 red, 2 yellow, 3 green).
  void DrawStateIcon(int state);
  // "BGAccount", the window's background picture.
  const QImage& BackgroundPicture() const { return background_; }
  // Draws the page of the tab now shown (after a change of the club state).
  void DrawCurrentPage();

  TImageBox* ImageIco;
  TImageBox* ImageCap;
  QTabWidget* PageControl1;
  AccountPage* TabSheet1;
  ResultsPage* TabSheet2;
  TopTenPage* TabSheet3;
  QuzsPage* TabSheet4;
  AboutMePage* TabSheet5;
  ChairmanPage* TabSheet6;
  TQuzSuperButton* ButtonOk;

 protected:
  void FormShow() override;

 private:
  void FormCreate();
  ClubPage* Page(int index) const;

  bool openedForNewGame_;
  bool openingRead_ = false;
  bool loading_ = false;
  QImage background_;
};

}  // namespace vellory
