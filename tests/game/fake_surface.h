// A frame surface that records what a frame draws and simulates the colour
// under the shot point: every drawing of something that covers the point
// gives it a new colour.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/frame.h"

namespace vellory::testing {

class FakeSurface : public FrameSurface {
 public:
  std::vector<std::string> log;
  std::set<int> coveringKinds;  // target kinds whose picture covers the shot point
  bool forestCovers = false;
  uint32_t colour = 1;

  void DrawBackground() override { log.push_back("bg"); colour = 1; }
  void DrawTarget(int kind, int frame, int x, int y) override {
    log.push_back("t" + std::to_string(kind) + ":" + std::to_string(frame) + "@" + std::to_string(x) + "," +
                  std::to_string(y));
    if (coveringKinds.count(kind)) ++colour;
  }
  void DrawForest() override { log.push_back("forest"); if (forestCovers) ++colour; }
  void DrawLayer(int index) override { log.push_back("layer" + std::to_string(index)); }
  void DrawForeground() override { log.push_back("fg"); }
  void DrawExplosion(int frame, int x, int y) override {
    log.push_back("bax" + std::to_string(frame) + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  void DrawPoints(int points, int x, int y) override {
    log.push_back("pts" + std::to_string(points) + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  void DrawCartridges(int count) override { log.push_back("ammo" + std::to_string(count)); }
  uint32_t Sample(int x, int y) override {
    if (x < 0 || y < 0 || x >= kSceneWidth || y >= kSceneHeight) return kNoColour;
    return colour;
  }
  void Show() override { log.push_back("show"); }
  void DrawScoreAndTime(int score, int timeLeft) override {
    log.push_back("score" + std::to_string(score) + "/" + std::to_string(timeLeft));
  }

  // The draws of one kind in the log.
  std::vector<std::string> TargetDraws(int kind) const {
    std::vector<std::string> out;
    const std::string prefix = "t" + std::to_string(kind) + ":";
    for (const auto& entry : log)
      if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    return out;
  }
};

}  // namespace vellory::testing
