#pragma once
#include <string>
#include <vector>

#include "content/SceneConfig.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Scene.h"

namespace game {
class GameManager;
}
namespace tl {
class Camera;
class Input;
class AudioSystem;
class SimulatedAdService;
}  // namespace tl

namespace content {

struct BuildOptions {
  tl::AudioBackend audio = tl::AudioBackend::Silent;
  bool withCutScene = true;
  bool watchAdsToEnd = true;   // headless runs: a shown video is watched to its end
  bool showFrameTime = false;  // the frame-time readout; a key switches it at run time
};

// What the app and the tests need to reach after the scene is built.
struct BuiltScene {
  game::GameManager* gameManager = nullptr;
  tl::SceneObject* player = nullptr;       // the moving root
  tl::SceneObject* playerModel = nullptr;  // the player animation object
  tl::Camera* camera = nullptr;
  tl::Input* input = nullptr;
  tl::AudioSystem* audio = nullptr;
  tl::SimulatedAdService* ads = nullptr;
  tl::SceneObject* hud = nullptr;
  std::vector<tl::ObjectRef> referenced;  // every named object a behaviour refers to
};

// Adds the engine services, then every object, template and HUD element of the game.
// Returns false with a message when the content cannot be built.
bool BuildScene(tl::Scene& scene, const SceneConfig& config, const BuildOptions& options,
                BuiltScene& out, std::string& error);

// Internal steps, one file each.
struct BuildContext;
void BuildWorld(BuildContext& ctx);
void BuildPlayer(BuildContext& ctx);
void BuildHud(BuildContext& ctx);

}  // namespace content
