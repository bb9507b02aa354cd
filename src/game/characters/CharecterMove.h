#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/CharacterController.h"

namespace game {

// A simple mover with a jump on a character controller (not used by the player, who walks
// with the twin-stick motor).
class CharecterMove : public tl::Cloneable<CharecterMove> {
 public:
  void OnFirstFrame() override;
  void OnFrame() override;
  const char* TypeName() const override { return "CharecterMove"; }
  glm::vec3 Velocity() const { return playerVelocity; }
  bool Grounded() const { return groundedPlayer; }

 private:
  tl::Ref<tl::CharacterController> controller;
  glm::vec3 playerVelocity{0, 0, 0};
  bool groundedPlayer = false;
  float playerSpeed = 2;
  float jumpHeight = 1;
  float gravityValue = -9.81f;
};

}  // namespace game
