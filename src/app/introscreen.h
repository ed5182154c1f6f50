// The intro as the main window shows it: a picture over the whole client
// area, drawn once at the first paint and then animated every 10 ms until it
// is hidden; a click on it is handed on.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

#include "app/intro.h"

class QWidget;

namespace vellory {

class TImageBox;

class IntroScreen : public QObject {
 public:
  IntroScreen(QWidget* window, std::function<void()> clicked);
  // Covers the window, draws the still picture and starts the animation.
  void Start(const QString& version);
  bool Shown() const;
  void Hide();

 private:
  void Tick();

  QWidget* window_;
  TImageBox* ImageZ = nullptr;
  IntroState intro_;
  QImage introImage_;
  QTimer Timer3;
};

}  // namespace vellory
