#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "gif_maker.h"
#include "platform/widgets/gifplayer.h"

using namespace vellory::platform;

namespace {

// Three frames of 50, 250 and 100 ms: unequal, so a mix-up of delays shows.
const std::vector<GifFrame> kFrames = {{Qt::red, 5}, {Qt::green, 25}, {Qt::blue, 10}};
constexpr int kDelaysMs[] = {50, 250, 100};

struct Event {
  int frame;  // -1: finished
  qint64 atMs;
};

// Records every signal of a player with the time it came.
class GifPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player_.resize(16, 16);
    clock_.start();
    QObject::connect(&player_, &GifPlayer::frameChanged, [this](int n) {
      events_.push_back({n, clock_.elapsed()});
      shownColours_.push_back(ShownColour());
    });
    QObject::connect(&player_, &GifPlayer::finished, [this] { events_.push_back({-1, clock_.elapsed()}); });
  }

  QColor ShownColour() { return player_.grab().toImage().pixelColor(8, 8); }

  bool WaitForFinished() {
    QSignalSpy spy(&player_, &GifPlayer::finished);
    return spy.wait(10000);
  }
  std::vector<int> Frames() const {
    std::vector<int> frames;
    for (const Event& e : events_) frames.push_back(e.frame);
    return frames;
  }

  GifPlayer player_;
  QElapsedTimer clock_;
  std::vector<Event> events_;
  std::vector<QColor> shownColours_;
};

}  // namespace

TEST_F(GifPlayerTest, LoadShowsTheFirstFrameStopped) {
  ASSERT_TRUE(player_.LoadFromBytes(MakeGif(kFrames, 16, 16)));
  EXPECT_EQ(player_.FrameCount(), 3);
  EXPECT_EQ(player_.CurrentFrame(), 0);
  EXPECT_FALSE(player_.IsRunning());
  EXPECT_EQ(ShownColour(), QColor(Qt::red));
  QTest::qWait(150);
  EXPECT_TRUE(events_.empty());
}

TEST_F(GifPlayerTest, PlaysEveryFrameOnceWithItsOwnDelays) {
  // Whatever the file asks for: no loop block, endless looping, three repeats.
  for (int loops : {-1, 0, 3}) {
    SCOPED_TRACE(loops);
    events_.clear();
    shownColours_.clear();
    ASSERT_TRUE(player_.LoadFromBytes(MakeGif(kFrames, 16, 16, loops)));
    player_.Start();
    EXPECT_TRUE(player_.IsRunning());
    ASSERT_TRUE(WaitForFinished());
    QTest::qWait(400);  // longer than any frame: a loop would show by now

    ASSERT_EQ(Frames(), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(shownColours_, (std::vector<QColor>{Qt::red, Qt::green, Qt::blue}));
    // Each frame stays up for its own delay (timers may fire a little early,
    // never much; a busy machine only makes them later).
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(events_[i + 1].atMs - events_[i].atMs, kDelaysMs[i] * 8 / 10) << "frame " << i;
    EXPECT_FALSE(player_.IsRunning());
    EXPECT_EQ(player_.CurrentFrame(), 2);
    EXPECT_EQ(ShownColour(), QColor(Qt::blue));  // the last frame stays
  }
}

TEST_F(GifPlayerTest, StartAgainPlaysFromFrameZero) {
  ASSERT_TRUE(player_.LoadFromBytes(MakeGif(kFrames, 16, 16, 0)));
  player_.Start();
  ASSERT_TRUE(WaitForFinished());
  player_.Start();
  EXPECT_EQ(ShownColour(), QColor(Qt::red));
  ASSERT_TRUE(WaitForFinished());
  EXPECT_EQ(Frames(), (std::vector<int>{0, 1, 2, -1, 0, 1, 2, -1}));

  // Restarted while running: back to frame 0, and only the new run finishes.
  events_.clear();
  player_.Start();
  QSignalSpy frames(&player_, &GifPlayer::frameChanged);
  ASSERT_TRUE(frames.wait(5000));  // frame 1
  player_.Start();
  ASSERT_TRUE(WaitForFinished());
  QTest::qWait(400);
  EXPECT_EQ(Frames(), (std::vector<int>{0, 1, 0, 1, 2, -1}));
}

TEST_F(GifPlayerTest, StopHoldsTheCurrentFrame) {
  ASSERT_TRUE(player_.LoadFromBytes(MakeGif(kFrames, 16, 16)));
  player_.Start();
  QSignalSpy frames(&player_, &GifPlayer::frameChanged);
  ASSERT_TRUE(frames.wait(5000));  // frame 1, which lasts 250 ms
  player_.Stop();
  EXPECT_FALSE(player_.IsRunning());
  QTest::qWait(500);
  EXPECT_EQ(Frames(), (std::vector<int>{0, 1}));
  EXPECT_EQ(player_.CurrentFrame(), 1);
  EXPECT_EQ(ShownColour(), QColor(Qt::green));
  player_.Stop();  // twice is harmless
}

TEST_F(GifPlayerTest, LoopingGoesOnUntilStopped) {
  const std::vector<GifFrame> quick = {{Qt::red, 3}, {Qt::green, 3}, {Qt::blue, 3}};
  // Whatever the file asks for: no loop block, endless looping, two repeats.
  for (int loops : {-1, 0, 2}) {
    SCOPED_TRACE(loops);
    events_.clear();
    ASSERT_TRUE(player_.LoadFromBytes(MakeGif(quick, 16, 16, loops)));
    player_.SetLooping(true);
    player_.Start();
    for (int waited = 0; events_.size() < 11 && waited < 10000; waited += 10) QTest::qWait(10);
    player_.Stop();
    QTest::qWait(200);
    ASSERT_GE(events_.size(), 11u);
    for (size_t i = 0; i < events_.size(); ++i) EXPECT_EQ(events_[i].frame, static_cast<int>(i % 3)) << i;
    EXPECT_FALSE(player_.IsRunning());
  }

  // Looping turned off while running: the current pass is the last.
  events_.clear();
  player_.Start();
  player_.SetLooping(false);
  ASSERT_TRUE(WaitForFinished());
  EXPECT_EQ(Frames(), (std::vector<int>{0, 1, 2, -1}));
}

TEST_F(GifPlayerTest, SingleFramePictureShowsAndFinishes) {
  ASSERT_TRUE(player_.LoadFromBytes(MakeGif({{Qt::yellow, 5}}, 16, 16, 0)));
  player_.Start();
  ASSERT_TRUE(WaitForFinished());
  QTest::qWait(200);
  EXPECT_EQ(Frames(), (std::vector<int>{0, -1}));
  EXPECT_EQ(ShownColour(), QColor(Qt::yellow));
}

TEST_F(GifPlayerTest, BadDataLoadsNothingAndStartIsHarmless) {
  ASSERT_TRUE(player_.LoadFromBytes(MakeGif(kFrames, 16, 16)));
  QByteArray truncated = MakeGif(kFrames, 16, 16).left(10);
  for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a but not really"), truncated}) {
    EXPECT_FALSE(player_.LoadFromBytes(bytes));
    EXPECT_EQ(player_.FrameCount(), 0);
    EXPECT_EQ(player_.CurrentFrame(), -1);
    player_.Start();
    EXPECT_FALSE(player_.IsRunning());
    player_.Stop();
  }
  EXPECT_FALSE(player_.LoadResource("NoSuchPicture"));
  QTest::qWait(100);
  EXPECT_TRUE(events_.empty());
}
