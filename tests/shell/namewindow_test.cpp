// The name entry window on the offscreen platform: what it shows, and the
// name it hands back however it closes.
#include "shell/namewindow.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/quzlabel.h"
#include "controls/quzsuperbutton.h"
#include "platform/widgets/gifplayer.h"
#include "shell/window_test_util.h"
#include "shell/words.h"

using namespace vellory;
using testing_util::MenuBackground;

namespace {

class FormNameTest : public testing::Test {
 protected:
  void SetUp() override {
    Words() = {};
    form.SetPlayClick([this] { ++clicks; });
  }
  void TearDown() override { Words() = {}; }

  // Shows the window as Execute does, but without its modal loop.
  void Show(const QString& playerName) {
    form.Edit1->setText(playerName);
    form.show();
  }

  TFormName form{MenuBackground()};
  int clicks = 0;
};

TEST_F(FormNameTest, LayoutAndTextsInBothLanguages) {
  for (uint8_t language : {0, 1}) {
    Words().LanguageIndex = language;
    Show("Bob");
    EXPECT_EQ(form.size(), QSize(410, 190));
    EXPECT_EQ(form.windowTitle(),
              language ? QString::fromUtf8("Поздравляем!") : "Congratulations!");
    EXPECT_EQ(form.QuzLabel1->Caption(),
              language ? QString::fromUtf8("Введите Ваше имя:") : "Enter Your name:");
    EXPECT_EQ(form.QuzLabel1->geometry(), QRect(195, 8, 210, 36));
    EXPECT_EQ(form.RxGIFAnimator1->geometry(), QRect(5, 5, 184, 178));
    EXPECT_EQ(form.Edit1->geometry(), QRect(200, 72, 200, 33));
    EXPECT_EQ(form.Button1->geometry(), QRect(195, 140, 210, 45));
    EXPECT_EQ(form.Edit1->text(), "Bob");
    form.close();
  }
  // No close box: the window has no way out but its name.
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(FormNameTest, AnimationLoopsWhileShownAndStopsOnClose) {
  Show("");
  EXPECT_GT(form.RxGIFAnimator1->FrameCount(), 1);
  EXPECT_TRUE(form.RxGIFAnimator1->IsLooping());
  EXPECT_TRUE(form.RxGIFAnimator1->IsRunning());
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  EXPECT_FALSE(form.RxGIFAnimator1->IsRunning());
}

TEST_F(FormNameTest, EditHoldsAtMostTwelveCharacters) {
  Show("");
  QTest::keyClicks(form.Edit1, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(form.Edit1->text(), "ABCDEFGHIJKL");
}

enum class Close { Enter, KeypadEnter, OkButton, Escape };

struct CloseCase {
  const char* name;
  Close how;
  QString typed;
  QString expected;
  int clicks;
};

class FormNameCloseTest : public FormNameTest, public testing::WithParamInterface<CloseCase> {};

// Typing replaces the remembered name (it is selected as the window opens);
// every way of closing hands back what the box holds, and only the button
// plays the click.
TEST_P(FormNameCloseTest, HandsBackTheBoxText) {
  const CloseCase& c = GetParam();
  Show("Bob");
  if (!c.typed.isEmpty()) QTest::keyClicks(form.Edit1, c.typed);
  switch (c.how) {
    case Close::Enter:
      QTest::keyClick(form.Edit1, Qt::Key_Return);
      break;
    case Close::KeypadEnter:
      QTest::keyClick(form.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
      break;
    case Close::OkButton:
      QTest::mouseClick(form.Button1, Qt::LeftButton);
      break;
    case Close::Escape:
      QTest::keyClick(form.Edit1, Qt::Key_Escape);
      break;
  }
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.EnteredName(), c.expected);
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FormNameCloseTest,
    testing::Values(CloseCase{"EnterAfterTyping", Close::Enter, "Alice", "Alice", 0},
                    CloseCase{"KeypadEnter", Close::KeypadEnter, "Alice", "Alice", 0},
                    CloseCase{"EnterKeepsTheRememberedName", Close::Enter, "", "Bob", 0},
                    CloseCase{"OkButtonAfterTyping", Close::OkButton, "Zed", "Zed", 1},
                    CloseCase{"OkButtonUntouched", Close::OkButton, "", "Bob", 1},
                    CloseCase{"EscapeStillTakesTheText", Close::Escape, "Eve", "Eve", 0}),
    [](const testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

// What a paste can put into the box (a line break, a tab) must not reach the
// champions table or the settings file.
TEST_F(FormNameTest, ControlCharactersOfAPasteBecomeBlanks) {
  const std::pair<QString, QString> cases[] = {
      {"Ab\nCd", "Ab Cd"}, {"\tAb\r\n", " Ab  "}, {QString::fromUtf16(u"A\u2028B\u007F"), "A B "}};
  for (const auto& [pasted, expected] : cases) {
    Show("Bob");
    form.Edit1->setText(pasted);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.EnteredName(), expected) << pasted.toStdString();
  }
}

// Enter in the box closes the window and goes no further: neither the box
// nor the window's default button acts on it.
TEST_F(FormNameTest, EnterIsSwallowed) {
  Show("Bob");
  form.Button1->setDefault(true);
  QSignalSpy returnPressed(form.Edit1, &QLineEdit::returnPressed);
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(returnPressed.count(), 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(FormNameTest, ExecuteRunsModallyAndReturnsTheEnteredName) {
  bool found = false;
  QString returned;
  testing_util::WhileModal<TFormName>(
      [](TFormName& shown) {
        EXPECT_EQ(shown.Edit1->text(), "Bob");
        QTest::keyClicks(shown.Edit1, "Mallory");
        QTest::keyClick(shown.Edit1, Qt::Key_Return);
      },
      [&] { returned = form.Execute("Bob"); }, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(returned, "Mallory");
  // A second show starts from the name it is given, not the last one typed.
  testing_util::WhileModal<TFormName>(
      [](TFormName& shown) {
        EXPECT_EQ(shown.Edit1->text(), "");
        QTest::keyClick(shown.Edit1, Qt::Key_Return);
      },
      [&] { returned = form.Execute(""); }, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(returned, "");
}

}  // namespace
