/*
 * Carries what the scene-building steps share: references to the scene, config, options and
 * output, which must outlive it, and pointers that start null, so a step reading one has to run
 * after the step that sets it.
 */
#pragma once
#include "content/SceneBuilder.h"
#include "content/Sounds.h"

namespace game {
class SoundManager;
class AdManager;
}  // namespace game

namespace content {

struct BuildContext {
  BuildContext(tl::Scene& s, const SceneConfig& c, const BuildOptions& o, BuiltScene& b)
      : scene(s), config(c), options(o), out(b) {}
  tl::Scene& scene;
  const SceneConfig& config;
  const BuildOptions& options;
  BuiltScene& out;
  game::GameManager* gm = nullptr;
  game::SoundManager* sound = nullptr;
  SoundSet sounds;
  tl::SceneObject* cameraObject = nullptr;
  std::vector<glm::vec4> treeColors;  // HUD icon colour of each tree type

  void Refer(tl::SceneObject* o) {
    if (o) out.referenced.emplace_back(o);
  }
};

}  // namespace content
