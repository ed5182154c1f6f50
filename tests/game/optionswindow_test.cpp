// The options and reward windows on the offscreen platform.
#include "game/optionswindow.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/quzsuperbutton.h"
#include "game/cartridgetexts.h"
#include "game/rewardwindow.h"
#include "platform/assets/resources.h"
#include "shell/window_test_util.h"
#include "shell/words.h"

using namespace vellory;
using testing_util::Differences;
using testing_util::InkColumns;
using testing_util::MenuBackground;

namespace {

// Both windows open at this client size. The expected pictures stretch the backdrop to the same
// size, so a control's geometry() can serve directly as the rectangle to cut from it.
const QSize kClient(350, 220);

// Builds the picture a control should hold: the named resource over the part of the stretched
// backdrop that lies under the control. Comparing against it checks the resource and its placement
// together.
QImage OnBackdrop(const QImage& bg, const QRect& at, const std::string& resource) {
  return PictureOnBackdrop(StretchedBackdrop(bg, kClient), at,
                           platform::LoadImageResource(resource));
}

// Keeps one log for the click sound and the language callback, so a test can check their order as
// well as their number.
class FormOptTest : public testing::Test {
 protected:
  void SetUp() override {
    Words() = {};
    form.SetPlayClick([this] { events.push_back("click"); });
    // The index is read when the callback runs, so the log also shows whether the switch came
    // before the call.
    form.onLanguageChanged = [this] {
      events.push_back("relabel " + std::to_string(Words().LanguageIndex));
    };
  }
  // Words() outlives the fixture, so a test that leaves Russian selected would otherwise change
  // the texts the next test sees.
  void TearDown() override { Words() = {}; }

  // Everything the language re-labels on this window.
  struct Labels {
    QString caption, hint;
    QImage flag;
    bool operator==(const Labels&) const = default;
  };
  // Returns copies, so a snapshot taken before a click still holds the old texts and flag
  // afterwards.
  Labels Current() const {
    return {form.windowTitle(), form.Image1->toolTip(), form.Image1->Picture()};
  }

  // Must stay declared above form: members are initialised in order of declaration, and form is
  // built from it.
  QImage bg = MenuBackground();
  TFormOpt form{bg};
  std::vector<std::string> events;
};

TEST_F(FormOptTest, Layout) {
  form.show();
  EXPECT_EQ(form.size(), kClient);
  EXPECT_EQ(form.Image1->geometry(), QRect(50, 10, 160, 156));
  EXPECT_EQ(form.ImBullet->geometry(), QRect(275, 30, 20, 100));
  EXPECT_EQ(form.Button1->geometry(), QRect(50, 170, 250, 45));
  EXPECT_EQ(form.Button1->text(), "Ok");
  EXPECT_EQ(form.Image1->cursor().shape(), Qt::PointingHandCursor);
}

struct KindCase {
  int kind;
  uint8_t language;
  const char* hint;
};

class FormOptKindTest : public FormOptTest, public testing::WithParamInterface<KindCase> {};

TEST_P(FormOptKindTest, ShowsTheCurrentCartridge) {
  const KindCase& c = GetParam();
  // The language is set before the form is told the kind or shown. ApplyLanguage is not called
  // here, so hint and title must follow the language through the next two calls alone.
  Words().LanguageIndex = c.language;
  form.SetCartridgeKind(c.kind);
  form.show();
  EXPECT_EQ(form.ImBullet->toolTip(), QString::fromUtf8(c.hint));
  // The kind number completes the resource name: kind 3 expects GBullet3.
  EXPECT_EQ(form.ImBullet->Picture(),
            OnBackdrop(bg, form.ImBullet->geometry(), "GBullet" + std::to_string(c.kind)));
  EXPECT_EQ(form.windowTitle(), c.language ? QString::fromUtf8("Настройки") : "Options");
}

// Each kind from 1 to 4 appears once, and kind 2 carries the Russian case, so both languages are
// covered without all eight pairs.
INSTANTIATE_TEST_SUITE_P(Kinds, FormOptKindTest,
                         testing::Values(KindCase{1, 0, "Ordinary cartridges"},
                                         KindCase{3, 0, "Penetrating cartridges"},
                                         KindCase{4, 0, "Super cartridges"},
                                         KindCase{2, 1, "Тефлоновые патроны"}));

// The window is not shown here: texts and flag must be in place as soon as ApplyLanguage returns.
TEST_F(FormOptTest, ApplyLanguagePaintsTheFlagOnItsBackdrop) {
  form.ApplyLanguage();
  EXPECT_EQ(form.Image1->Picture(), OnBackdrop(bg, form.Image1->geometry(), "FlagE"));
  EXPECT_EQ(form.Image1->toolTip(), "Language: English");
  EXPECT_EQ(form.windowTitle(), "Options");
}

// Each click plays the click, switches the language and re-labels this
// window and then the main window; two clicks give back every text and
// picture as it was.
TEST_F(FormOptTest, TwoFlagClicksReturnToTheFirstLanguage) {
  form.ApplyLanguage();
  form.show();
  const Labels english = Current();

  QTest::mouseClick(form.Image1, Qt::LeftButton);
  EXPECT_EQ(Words().LanguageIndex, 1);
  const Labels russian = Current();
  EXPECT_EQ(russian.caption, QString::fromUtf8("Настройки"));
  EXPECT_EQ(russian.hint, QString::fromUtf8("Язык: Русский"));
  EXPECT_EQ(russian.flag, OnBackdrop(bg, form.Image1->geometry(), "FlagR"));
  // Without this check, a flag that never changed could still pass the comparison after the second
  // click.
  EXPECT_NE(russian.flag, english.flag);

  QTest::mouseClick(form.Image1, Qt::LeftButton);
  EXPECT_EQ(Words().LanguageIndex, 0);
  EXPECT_TRUE(Current() == english);
  // Comparing the whole list fixes the order, click before relabel, and also fails on an extra or
  // missing call.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "relabel 1", "click", "relabel 0"}));
  EXPECT_TRUE(form.isVisible());
}

// The log spans both closings: Ok adds the single entry, and Escape must add none. The key goes to
// the button, so the window has to close even when a child receives it.
TEST_F(FormOptTest, OkPlaysTheClickAndEscapeClosesSilently) {
  form.show();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  form.show();
  QTest::keyClick(form.Button1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(events, std::vector<std::string>{"click"});
}

class FormBulletTest : public testing::Test {
 protected:
  void SetUp() override {
    Words() = {};
    form.SetPlayClick([this] { ++clicks; });
  }
  void TearDown() override { Words() = {}; }

  QImage bg = MenuBackground();
  TFormBullet form{bg};
  int clicks = 0;
};

TEST_F(FormBulletTest, Layout) {
  form.show();
  EXPECT_EQ(form.size(), kClient);
  EXPECT_EQ(form.ImBullet->geometry(), QRect(165, 8, 20, 100));
  EXPECT_EQ(form.Image1->geometry(), QRect(5, 110, 340, 55));
  EXPECT_EQ(form.Button1->geometry(), QRect(50, 170, 250, 45));
}

// The parameter is a pair of kind and language index; four kinds times two languages give eight
// runs.
class FormBulletKindTest : public FormBulletTest,
                           public testing::WithParamInterface<std::tuple<int, uint8_t>> {};

// The new kind's cartridge and name; the two lines of text lie wholly inside
// their picture.
TEST_P(FormBulletKindTest, AnnouncesTheNewKind) {
  const auto [kind, language] = GetParam();
  Words().LanguageIndex = language;
  form.SetCartridgeKind(kind);
  form.show();
  EXPECT_EQ(form.windowTitle(), Text(wOptions));
  EXPECT_EQ(form.ImBullet->Picture(),
            OnBackdrop(bg, form.ImBullet->geometry(), "GBullet" + std::to_string(kind)));
  EXPECT_EQ(form.ImBullet->toolTip(), Text(CartridgeName(kind)));
  EXPECT_EQ(form.Image1->toolTip(), Text(CartridgeName(kind)));

  // Both pictures get the same pixel format, so a difference between them comes from the drawing
  // and not from how the pixels are stored.
  const QImage lines = form.Image1->Picture().convertToFormat(QImage::Format_RGB32);
  // The same piece of backdrop with no resource on it; whatever differs from it counts as ink.
  const QImage bare = PictureOnBackdrop(StretchedBackdrop(bg, kClient), form.Image1->geometry())
                          .convertToFormat(QImage::Format_RGB32);
  // The bands cover rows 2 to 24 and 25 to 54, down to the last row of the 55-pixel picture.
  for (const QRect& line : {QRect(0, 2, 340, 23), QRect(0, 25, 340, 30)}) {
    // A sum of 340 means equal margins. Ink from 40 to 302 gives 342, which is 2 off and passes; a
    // sum 5 off fails.
    const auto ink = InkColumns(lines, bare, line);
    EXPECT_GT(ink.first, 0) << "line at " << line.top() << " cut off on the left";
    EXPECT_LT(ink.second, 339) << "line at " << line.top() << " cut off on the right";
    // Centred between 0 and 340 (the shadow adds a pixel on the right).
    EXPECT_LE(std::abs(ink.first + ink.second - 340), 4) << line.top();
  }
}

INSTANTIATE_TEST_SUITE_P(KindsAndLanguages, FormBulletKindTest,
                         testing::Combine(testing::Values(1, 2, 3, 4),
                                          testing::Values(uint8_t{0}, uint8_t{1})));

// The first line is the same for every kind; the second names the kind.
TEST_F(FormBulletTest, OnlyTheSecondLineDependsOnTheKind) {
  // Slot 0 stays unused so that the index equals the kind.
  QImage pictures[5];
  for (int kind = 1; kind <= 4; ++kind) {
    // One window serves all four kinds in turn, so a picture left over from the previous kind
    // would show up as a missing difference in the second band.
    form.SetCartridgeKind(kind);
    form.show();
    pictures[kind] = form.Image1->Picture();
    form.close();
  }
  for (int kind = 2; kind <= 4; ++kind) {
    EXPECT_EQ(Differences(pictures[1], pictures[kind], QRect(0, 0, 340, 25)), 0) << kind;
    EXPECT_GT(Differences(pictures[1], pictures[kind], QRect(0, 25, 340, 30)), 0) << kind;
  }
}

TEST_F(FormBulletTest, OkPlaysTheClickAndEscapeClosesSilently) {
  form.show();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(clicks, 1);
  form.show();
  QTest::keyClick(form.Button1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
