#pragma once
// The core suites' view of the real game (support/RealGame.h): the scene begins as soon as it
// is built, and the first frame's start-up decision is a step of its own.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RealGame.h"

namespace coretest {

class SceneFixture {
 public:
  // `played`: the store already carries the first-run marker, so what a test seeds survives
  // the wipe. Seed through Store() before Start().
  explicit SceneFixture(bool played = true)
      : game_(played ? testsupport::RealGame::Save::Played : testsupport::RealGame::Save::Fresh) {}

  tl::Prefs& Store() { return game_.Store(); }

  // Builds the scene; Begin runs every creation and enabling step (the wipe among them).
  void Build(bool withCutScene = true) {
    game_.options.withCutScene = withCutScene;
    game_.Start();
  }
  // Build, then the first frame: the start-up decision and the first per-frame step.
  void Start(bool withCutScene = true) {
    Build(withCutScene);
    Step();
  }

  void Step(int frames = 1) { game_.Step(frames); }
  // The named button is pressed in the next frame, which this steps.
  void Press(const std::string& button) { game_.Press(button); }
  // Ends the running stage the way a skipped stage ends (the player lands past its end).
  void FinishStage() {
    gm().SkipRestOfStage = true;
    for (int i = 0; i < 10 && gm().IsSpawningTrees; ++i) Step();
    ASSERT_FALSE(gm().IsSpawningTrees) << "the stage did not end";
  }

  tl::Scene& scene() { return *game_.scene; }
  game::GameManager& gm() { return game_.Gm(); }
  tl::SceneObject& player() { return game_.Player(); }
  tl::Input& input() { return game_.In(); }
  content::BuiltScene& built() { return game_.built; }
  void PlaceAt(tl::SceneObject& o, float z, float x = 0) {
    const glm::vec3 p = o.Position();
    o.SetPosition({x, p.y, z});
  }

  static bool Logged(const std::string& line) {
    const std::vector<std::string> all = tl::Log::All();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

 private:
  testsupport::RealGame game_;
};

}  // namespace coretest
