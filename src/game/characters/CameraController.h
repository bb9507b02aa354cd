#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace game {

// Keeps the game camera at a fixed offset from the player, inside an x band and never behind
// a minimum z, tilted down; during a flight it drifts to the centre line.
class CameraController : public tl::Cloneable<CameraController> {
 public:
  static CameraController* Instance;

  tl::ObjectRef target;
  glm::vec3 offset{0, 0, 0};
  float minX = -3;
  float maxX = 3;
  float minZ = -230;

  void OnCreate() override;
  void OnTeardown() override;
  void OnLateFrame() override;
  const char* TypeName() const override { return "CameraController"; }
};

}  // namespace game
