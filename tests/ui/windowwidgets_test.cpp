// The window kit's widgets on the offscreen platform: what every small window
// gets from the modal window (backdrop, the show hook, click-and-close,
// Escape), the skinned buttons, and the click rule of the picture control and
// the link label.
#include "ui/windowwidgets.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "controls/quzsuperbutton.h"

using namespace vellory;

namespace {

// A picture whose every pixel differs from its neighbours, so a misplaced or
// scaled paint shows.
QImage Pattern(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
  return picture;
}

// A window built as the game's are: its button wired in the constructor,
// before the main window hands it the click hook.
class ProbeForm : public TModalForm {
 public:
  explicit ProbeForm(QWidget* parent = nullptr) : TModalForm(parent, QSize(200, 100)) {
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setGeometry(5, 70, 190, 25);
    CloseOnClick(Button1);
  }

  using TModalForm::BackdropUnder;

  QPushButton* Button1;
  int shows = 0;
  QSize showSize;  // the size FormShow gives the window, when set

 protected:
  void FormShow() override {
    ++shows;
    if (showSize.isValid()) setFixedSize(showSize);
  }
};

class ModalFormTest : public testing::Test {
 protected:
  void SetUp() override {
    form.SetPlayClick([this] { ++clicks; });
  }

  ProbeForm form;
  int clicks = 0;
};

TEST_F(ModalFormTest, PaintsItsBackdropUnscaledBehindTheControls) {
  const QImage backdrop = Pattern(QSize(300, 150));  // larger than the window
  form.SetBackdrop(backdrop);
  form.Button1->hide();
  EXPECT_EQ(form.Backdrop(), backdrop);
  const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(200, 100));
  EXPECT_EQ(shown, backdrop.copy(0, 0, 200, 100));
}

TEST_F(ModalFormTest, PictureUnderAControlIsTheBackdropPieceWithTheOverlay) {
  const QImage backdrop = Pattern(QSize(200, 100));
  form.SetBackdrop(backdrop);
  QImage overlay(190, 25, QImage::Format_ARGB32);
  overlay.fill(Qt::transparent);
  overlay.setPixel(2, 3, qRgb(1, 2, 3));
  const QImage picture = form.BackdropUnder(form.Button1, overlay);
  ASSERT_EQ(picture.size(), QSize(190, 25));
  EXPECT_EQ(picture.pixel(2, 3), qRgb(1, 2, 3));
  EXPECT_EQ(picture.pixel(10, 20), backdrop.pixel(15, 90));
}

TEST_F(ModalFormTest, FormShowRunsAtEveryShow) {
  EXPECT_EQ(form.shows, 0);
  for (int show = 1; show <= 3; ++show) {
    form.show();
    EXPECT_EQ(form.shows, show);
    form.close();
  }
}

// The hook runs before the window is centred: the message box widens itself
// there and must still come out centred on its parent.
TEST(ModalForm, SizeSetInFormShowIsTheOneCentredOnTheParent) {
  QWidget owner;
  owner.setGeometry(50, 50, 600, 400);
  owner.show();
  ProbeForm form(&owner);
  form.showSize = QSize(400, 160);
  form.show();
  EXPECT_EQ(form.size(), QSize(400, 160));
  EXPECT_EQ(form.geometry().center(), owner.geometry().center());
}

TEST_F(ModalFormTest, ButtonPlaysTheClickOnceAndCloses) {
  for (int round = 1; round <= 2; ++round) {
    form.show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(clicks, round);
  }
}

TEST_F(ModalFormTest, EscapeClosesWithoutTheClick) {
  form.show();
  QTest::keyClick(form.Button1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(clicks, 0);
}

// The "Ok" of the windows and the main menu's buttons share one look; only
// the caption, its font and the focus outline differ.
TEST(MakeSkinnedButton, GivesTheProgramsLook) {
  QWidget parent;
  const struct {
    const char* name;
    TQuzSuperButton* button;
    QString text;
    QFont font;
    bool outline;
    QRect geometry;
  } cases[] = {
      {"ok", MakeOkButton(&parent, QRect(155, 470, 400, 45)), "Ok",
       CellHeightFont("Arial", 24, true), true, QRect(155, 470, 400, 45)},
      {"menu", MakeSkinnedButton(&parent, QRect(360, 485, 240, 45), MenuButtonFont(), "", true),
       "", MenuButtonFont(), true, QRect(360, 485, 240, 45)},
      {"bare", MakeSkinnedButton(&parent, QRect(5, 5, 100, 45), MenuButtonFont(), "Go", false),
       "Go", MenuButtonFont(), false, QRect(5, 5, 100, 45)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQuzSuperButton& b = *c.button;
    EXPECT_EQ(b.parentWidget(), &parent);
    EXPECT_EQ(b.text(), c.text);
    EXPECT_EQ(b.font(), c.font);
    EXPECT_EQ(b.Kontur(), c.outline);
    EXPECT_EQ(b.geometry(), c.geometry);
    EXPECT_EQ(b.HeightSB(), Q45);
    EXPECT_EQ(b.ColorSB(), QRed);
    EXPECT_EQ(b.FontColor(), QColor(Qt::yellow));
    EXPECT_EQ(b.ColorMouse(), QColor(0, 255, 0));
    EXPECT_TRUE(b.LightFont());
    EXPECT_TRUE(b.LightRect());
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
  }
}

// A link keeps its look whatever font the window it lies on has.
TEST(ClickLabel, ShowAsLinkGivesTheLinkLookOverTheWindowsFont) {
  QWidget window;
  window.setFont(CellHeightFont("Arial", 24, true));
  auto* link = new TClickLabel(QStringLiteral("https://vellory.example"), &window);
  link->ShowAsLink(QColor(0, 0, 255));
  window.show();
  EXPECT_EQ(link->font(), LinkFont());
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->font().pixelSize(), DesignFont().pixelSize());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

// A window that counts the mouse presses and releases reaching it.
class PressCounter : public QWidget {
 public:
  int seen = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++seen; }
  void mouseReleaseEvent(QMouseEvent*) override { ++seen; }
};

// The picture control and the link label share one click rule.
enum class Kind { ImageBox, ClickLabel };

class ClickRuleTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    window.resize(200, 100);
    if (GetParam() == Kind::ImageBox) {
      auto* box = new TImageBox(&window, QRect(10, 10, 50, 40));
      spy = std::make_unique<QSignalSpy>(box, &TImageBox::clicked);
      widget = box;
    } else {
      auto* label = new TClickLabel(QStringLiteral("https://vellory.example"), &window);
      label->setGeometry(10, 10, 50, 40);
      spy = std::make_unique<QSignalSpy>(label, &TClickLabel::clicked);
      widget = label;
    }
    window.show();
  }

  void Press(Qt::MouseButton button, QPoint at = {5, 5}) { QTest::mousePress(widget, button, {}, at); }
  void Release(Qt::MouseButton button, QPoint at = {5, 5}) {
    QTest::mouseRelease(widget, button, {}, at);
  }

  PressCounter window;
  QWidget* widget = nullptr;
  std::unique_ptr<QSignalSpy> spy;
};

TEST_P(ClickRuleTest, LeftPressThenLeftReleaseOverTheWidgetIsOneClick) {
  Press(Qt::LeftButton);
  Release(Qt::LeftButton, {49, 39});
  EXPECT_EQ(spy->count(), 1);
  // The press was spent: a second release alone is no click.
  Release(Qt::LeftButton);
  EXPECT_EQ(spy->count(), 1);
  EXPECT_EQ(window.seen, 0) << "presses and releases reach the window behind";
}

TEST_P(ClickRuleTest, NoClickWithoutALeftPressAndALeftReleaseOverTheWidget) {
  const struct {
    const char* name;
    Qt::MouseButton press;  // NoButton: no press at all
    Qt::MouseButton release;
    QPoint releaseAt;
  } cases[] = {
      {"release alone", Qt::NoButton, Qt::LeftButton, {5, 5}},
      {"right button", Qt::RightButton, Qt::RightButton, {5, 5}},
      {"right press, left release", Qt::RightButton, Qt::LeftButton, {5, 5}},
      {"left press, right release", Qt::LeftButton, Qt::RightButton, {5, 5}},
      {"released off the right edge", Qt::LeftButton, Qt::LeftButton, {50, 5}},
      {"released above", Qt::LeftButton, Qt::LeftButton, {5, -1}},
  };
  for (const auto& c : cases) {
    spy->clear();
    if (c.press != Qt::NoButton) Press(c.press);
    Release(c.release, c.releaseAt);
    EXPECT_EQ(spy->count(), 0) << c.name;
    // Whatever came before, the next true click counts once.
    Press(Qt::LeftButton);
    Release(Qt::LeftButton);
    EXPECT_EQ(spy->count(), 1) << "after " << c.name;
  }
}

TEST(ImageBox, ShowsTheTooltipOfTheAreaUnderThePointer) {
  QWidget window;
  window.resize(200, 100);
  auto* box = new TImageBox(&window, QRect(0, 0, 200, 100));
  box->SetTipAreas({{QRect(10, 10, 50, 20), "Wolverhampton-on-the-Long-Lake"}, {QRect(100, 10, 50, 20), "Marlowe"}});
  window.show();
  auto hover = [box](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover({20, 15}).toStdString(), "Wolverhampton-on-the-Long-Lake");
  EXPECT_EQ(hover({120, 25}).toStdString(), "Marlowe");
  // Between the areas, and after the picture's next drawing sets none.
  EXPECT_EQ(box->TipAt({80, 15}).toStdString(), "");
  box->SetTipAreas({});
  EXPECT_EQ(box->TipAt({20, 15}).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Widgets, ClickRuleTest,
                         testing::Values(Kind::ImageBox, Kind::ClickLabel),
                         [](const testing::TestParamInfo<Kind>& p) {
                           return p.param == Kind::ImageBox ? "ImageBox" : "ClickLabel";
                         });

}  // namespace
