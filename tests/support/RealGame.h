#pragma once
// The real game, headless, on a temporary save: the scene built from the content, a store in a
// folder of its own, frames stepped as the runner steps them. The hubs publish themselves in
// statics, so every test makes its own and drops it before the next.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameFrame.h"
#include "content/SceneBuilder.h"
#include "content/SceneConfig.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "support/ActiveStore.h"
#include "support/TempDir.h"

namespace testsupport {

constexpr float kFrame = 1.0f / 60.0f;

struct RealGame {
  // What the store holds of earlier runs when the game first reads it.
  enum class Save {
    Fresh,                // nothing: the first run, with its wipe and the opening cut scene
    Played,               // the first-run marker: what a test stores survives the start-up
    PlayedWithCompanion,  // and the companion follows: start-up restores at once
  };

  // `store` (kept by the caller) or, when null, a store on a new temporary folder.
  explicit RealGame(Save save = Save::PlayedWithCompanion, tl::Prefs* store = nullptr,
                    uint64_t seed = 1)
      : dir(store ? nullptr : std::make_unique<TempDir>("game")),
        owned(dir ? tl::Prefs::Open(dir->Path()) : nullptr),
        active(store ? store : owned.get()) {
    tl::Random::Global().Seed(seed);
    if (save != Save::Fresh) active->SetInt("PlayingFirstTime", 1);
    if (save == Save::PlayedWithCompanion) active->SetInt("IsDorthyFollowing", 1);
    std::string error;
    if (!content::LoadSceneConfig(content::DefaultContentDir() + "/scene.json", config, error))
      Fail("the content's settings do not load: " + error);
  }
  ~RealGame() {
    frame.reset();
    scene.reset();  // teardown steps clear the hubs' Instance while the store still exists
  }
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  // Builds the scene from `config`, `options`, `screen` and `adsStopTheGame` (change them
  // first; the sound is always silent). Call Begin() after any further set-up.
  void Build() {
    scene = std::make_unique<tl::Scene>();
    scene->SetScreenSize(screen);
    options.audio = tl::AudioBackend::Silent;
    std::string error;
    if (!content::BuildScene(*scene, config, options, built, error))
      Fail("the content does not build: " + error);
    frame = std::make_unique<content::GameFrame>(*scene, built);
    frame->SetStore(active.prefs);
    frame->SetAdsStopTheGame(adsStopTheGame);
  }
  // Every creation and enabling step (the first-run wipe among them).
  void Begin() { frame->Begin(); }
  void Start() {
    Build();
    Begin();
  }
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) frame->Step(dt);
  }
  // The named button is pressed in the next frame, which this steps.
  void Press(const std::string& button) {
    In().ScriptPress(button);
    Step();
  }

  game::GameManager& Gm() { return *built.gameManager; }
  tl::Input& In() { return *built.input; }
  tl::SceneObject& Player() { return *built.player; }
  tl::Prefs& Store() { return *active; }
  std::vector<game::Tree*> Trees() const { return scene->FindAll<game::Tree>(); }

  // First: the log is the test's from here, and silent (opening the store may write to it).
  struct QuietLog {
    QuietLog() {
      tl::Log::SetEcho(false);
      tl::Log::Clear();
    }
  } quiet;
  std::unique_ptr<TempDir> dir;  // null on a store of the caller's
  std::unique_ptr<tl::Prefs> owned;
  ActiveStore active;
  content::SceneConfig config;
  content::BuildOptions options;
  glm::ivec2 screen{540, 960};  // the phone's, upright
  bool adsStopTheGame = true;   // as on a phone; see content::GameFrame
  std::unique_ptr<tl::Scene> scene;
  content::BuiltScene built;
  std::unique_ptr<content::GameFrame> frame;

 private:
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
  }
};

}  // namespace testsupport
