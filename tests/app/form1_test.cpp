// The main window on the offscreen platform: intro, menu, a short game played
// with real mouse events, and the menu's return with the last result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/form1.h"
#include "app/mainstate.h"
#include "controls/quzsuperbutton.h"
#include "platform/clock.h"
#include "platform/random.h"

using namespace vellory;

namespace {

// Nothing ever spawns: the shots land on the bare scene.
class QuietRandom : public platform::Random {
 public:
  int Next(int range) override { return range - 1; }
  double NextFloat() override { return 0.5; }
};

// A real click on whatever control lies at that point of the window.
void ClickAt(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* target = window->childAt(at);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, button, {}, target->mapFrom(window, at));
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main() = MainState{};
    form = std::make_unique<TForm1>(clock, random);
    form->show();
    QApplication::processEvents();  // the first paint
  }
  void TearDown() override { form.reset(); }

  platform::ScriptedClock clock;
  QuietRandom random;
  std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(MainWindowTest, PlaysAShortGameWithTheMouse) {
  ASSERT_TRUE(form->IntroShown());
  ClickAt(form.get(), QPoint(480, 270));  // leaves the intro
  ASSERT_FALSE(form->IntroShown());
  EXPECT_TRUE(Main().MenuShown);
  ASSERT_TRUE(form->NewGameButton()->isVisible());
  EXPECT_EQ(form->NewGameButton()->text(), "New Game");

  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  ASSERT_TRUE(Main().Playing);
  EXPECT_FALSE(Main().MenuShown);
  QWidget* picture = form->GamePictureWidget();
  ASSERT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->geometry(), QRect(0, 0, 960, 540));

  form->ApplicationIdle();
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(form->Game().Ammo, 4);
  EXPECT_EQ(form->Game().Score, 999);
  EXPECT_EQ(form->Game().ShotX, 316);
  form->ApplicationIdle();  // resolves the shot: nothing there
  EXPECT_EQ(form->Game().ShotX, 0);
  EXPECT_EQ(form->Game().Score, 999);

  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));  // rounds left: no reload
  EXPECT_EQ(form->Game().Ammo, 4);
  for (int i = 0; i < 5; ++i) QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(50 + i, 400));
  EXPECT_EQ(form->Game().Ammo, 0);
  EXPECT_EQ(form->Game().Score, 995);
  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(form->Game().Ammo, 5);

  // The clock: the 31st tick ends the game and the menu returns.
  for (int i = 0; i < 30; ++i) form->Timer1Timer();
  EXPECT_TRUE(Main().Playing);
  form->Timer1Timer();
  EXPECT_FALSE(Main().Playing);
  EXPECT_TRUE(Main().MenuShown);
  EXPECT_EQ(Main().LastResult, 995);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(form->NewGameButton()->isVisible());
}

TEST_F(MainWindowTest, FirstFramesCalibrateThePace) {
  ClickAt(form.get(), QPoint(480, 270));
  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  form->ApplicationIdle();  // the scripted clock stands still: a 0 ms frame
  EXPECT_EQ(form->Game().FrameSleep, 40u);
  EXPECT_FALSE(form->Game().Calibrating);
}

TEST_F(MainWindowTest, GoodScoreRaisesTheCartridgesOnce) {
  ClickAt(form.get(), QPoint(480, 270));
  QTest::mouseClick(form->NewGameButton(), Qt::LeftButton);
  int rewards = 0;
  form->OnCartridgeReward = [&] { ++rewards; };
  form->Game().Score = 1500;
  for (int i = 0; i < 31; ++i) form->Timer1Timer();
  EXPECT_EQ(Main().CartridgeKind, 2);
  EXPECT_EQ(rewards, 1);
}
