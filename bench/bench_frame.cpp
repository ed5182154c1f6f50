// The cost of composing one game frame at its busiest: all fourteen targets on
// screen, ten running hit effects, five cartridges and a pending shot, with
// the colour samples. Compared with a plain copy of one 960x540 frame.
// The last line printed is "frame_ms=... copy_ms=... ratio=...".
// With --save-frame PATH it also writes the busy frame it composes, a fixed
// picture to compare before and after a change to the sprites.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/compositor.h"
#include "game/gameassets.h"
#include "game/rules.h"
#include "platform/assets/fonts.h"
#include "platform/core/random.h"
#include "support/quiet_random.h"
#include "platform/assets/resources.h"

using namespace vellory;

namespace {

// Composition only: the copy to the screen and the digits are not part of it.
class ComposeOnly : public FrameSurface {
 public:
  explicit ComposeOnly(SceneCompositor& c) : c_(c) {}
  void DrawBackground() override { c_.DrawBackground(); }
  void DrawTarget(int k, int f, int x, int y) override { c_.DrawTarget(k, f, x, y); }
  void DrawForest() override { c_.DrawForest(); }
  void DrawLayer(int i) override { c_.DrawLayer(i); }
  void DrawForeground() override { c_.DrawForeground(); }
  void DrawExplosion(int f, int x, int y) override { c_.DrawExplosion(f, x, y); }
  void DrawPoints(int p, int x, int y) override { c_.DrawPoints(p, x, y); }
  void DrawCartridges(int n) override { c_.DrawCartridges(n); }
  uint32_t Sample(int x, int y) override { return c_.Sample(x, y); }
  void Show() override {}
  void DrawScoreAndTime(int, int) override {}

 private:
  SceneCompositor& c_;
};

GameState BusyState() {
  GameState g;
  ResetForNewGame(g);
  const int pos[kTargetKinds + 1][2] = {{0, 0},     {600, 20},  {800, 40},  {760, 100}, {600, 295},
                                        {650, 380}, {520, 380}, {700, 440}, {300, 470}, {420, 387},
                                        {80, 60},   {600, 150}, {120, 420}, {820, 390}, {880, 428}};
  for (int k = 1; k <= kTargetKinds; ++k) g.Slots[k] = TargetSlot{true, 3, pos[k][0], pos[k][1], 2, 0};
  for (int e = 1; e <= kHitEffects; ++e) g.Effects[e] = HitEffect{true, 60 * e, 200, 3 * e, e};
  g.ShotX = 610;
  g.ShotY = 300;
  return g;
}

struct Fixture {
  GameAssets assets;
  SceneCompositor compositor{assets};
  ComposeOnly surface{compositor};
  testing::QuietRandom random;
  GameState busy = BusyState();
  Fixture() {
    assets.LoadSprites();
    assets.LoadBackgrounds();
  }
  void Frame() {
    GameState g = busy;
    RunFrame(g, surface, random, {}, 1);
  }
};

Fixture* fixture = nullptr;
std::vector<uint32_t> copySource(960 * 540, 0x11223344u), copyTarget(960 * 540);

void BM_ComposeFrame(benchmark::State& state) {
  for (auto _ : state) fixture->Frame();
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(copyTarget.data(), copySource.data(), copySource.size() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond);

template <typename F>
double MedianMs(F&& f, int runs = 500) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[runs / 2];
}

void SaveFrameIfAsked(Fixture& f, const QStringList& args) {
  const qsizetype at = args.indexOf("--save-frame");
  if (at < 0 || at + 1 >= args.size()) return;
  f.Frame();
  f.compositor.Show();
  f.compositor.DrawScoreAndTime(-120, 37);
  f.compositor.GamePicture().save(args[at + 1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  platform::InstallFontSubstitutions();
  if (!platform::RegisterEmbeddedAssets()) return 1;
  Fixture f;
  fixture = &f;
  SaveFrameIfAsked(f, app.arguments());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Interleave the two measurements so both see the same machine load.
  for (int i = 0; i < 50; ++i) f.Frame();
  const double frameMs = MedianMs([&] { f.Frame(); });
  const double copyMs = MedianMs([&] {
    std::memcpy(copyTarget.data(), copySource.data(), copySource.size() * 4);
    benchmark::ClobberMemory();
  });
  std::printf("frame_ms=%.4f copy_ms=%.4f ratio=%.2f\n", frameMs, copyMs, frameMs / copyMs);
  return 0;
}
