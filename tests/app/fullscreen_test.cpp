#include "app/fullscreen.h"

#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QTimer>
#include <QWindow>

#include "app/mainwindow_fixture.h"

namespace vellory {
namespace {

const QSize kPicture(960, 540);

struct FitCase {
  QSize window;  // logical
  double ratio;
  int factor;
  QRect target;  // device pixels
};

// Hand-worked: the largest whole factor from 2 up that fits, centred; else
// 16:9 steps, which beat a factor of 1 wherever the screen is larger.
const FitCase kFits[] = {
    {{960, 540}, 1.0, 1, {0, 0, 960, 540}},
    {{1920, 1080}, 1.0, 2, {0, 0, 1920, 1080}},
    {{2560, 1440}, 1.0, 2, {320, 180, 1920, 1080}},
    {{1920, 1200}, 1.0, 2, {0, 60, 1920, 1080}},
    {{1024, 768}, 1.0, 0, {0, 96, 1024, 576}},
    {{3840, 2160}, 1.0, 4, {0, 0, 3840, 2160}},
    // No whole factor: 1366x768 holds 85 steps of 16x9.
    {{1366, 768}, 1.0, 0, {3, 1, 1360, 765}},
    {{800, 600}, 1.0, 0, {0, 75, 800, 450}},
    // The ratio counts in device pixels: 1920x1080 logical at 2 is 3840x2160.
    {{1920, 1080}, 2.0, 4, {0, 0, 3840, 2160}},
    {{1280, 720}, 1.5, 2, {0, 0, 1920, 1080}},
    {{1366, 768}, 1.25, 0, {6, 3, 1696, 954}},
    {{683, 384}, 2.0, 0, {3, 1, 1360, 765}},
    // Smaller than the picture: shrunk, still exact.
    {{100, 50}, 1.0, 0, {10, 2, 80, 45}},
};

TEST(PictureFit, ScalesByTheLargestWholeFactorElseTheExactAspect) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(QString("%1x%2 at %3").arg(c.window.width()).arg(c.window.height()).arg(c.ratio).toStdString());
    const PictureFit fit = FitPicture(kPicture, c.window, c.ratio);
    EXPECT_EQ(fit.factor, c.factor);
    EXPECT_EQ(fit.target, c.target);
    // Exactly the picture's aspect, whatever the factor.
    EXPECT_EQ(fit.target.width() * kPicture.height(), fit.target.height() * kPicture.width());
  }
}

TEST(PictureFit, EveryDevicePixelMapsBackToThePictureColumnItShows) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(QString("%1x%2 at %3").arg(c.window.width()).arg(c.window.height()).arg(c.ratio).toStdString());
    const PictureFit fit = FitPicture(kPicture, c.window, c.ratio);
    // Along the middle row and column, device pixel by device pixel, through
    // the window's own (logical, often fractional) coordinates.
    std::vector<int> columns(kPicture.width()), rows(kPicture.height());
    const int midY = fit.target.center().y(), midX = fit.target.center().x();
    for (int d = fit.target.left() - 3; d <= fit.target.right() + 3; ++d) {
      const auto pixel = PicturePixelAt(fit, QPointF(d / c.ratio, midY / c.ratio));
      const bool inside = d >= fit.target.left() && d <= fit.target.right();
      ASSERT_EQ(pixel.has_value(), inside) << "device x " << d;
      if (!inside) continue;
      ASSERT_GE(pixel->x(), 0);
      ASSERT_LT(pixel->x(), kPicture.width());
      ++columns[pixel->x()];
    }
    for (int d = fit.target.top() - 3; d <= fit.target.bottom() + 3; ++d) {
      const auto pixel = PicturePixelAt(fit, QPointF(midX / c.ratio, d / c.ratio));
      ASSERT_EQ(pixel.has_value(), d >= fit.target.top() && d <= fit.target.bottom()) << "device y " << d;
      if (pixel) ++rows[pixel->y()];
    }
    // Each picture pixel gets a run of device pixels: exactly `factor` of
    // them when the factor is whole, the scale rounded down or up when not.
    const double scale = static_cast<double>(fit.target.width()) / kPicture.width();
    for (const std::vector<int>* runs : {&columns, &rows})
      for (int n : *runs) {
        if (c.factor) EXPECT_EQ(n, c.factor);
        else EXPECT_TRUE(n >= std::floor(scale) && n <= std::ceil(scale)) << n << " at scale " << scale;
      }
  }
}

TEST(PictureFit, APointInsideADevicePixelBelongsToThatPixel) {
  const PictureFit fit = FitPicture(kPicture, {1920, 1080}, 1.0);
  // Device pixel 3 at factor 2 shows picture pixel 1 over its whole width.
  EXPECT_EQ(PicturePixelAt(fit, {3.0, 3.0}), QPoint(1, 1));
  EXPECT_EQ(PicturePixelAt(fit, {3.99, 3.5}), QPoint(1, 1));
  EXPECT_EQ(PicturePixelAt(fit, {1919.9, 1079.9}), QPoint(959, 539));
  EXPECT_EQ(PicturePixelAt(fit, {1920.0, 0}), std::nullopt);
  EXPECT_EQ(PicturePixelAt(fit, {-0.01, 0}), std::nullopt);
  // A logical coordinate that comes back through a ratio of 1.5 a hair under
  // its device pixel still lands in it.
  const PictureFit hidpi = FitPicture(kPicture, {1280, 720}, 1.5);
  EXPECT_EQ(PicturePixelAt(hidpi, {701.0 / 1.5, 1.0 / 1.5}), QPoint(350, 0));
  EXPECT_EQ(PicturePixelAt(FitPicture(kPicture, {0, 0}, 1.0), {0, 0}), std::nullopt);
}

TEST(PictureFit, TheCursorGrowsWithThePictureAndKeepsItsPoint) {
  QPixmap arrow(32, 32);
  arrow.fill(Qt::white);
  const QCursor cursor(arrow, 4, 6);
  const QCursor doubled = ScaledCursor(cursor, FitPicture(kPicture, {1920, 1080}, 1.0));
  EXPECT_EQ(doubled.pixmap().size(), QSize(64, 64));
  EXPECT_EQ(doubled.hotSpot(), QPoint(8, 12));
  // At a ratio of 2 the device size quadruples; the hot spot is logical.
  const QCursor hidpi = ScaledCursor(cursor, FitPicture(kPicture, {1920, 1080}, 2.0));
  EXPECT_EQ(hidpi.pixmap().size(), QSize(128, 128));
  EXPECT_EQ(hidpi.hotSpot(), QPoint(8, 12));
  const QCursor same = ScaledCursor(cursor, FitPicture(kPicture, {960, 540}, 1.0));
  EXPECT_EQ(same.pixmap().size(), QSize(32, 32));
}

using FullscreenTest = testing::MainWindowTest;

// The view at a given size of its own (the test platform's screen is small).
void Resize(FullscreenView* view, QSize size) {
  view->setWindowState(Qt::WindowNoState);
  view->resize(size);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST_F(FullscreenTest, AShotLandsOnThePicturePixelUnderThePointerAtEveryScale) {
  Open();
  StartGame();
  form->SetFullScreen(true);
  FullscreenView* view = form->FullscreenWindow();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(form->FullScreen());
  EXPECT_NE(form->graphicsProxyWidget(), nullptr);  // drawn in the view now
  const double ratio = view->devicePixelRatioF();
  for (const QSize device : {QSize(1920, 1080), QSize(1366, 768), QSize(2000, 1200), QSize(1024, 600)}) {
    Resize(view, (QSizeF(device) / ratio).toSize());
    const PictureFit& fit = view->Fit();
    SCOPED_TRACE(QString("%1x%2 factor %3").arg(device.width()).arg(device.height()).arg(fit.factor).toStdString());
    ASSERT_FALSE(fit.target.isEmpty());
    // Points across the picture, with odd device pixels: there the view's
    // own rounding would give the next pixel over.
    for (const QPoint logical : {QPoint(fit.target.left() / ratio + 1, fit.target.top() / ratio + 1),
                                 QPoint(view->width() / 2 + 1, view->height() / 2 + 1),
                                 QPoint(fit.target.right() / ratio - 1, fit.target.bottom() / ratio - 1),
                                 QPoint(fit.target.left() / ratio + 37, fit.target.top() / ratio + 21)}) {
      const std::optional<QPoint> expected = PicturePixelAt(fit, logical);
      ASSERT_TRUE(expected);
      form->Game().Ammo = 5;
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, logical);
      EXPECT_EQ(form->Game().ShotX, expected->x() + 16) << logical.x() << "," << logical.y();
      EXPECT_EQ(form->Game().ShotY, expected->y() + 16) << logical.x() << "," << logical.y();
    }
  }
  // F11 gives the window back with the game going on, clicks one to one.
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_FALSE(form->FullScreen());
  EXPECT_EQ(form->graphicsProxyWidget(), nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->size(), kPicture);
  EXPECT_TRUE(Main().Playing);
  form->Game().Ammo = 5;
  QTest::mouseClick(form->GamePictureWidget(), Qt::LeftButton, {}, QPoint(101, 57));
  EXPECT_EQ(form->Game().ShotX, 117);
  EXPECT_EQ(form->Game().ShotY, 73);
}

TEST_F(FullscreenTest, TheKeysSwitchBothWaysAndTheWindowsStayWindows) {
  Open();
  QTest::keyClick(form.get(), Qt::Key_F11);
  ASSERT_TRUE(form->FullScreen());
  FullscreenView* view = form->FullscreenWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
  EXPECT_FALSE(form->FullScreen());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Enter, Qt::AltModifier);
  ASSERT_TRUE(form->FullScreen());
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  // M still reaches the window inside the view.
  QTest::keyClick(view, Qt::Key_M);
  EXPECT_TRUE(form->Muted());

  // A dialog of the main window is a window of its own, over the picture's
  // middle, not drawn into the scaled picture (where it would not wait).
  Resize(view, QSize(1600, 900));
  QDialog dialog(form.get());
  dialog.resize(300, 200);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.graphicsProxyWidget(), nullptr);
  EXPECT_TRUE(dialog.isWindow());
  EXPECT_EQ(dialog.frameGeometry().center(), view->geometry().center());
  dialog.hide();

  // Closing the full-screen window closes the game's window.
  view->close();
  EXPECT_FALSE(form->FullScreen());
  EXPECT_FALSE(form->isVisible());
}

// The program ends when its window closes from the frame: the event loop
// returns, as it does without full screen, after full screen and back, and
// from full screen itself.
TEST_F(FullscreenTest, TheProgramEndsWithItsWindowAfterFullScreen) {
  const struct {
    const char* name;
    bool enter, leave;
  } cases[] = {{"never full screen", false, false}, {"full screen and back", true, true}, {"full screen", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    if (c.enter) form->SetFullScreen(true);
    if (c.leave) form->SetFullScreen(false);
    QWidget* frame = form->FullScreen() ? static_cast<QWidget*>(form->FullscreenWindow()) : form.get();
    QTimer::singleShot(0, [frame] { frame->windowHandle()->close(); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    stuck.stop();
    EXPECT_FALSE(form->isVisible());
    form.reset();
  }
}

TEST_F(FullscreenTest, TheWindowMayGoWhileFullScreen) {
  // The program ending full screen: the view hands the window back before
  // either goes, so neither is deleted twice.
  Open();
  StartGame();
  form->SetFullScreen(true);
  ASSERT_NE(form->graphicsProxyWidget(), nullptr);
  form.reset();
  SUCCEED();
}

}  // namespace
}  // namespace vellory
