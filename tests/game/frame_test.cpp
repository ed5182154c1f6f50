// The frame order, the fourteen target kinds, the duck, pacing, shots, hits
// and hit effects, on a recording surface and a scripted random source.
#include <gtest/gtest.h>

#include <deque>

#include "fake_surface.h"
#include "game/frame.h"
#include "game/rules.h"
#include "platform/core/random.h"

using namespace vellory;
using vellory::testing::FakeSurface;

namespace {

// Draws queued values in order; a draw with nothing queued (or a queued
// kQuiet) gives range - 1, which never spawns anything and never triggers a
// one-in-N event.
class PlanRandom : public platform::Random {
 public:
  static constexpr int kQuiet = -1;
  std::deque<int> plan;
  std::vector<int> ranges;
  void Queue(std::initializer_list<int> values) { plan.insert(plan.end(), values); }
  void Quiet(int n) { plan.insert(plan.end(), n, kQuiet); }
  int Next(int range) override {
    ranges.push_back(range);
    int v = kQuiet;
    if (!plan.empty()) { v = plan.front(); plan.pop_front(); }
    if (v == kQuiet) return range - 1;
    EXPECT_LT(v, range) << "scripted value outside the asked range";
    return v;
  }
  double NextFloat() override { return 0.5; }
  void Reseed() override {}
};

struct Sounds {
  std::vector<std::string> played;
  PlaySoundFn fn() { return [this](const char* n) { played.push_back(n); }; }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetForNewGame(g); }
  // Runs one turn of a kind, spawning it first when `spawn` (with the start draws given).
  void Turn(int kind, std::initializer_list<int> draws = {}) {
    random.Queue(draws);
    TargetTurn(g, kind, surface, random);
  }
  void Frame(int cartridgeKind = 1) { RunFrame(g, surface, random, sounds.fn(), cartridgeKind); }

  GameState g;
  FakeSurface surface;
  PlanRandom random;
  Sounds sounds;
};

}  // namespace

TEST_F(FrameTest, DrawsLayersTargetsAndEffectsInOrder) {
  // Spawn kinds 1 and 14 (y 10; duck at x 50 + 100).
  random.Queue({0, 10});
  random.Quiet(12);
  random.Queue({0, 100});
  Frame();
  const std::vector<std::string> expected = {
      "bg", "t1:1@450,15", "forest", "layer1", "t14:4@150,540", "fg", "ammo5", "show", "score1000/31"};
  EXPECT_EQ(surface.log, expected);
  // Spawn tests of all fourteen kinds, each with its chance, start draws in between.
  const std::vector<int> ranges = {50, 50, 50, 50, 100, 300, 50, 50, 150, 120, 50, 50, 150, 150, 200, 800};
  EXPECT_EQ(random.ranges, ranges);
}

TEST_F(FrameTest, EveryKindSpawnsMovesAndLeaves) {
  struct Case {
    int kind;
    std::vector<int> startDraws;  // after the spawn test's 0
    int x, y;                     // start position
    int frames;                   // game frames on screen (turns in which it is drawn)
    int lastFrame;                // animation frame drawn in its last turn
    int lastX, lastY;             // position drawn in its last turn
  };
  const Case cases[] = {
      {1, {10}, 450, 15, 255, 21, 958, 15},     // x + 2 until 960
      {2, {0}, 960, 5, 256, 22, 450, 5},        // x - 2 until below 450
      {3, {100}, 740, 200, 277, 3, 740, -76},   // every third frame, frames 1..5
      {4, {}, 740, 295, 56, 2, 465, 295},
      {5, {50, 10}, 650, 350, 19, 7, 650, 350}, // plays 1..7 once
      {6, {20, 30}, 520, 380, 40, 14, 520, 380},
      {7, {269, 119}, 769, 469, 40, 14, 769, 469},
      {8, {69}, 960, 499, 270, 6, -116, 499},
      {9, {0}, 400, 387, 31, 11, 400, 387},
      {10, {0}, -200, 20, 116, 12, 950, 20},
      {11, {199}, 960, 219, 115, 11, -180, 219},
      {12, {}, -128, 385, 463, 3, 488, 539},
      {13, {}, 960, 300, 238, 8, 723, 537},
  };
  for (const Case& c : cases) {
    ResetForNewGame(g);
    surface.log.clear();
    random.plan.clear();
    random.Queue({0});
    for (int v : c.startDraws) random.Queue({v});
    int turns = 0;
    do {
      TargetTurn(g, c.kind, surface, random);
      ++turns;
      ASSERT_LT(turns, 600) << "kind " << c.kind << " never leaves";
    } while (g.Slots[c.kind].active);
    const auto draws = surface.TargetDraws(c.kind);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front(), "t" + std::to_string(c.kind) + ":1@" + std::to_string(c.x) + "," + std::to_string(c.y))
        << "kind " << c.kind;
    EXPECT_EQ(static_cast<int>(draws.size()), c.frames) << "kind " << c.kind;
    EXPECT_EQ(draws.back(), "t" + std::to_string(c.kind) + ":" + std::to_string(c.lastFrame) + "@" +
                                std::to_string(c.lastX) + "," + std::to_string(c.lastY))
        << "kind " << c.kind;
  }
}

TEST_F(FrameTest, BalloonMovesEveryThirdFrameAndCyclesFiveFrames) {
  Turn(3, {0, 0});
  EXPECT_EQ(g.Slots[3].y, 197);  // moved in its first frame
  Turn(3);
  Turn(3);
  EXPECT_EQ(g.Slots[3].y, 197);
  Turn(3);
  EXPECT_EQ(g.Slots[3].y, 194);
  for (int i = 0; i < 60; ++i) Turn(3);
  for (const auto& d : surface.TargetDraws(3)) EXPECT_LE(d[3] - '0', 5) << d;
}

TEST_F(FrameTest, JumpersShowEachPictureThreeFramesInOrder) {
  // The first picture shows once (a new target updates in its first frame),
  // every later one three frames, and the jumper leaves after the last.
  Turn(6, {0, 0});
  for (int i = 0; i < 50 && g.Slots[6].active; ++i) Turn(6);
  std::vector<int> frames;
  for (const auto& d : surface.TargetDraws(6)) frames.push_back(std::stoi(d.substr(3)));
  ASSERT_EQ(frames.size(), 40u);
  EXPECT_EQ(frames[0], 1);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], int((i - 1) / 3) + 2) << i;
  EXPECT_FALSE(g.Slots[6].active);
}

TEST_F(FrameTest, AKindIsOnScreenAtMostOnce) {
  Turn(1, {0, 10});
  Turn(1);
  const TargetSlot before = g.Slots[1];
  Turn(1, {0, 40});  // a second spawn draw while active changes nothing
  EXPECT_EQ(g.Slots[1].y, before.y);
  EXPECT_EQ(g.Slots[1].x, before.x + 2);
}

TEST_F(FrameTest, CanoeAndMotorBoatComeOncePerGame) {
  for (int kind : {12, 13}) {
    Turn(kind, {0});
    g.Slots[kind].active = false;  // killed or gone early
    surface.log.clear();
    Turn(kind, {0});
    EXPECT_FALSE(g.Slots[kind].active) << kind;
    EXPECT_TRUE(surface.TargetDraws(kind).empty()) << kind;
    ResetForNewGame(g);
    Turn(kind, {0});
    EXPECT_TRUE(g.Slots[kind].active) << "a new game clears the mark of " << kind;
  }
}

TEST_F(FrameTest, DuckRisesLingersAndSinks) {
  // The next turn in which the duck updates, with the draws of that update
  // (after the turn's spawn test, which finds the slot taken).
  auto updateTurn = [&](std::initializer_list<int> draws) {
    for (int guard = 0; g.Slots[14].tick != 1; ++guard) {
      ASSERT_LT(guard, 4);
      Turn(14);
    }
    random.Quiet(1);
    Turn(14, draws);
  };
  Turn(14, {0, 0});
  EXPECT_EQ(g.Slots[14].x, 50);
  EXPECT_EQ(g.Slots[14].y, 538);
  // Rises 2 pixels a frame, showing frame 4, up to 428.
  for (int guard = 0; g.Slots[14].y >= 430; ++guard) {
    ASSERT_LT(guard, 100);
    EXPECT_EQ(g.Slots[14].frame, 4);
    Turn(14);
  }
  EXPECT_EQ(g.Slots[14].y, 428);
  EXPECT_TRUE(g.DuckRising);
  // Above the water line it updates every third frame and lingers on frame 4
  // until R(30) draws 0.
  updateTurn({1, 5});
  EXPECT_EQ(g.Slots[14].frame, 4);
  Turn(14);
  Turn(14);
  EXPECT_EQ(g.Slots[14].tick, 1);
  updateTurn({0, 7});
  EXPECT_EQ(g.Slots[14].frame, 5);
  // Frames run to 14 and wrap to 1: frame 15 never shows.
  for (int i = 0; i < 10; ++i) updateTurn({});
  EXPECT_EQ(g.Slots[14].frame, 1);
  for (const auto& d : surface.TargetDraws(14)) EXPECT_EQ(d.rfind("t14:15@", 0), std::string::npos) << d;
  EXPECT_EQ(g.Slots[14].y, 428);
  // Sinking starts at 428 and reaches 430 in the same update, then 2 pixels
  // every frame, keeping its last frame, down to 540.
  updateTurn({0});
  EXPECT_FALSE(g.DuckRising);
  EXPECT_EQ(g.Slots[14].y, 430);
  EXPECT_EQ(g.Slots[14].frame, 2);
  Turn(14);
  EXPECT_EQ(g.Slots[14].y, 432);
  Turn(14);
  EXPECT_EQ(g.Slots[14].y, 434);
  surface.log.clear();
  for (int guard = 0; g.Slots[14].active; ++guard) {
    ASSERT_LT(guard, 100);
    Turn(14);
  }
  EXPECT_EQ(g.Slots[14].y, 540);
  for (const auto& d : surface.TargetDraws(14)) EXPECT_EQ(d.rfind("t14:2@50,", 0), 0u) << d;
}

TEST_F(FrameTest, AnimatedLayerRunsOneToTwentyFive) {
  for (int i = 0; i < 26; ++i) Frame();
  std::vector<int> layers;
  for (const auto& e : surface.log)
    if (e.rfind("layer", 0) == 0) layers.push_back(std::stoi(e.substr(5)));
  ASSERT_EQ(layers.size(), 26u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(layers[i], i + 1);
  EXPECT_EQ(layers[25], 1);
}

TEST(Pacing, FirstFastFrameFixesTheSleep) {
  struct Case { std::vector<int> frames; uint32_t sleep; bool calibrating; };
  const Case cases[] = {
      {{12, 30, 5}, 28, false},
      {{45, 41, 40}, 0, true},
      {{45, 39, 10}, 1, false},
      {{0}, 40, false},
  };
  for (const Case& c : cases) {
    GameState g;
    ResetForNewGame(g);
    for (int ms : c.frames) Calibrate(g, ms);
    EXPECT_EQ(g.FrameSleep, c.sleep);
    EXPECT_EQ(g.Calibrating, c.calibrating);
  }
}

TEST(MouseDown, MagazineShotsAndReload) {
  GameState g;
  ResetForNewGame(g);
  std::vector<std::string> played;
  auto play = [&](const char* n) { played.push_back(n); };
  MouseDown(g, MouseButton::Right, 5, 5, play);  // rounds left: no reload
  EXPECT_TRUE(played.empty());
  MouseDown(g, MouseButton::Left, 100, 200, play);
  EXPECT_EQ(g.ShotX, 116);
  EXPECT_EQ(g.ShotY, 216);
  MouseDown(g, MouseButton::Left, 300, 10, play);  // replaces the point, costs too
  EXPECT_EQ(g.ShotX, 316);
  EXPECT_EQ(g.ShotY, 26);
  EXPECT_EQ(g.Ammo, 3);
  EXPECT_EQ(g.Score, 998);
  for (int i = 0; i < 3; ++i) MouseDown(g, MouseButton::Left, 1, 1, play);
  EXPECT_EQ(g.Ammo, 0);
  MouseDown(g, MouseButton::Left, 1, 1, play);  // empty magazine: nothing
  MouseDown(g, MouseButton::Other, 1, 1, play);
  EXPECT_EQ(g.Score, 995);
  EXPECT_EQ(played.size(), 5u);
  MouseDown(g, MouseButton::Right, 1, 1, play);
  EXPECT_EQ(g.Ammo, 5);
  EXPECT_EQ(played.back(), "MShut2");
  EXPECT_EQ(played.front(), "MShut1");
}

// ---- Hits.

class HitTest : public FrameTest {
 protected:
  // Puts a kind on screen at its start without random draws of its own.
  void Place(int kind, int x, int y) {
    g.Slots[kind] = TargetSlot{true, 1, x, y, 1, 0};
  }
  void ShootAndFrame(int cartridgeKind = 1) {
    g.ShotX = 500;
    g.ShotY = 300;
    Frame(cartridgeKind);
  }
};

TEST_F(HitTest, SmallGullNeedsTwoTouchesWithOrdinaryCartridges) {
  Place(1, 480, 280);
  surface.coveringKinds = {1};
  ShootAndFrame();
  EXPECT_EQ(g.Slots[1].hits, 1);
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_EQ(g.Score, 1000);
  ShootAndFrame();
  EXPECT_EQ(sounds.played, std::vector<std::string>{"MKill1"});
  EXPECT_EQ(g.Score, 1040);
  EXPECT_TRUE(g.Effects[1].active);
  EXPECT_EQ(g.Effects[1].x, 468);
  EXPECT_EQ(g.Effects[1].y, 268);
  EXPECT_EQ(g.Effects[1].kind, 1);
  EXPECT_EQ(g.ShotX, 0);
}

TEST_F(HitTest, SuperCartridgesKillAtEveryTouch) {
  for (int kind = 1; kind <= kTargetKinds; ++kind) {
    ResetForNewGame(g);
    sounds.played.clear();
    Place(kind, 480, 280);
    surface.coveringKinds = {kind};
    ShootAndFrame(4);
    EXPECT_EQ(g.Score, 1000 + kPoints[kind]) << kind;
    ASSERT_EQ(sounds.played.size(), 1u) << kind;
    EXPECT_EQ(sounds.played[0], KillSound(kind)) << kind;
  }
}

TEST_F(HitTest, OneShotTouchesOverlappingTargetsAndKillsAtMostOne) {
  Place(3, 480, 280);  // balloon needs 6
  Place(4, 480, 280);  // deer needs 1
  Place(6, 480, 280);  // a fish behind would need 1 too: the deer, first in kind order, takes the kill
  surface.coveringKinds = {3, 4, 6};
  ShootAndFrame();
  EXPECT_EQ(g.Slots[3].hits, 1);
  EXPECT_EQ(g.Slots[4].hits, 1);
  EXPECT_EQ(g.Slots[6].hits, 0);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"MKill5"});
  EXPECT_EQ(g.Score, 1060);
}

TEST_F(HitTest, ForestOverlayBracketsOnlyTheFarTargets) {
  Place(1, 480, 280);
  Place(4, 480, 280);
  surface.coveringKinds = {1};
  surface.forestCovers = true;  // the forest changes the colour after the gull
  ShootAndFrame(4);
  EXPECT_EQ(g.Slots[4].hits, 0);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"MKill1"});
}

TEST_F(HitTest, TransparentOrSameColouredPartsAndOutsideShotsTouchNothing) {
  Place(4, 480, 280);
  surface.coveringKinds = {};  // drawing the deer leaves the colour under the point unchanged
  ShootAndFrame();
  EXPECT_EQ(g.Slots[4].hits, 0);
  surface.coveringKinds = {4};
  g.ShotX = 970;  // right 16 pixels of the window: outside the scene
  g.ShotY = 100;
  Frame();
  EXPECT_EQ(g.Slots[4].hits, 0);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(HitTest, RunningEffectShieldsItsKind) {
  Place(4, 480, 280);
  surface.coveringKinds = {4};
  ShootAndFrame();
  ASSERT_TRUE(EffectActive(g, 4));
  Frame();  // the killed deer is switched off in the effect's first step
  Place(4, 480, 280);  // a new deer while the explosion plays
  ShootAndFrame();
  EXPECT_EQ(g.Slots[4].hits, 0);
  EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(HitTest, EleventhKillReusesTheFirstRecord) {
  surface.coveringKinds = {4};
  for (int i = 0; i < 11; ++i) {
    for (int e = 1; e <= kHitEffects; ++e) g.Effects[e].kind = 0;  // unshield the deer
    Place(4, 480, 280);
    g.ShotX = 100 + i;
    g.ShotY = 300;
    Frame();
  }
  EXPECT_EQ(g.NextEffect, 2);
  EXPECT_EQ(g.Effects[1].x, 110 - 32);
  EXPECT_EQ(g.Effects[2].x, 101 - 32);
}

TEST_F(HitTest, KilledTargetsLeaveOnTheirOwnFrame) {
  // A deer killed in frame N is drawn in N+1 and gone in N+2.
  Place(4, 600, 295);
  surface.coveringKinds = {4};
  ShootAndFrame();
  surface.log.clear();
  Frame();
  EXPECT_EQ(surface.TargetDraws(4).size(), 1u);
  surface.log.clear();
  Frame();
  EXPECT_TRUE(surface.TargetDraws(4).empty());

  // A small gull killed in frame N flies on until frame N+10.
  ResetForNewGame(g);
  Place(1, 480, 280);
  surface.coveringKinds = {1};
  ShootAndFrame(4);
  surface.log.clear();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(surface.TargetDraws(1).size(), 10u);
  surface.log.clear();
  Frame();
  EXPECT_TRUE(surface.TargetDraws(1).empty());
}

TEST_F(HitTest, ExplosionRunsTwentyNineFramesWithRisingPoints) {
  struct Case { int kind; int dx, dy; };  // text offset in the effect's first frame (f = 2)
  const Case cases[] = {{1, -15, -15}, {3, -30, 0}, {10, 15, -15}, {11, 15, -15}, {13, -15, -15}};
  for (const Case& c : cases) {
    ResetForNewGame(g);
    g.Effects[1] = HitEffect{true, 200, 300, 1, c.kind};
    surface.log.clear();
    for (int i = 0; i < 31; ++i) StepEffects(g, surface);
    std::vector<std::string> bax, pts;
    for (const auto& e : surface.log) (e.rfind("bax", 0) == 0 ? bax : pts).push_back(e);
    ASSERT_EQ(bax.size(), 29u) << c.kind;
    EXPECT_EQ(bax.front(), "bax1@200,300");
    EXPECT_EQ(bax.back(), "bax29@200,300");
    const std::string points = std::to_string(kPoints[c.kind]);
    EXPECT_EQ(pts.front(), "pts" + points + "@" + std::to_string(200 + c.dx) + "," + std::to_string(300 + c.dy))
        << c.kind;
    EXPECT_EQ(pts[1], "pts" + points + "@" + std::to_string(200 + c.dx) + "," + std::to_string(300 + c.dy - 2))
        << c.kind;
    EXPECT_FALSE(g.Effects[1].active);
  }
}
