// The message box on the offscreen platform: its widths and lines, its link
// and the ways it closes.
#include "ui/noticewindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace vellory;

namespace {

// Both hooks write to the one events list, so a test can check the order between them as well as
// how often each ran.
class FormLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    // Notice() hands out shared state, so it is cleared before the test's own hooks go in.
    Notice() = {};
    Notice().PlayClick = [this] { events.push_back("click"); };
    Notice().OpenLink = [this](const QString& url) {
      events.push_back("open " + url.toStdString());
      return true;
    };
  }
  // The hooks capture this, and left in place they would point at a destroyed fixture.
  void TearDown() override { Notice() = {}; }

  std::vector<std::string> events;
};

struct ShowCase {
  const char* name;
  QString line1, line2, link;
  int clientWidth, buttonWidth;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// beside the fixture's own.
class FormLinkShowTest : public FormLinkTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(FormLinkShowTest, SizesAndShowsExactlyTheNonEmptyLines) {
  const ShowCase& c = GetParam();
  TFormLink box(c.line1, c.line2, c.link);
  box.show();
  EXPECT_EQ(box.width(), c.clientWidth);
  EXPECT_EQ(box.height(), 90);
  // The button keeps 5 pixels free on each side, 400 - 2 * 5 = 390, and below it, 90 - (58 + 27) =
  // 5.
  EXPECT_EQ(box.Button1->geometry(), QRect(5, 58, c.buttonWidth, 27));
  // The rows lie 16 pixels apart, at 5, 21 and 37. An empty line keeps its row, so the lines after
  // it do not move up.
  const struct {
    QLabel* label;
    const QString& text;
    QPoint at;
  } lines[] = {{box.Label1, c.line1, {59, 5}},
               {box.Label2, c.line2, {59, 21}},
               {box.Label3, c.link, {59, 37}}};
  for (const auto& line : lines) {
    EXPECT_EQ(line.label->isVisibleTo(&box), !line.text.isEmpty()) << line.text.toStdString();
    EXPECT_EQ(line.label->text(), line.text);
    EXPECT_EQ(line.label->pos(), line.at);
    // Sized to its text: nothing of it is cut off.
    if (!line.text.isEmpty()) {
      EXPECT_GE(line.label->width(), line.label->fontMetrics().horizontalAdvance(line.text));
    }
  }
  EXPECT_EQ(box.windowTitle(), "Attention");
}

// The box turns wide at 51 characters: 50 give 400, 51 give 620. The long link has 33 + 30 = 63
// and widens the box even with both other lines empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormLinkShowTest,
    testing::Values(ShowCase{"OneLineOf50", QString(50, 'a'), "", "", 400, 390},
                    ShowCase{"OneLineOf51", QString(51, 'a'), "", "", 620, 610},
                    ShowCase{"LongLinkAlone", "", "",
                             "https://club.vellory.example.org/" + QString(30, 'p'), 620, 610},
                    ShowCase{"AllThree", "The news", "A second line", "https://vellory.example.org",
                             400, 390}),
    [](const testing::TestParamInfo<ShowCase>& p) { return p.param.name; });

TEST_F(FormLinkTest, LinkClickPlaysTheClickThenOpensAWebAddress) {
  TFormLink box("News", "", "https://vellory.example.org/news");
  box.show();
  QTest::mouseClick(box.Label3, Qt::LeftButton);
  // Comparing the whole list fixes the order and also rules out a second click or a second
  // opening.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "open https://vellory.example.org/news"}));
}

TEST_F(FormLinkTest, LinkLineThatIsNoWebAddressIsNotOpened) {
  for (const char* text : {"call us on Monday", "file:///etc/passwd", "mailto:a@b.c"}) {
    // One fixture serves all the texts, so the events of the previous text have to go first.
    events.clear();
    TFormLink box("News", "", text);
    box.show();
    QTest::mouseClick(box.Label3, Qt::LeftButton);
    EXPECT_EQ(events, std::vector<std::string>{"click"}) << text;
  }
}

// Server text is shown letter for letter: markup is neither rendered nor
// followed (an <img> of a device file once aborted the program).
TEST_F(FormLinkTest, MarkupIsShownAsPlainText) {
  const QString texts[] = {"<b>bold</b> news", "<font size=7>BIG</font>",
                           "<img src='missing-picture.png' width=900>", "<a href='https://x.example'>here</a>",
                           "&lt;amp&gt; &amp;"};
  for (const QString& text : texts) {
    TFormLink box(text, text, text);
    box.show();
    // The casts give the braced list a single element type, which it needs if the labels are of
    // different classes.
    for (QLabel* label : {static_cast<QLabel*>(box.Label1), static_cast<QLabel*>(box.Label2),
                          static_cast<QLabel*>(box.Label3)}) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << text.toStdString();
      EXPECT_EQ(label->text(), text);
      // Every character of the markup takes its room on the line.
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
  }
}

TEST_F(FormLinkTest, OkPlaysTheClickAndCloses) {
  TFormLink box("Login failed!", "", "");
  box.show();
  QTest::mouseClick(box.Button1, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(events, std::vector<std::string>{"click"});
}

TEST_F(FormLinkTest, EscapeClosesWithoutTheClick) {
  TFormLink box("Login failed!", "", "");
  box.show();
  // The key goes to the button and not to the box, so Escape has to work from a child control too.
  QTest::keyClick(box.Button1, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  EXPECT_TRUE(events.empty());
}

// Show notice returns once the box is closed, and the box is gone by then.
TEST_F(FormLinkTest, ShowNoticeIsModalAndFreesTheBox) {
  QWidget owner;
  owner.resize(960, 540);
  owner.show();
  // A QPointer turns null when its object is destroyed, so the last check can see the deletion
  // without touching freed memory.
  QPointer<TFormLink> seen;
  QString shownText;
  // Queued before the blocking call below, this runs inside the event loop of the modal box, the
  // one place from which the test can still read and close it.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<TFormLink*>(w); box && box->isVisible()) seen = box;
    if (!seen) return;
    // The text is copied now because the box no longer exists once ShowNotice returns.
    shownText = seen->Label1->text();
    QTest::keyClick(seen, Qt::Key_Escape);
  });
  ShowNotice(&owner, "Transfer is successful!");
  ASSERT_FALSE(shownText.isEmpty()) << "no modal message box was shown";
  EXPECT_EQ(shownText, "Transfer is successful!");
  EXPECT_TRUE(seen.isNull());
}

}  // namespace
