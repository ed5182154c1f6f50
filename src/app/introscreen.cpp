/*
 * Runs the intro on one picture box: Start stretches the box over the window, draws the still
 * frame and starts the timer, and each Tick then draws the next frame into the same image from the
 * same state.
 */
#include "app/introscreen.h"

#include "shell/words.h"
#include "ui/windowwidgets.h"

namespace vellory {

IntroScreen::IntroScreen(QWidget* window, std::function<void()> clicked) : QObject(window), window_(window) {
  ImageZ = new TImageBox(window, QRect(127, 114, 48, 48));
  connect(ImageZ, &TImageBox::clicked, this, std::move(clicked));
  Timer3.setInterval(10);
  connect(&Timer3, &QTimer::timeout, this, [this] { Tick(); });
}

void IntroScreen::Start(const QString& version) {
  // Replaces the small rectangle from the constructor.
  ImageZ->setGeometry(0, 0, window_->width(), window_->height());
  introImage_ = QImage(kIntroWidth, kIntroHeight, QImage::Format_ARGB32_Premultiplied);
  DrawIntro0(introImage_, intro_, Text(wReleaseDate), Text(wAuthorCredit), version);
  ImageZ->SetPicture(introImage_);
  Timer3.start();
}

bool IntroScreen::Shown() const { return ImageZ->isVisible(); }

// The timer is left running; the next Tick finds the box hidden and stops it.
void IntroScreen::Hide() { ImageZ->hide(); }

void IntroScreen::Tick() {
  if (!ImageZ->isVisible()) {
    Timer3.stop();  // nothing shows the intro any more
    return;
  }
  DrawIntro1(introImage_, intro_, Text(wGameTitle));
  ImageZ->SetPicture(introImage_);
}

}  // namespace vellory
