// The about box: the program's version, its makers and their links.
#pragma once

#include <QFrame>
#include <QImage>
#include <functional>
#include <memory>

#include "ui/windowwidgets.h"

namespace vellory {

class TQuzSuperButton;
namespace platform {
class GifPlayer;
class Random;
}  // namespace platform

class TFormAbout : public TModalForm {
  Q_OBJECT

 public:
  // `random` picks the site address shown at each show; the box draws from
  // its own time-seeded generator when none is given.
  explicit TFormAbout(const QImage& menuBackground, QWidget* parent = nullptr,
                      platform::Random* random = nullptr);
  ~TFormAbout() override;

  // How the links are opened; the defaults hand them to the desktop.
  std::function<bool(const QString&)> OpenWebAddress;
  std::function<bool(const QString&)> OpenMailTo;

  TImageBox* Image1;
  TImageBox* ImageCap;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label15;
  TImageBox* Image2;
  TImageBox* Image3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* LabelWex1;
  QLabel* LabelWex2;
  QLabel* Label10;
  QLabel* Label11;
  QFrame* Panel1;
  platform::GifPlayer* RxGIFAn1;
  QLabel* Label1;
  TClickLabel* LabelSite;
  platform::GifPlayer* RxGIFAn2;
  QLabel* Label6;
  TClickLabel* LabelMail;
  TQuzSuperButton* Button1;

  void done(int result) override;

 protected:
  void FormShow() override;

 private:
  void LabelSiteClick();
  void LabelMailClick();

  std::unique_ptr<platform::Random> ownRandom_;
  platform::Random* random_;
};

}  // namespace vellory
