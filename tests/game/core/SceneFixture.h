#pragma once
// The real scene, built from content/scene.json over an in-memory store, for tests that watch
// the game manager start up and step. The hubs publish themselves in statics, so every test
// builds its own fixture and drops it before the next.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/SceneBuilder.h"
#include "content/SceneConfig.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace coretest {

class SceneFixture {
 public:
  // `played`: the store already carries the first-run marker, so what a test seeds survives
  // the wipe. Seed through Store() before Start().
  explicit SceneFixture(bool played = true) : prefs_(tl::Prefs::InMemory()) {
    tl::Log::SetEcho(false);
    tl::Log::Clear();
    tl::Random::Global().Seed(1);
    tl::Prefs::SetActive(prefs_.get());
    if (played) prefs_->SetInt("PlayingFirstTime", 1);
  }
  ~SceneFixture() {
    scene_.reset();  // teardown steps clear the hubs' Instance while the store still exists
    tl::Prefs::SetActive(nullptr);
  }
  SceneFixture(const SceneFixture&) = delete;
  SceneFixture& operator=(const SceneFixture&) = delete;

  tl::Prefs& Store() { return *prefs_; }

  // Builds the scene; Begin runs every creation and enabling step (the wipe among them).
  void Build(bool withCutScene = true) {
    content::SceneConfig config;
    std::string error;
    ASSERT_TRUE(content::LoadSceneConfig(content::DefaultContentDir() + "/scene.json", config, error))
        << error;
    scene_ = std::make_unique<tl::Scene>();
    scene_->SetScreenSize({540, 960});
    content::BuildOptions options{tl::AudioBackend::Silent};
    options.withCutScene = withCutScene;
    ASSERT_TRUE(content::BuildScene(*scene_, config, options, built_, error)) << error;
    scene_->Begin();
  }
  // Build, then the first frame: the start-up decision and the first per-frame step.
  void Start(bool withCutScene = true) {
    Build(withCutScene);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      built_.input->BeginFrame();
      scene_->Step(1 / 60.0f);
    }
  }
  // The named button is pressed in the next frame, which this steps.
  void Press(const std::string& button) {
    built_.input->ScriptPress(button);
    Step();
  }
  // Ends the running stage the way a skipped stage ends (the player lands past its end).
  void FinishStage() {
    gm().SkipRestOfStage = true;
    for (int i = 0; i < 10 && gm().IsSpawningTrees; ++i) Step();
    ASSERT_FALSE(gm().IsSpawningTrees) << "the stage did not end";
  }

  tl::Scene& scene() { return *scene_; }
  game::GameManager& gm() { return *built_.gameManager; }
  tl::SceneObject& player() { return *built_.player; }
  tl::Input& input() { return *built_.input; }
  content::BuiltScene& built() { return built_; }
  void PlaceAt(tl::SceneObject& o, float z, float x = 0) {
    const glm::vec3 p = o.Position();
    o.SetPosition({x, p.y, z});
  }

  static bool Logged(const std::string& line) {
    const std::vector<std::string> all = tl::Log::All();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

 private:
  std::unique_ptr<tl::Prefs> prefs_;
  std::unique_ptr<tl::Scene> scene_;
  content::BuiltScene built_;
};

}  // namespace coretest
