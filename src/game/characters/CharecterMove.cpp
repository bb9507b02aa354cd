/*
 * Moves the object in two steps per frame: first the input's walk along x and z, then the vertical
 * speed that playerVelocity carries from frame to frame.
 */
#include "game/characters/CharecterMove.h"

#include <cmath>

#include "game/ui/ButtonNames.h"
#include "platform/core/Scene.h"
#include "platform/input/AxisNames.h"
#include "platform/input/Input.h"

namespace game {

void CharecterMove::OnFirstFrame() { controller = Object().Get<tl::CharacterController>(); }

void CharecterMove::OnFrame() {
  if (!controller) return;
  const float dt = GetTime().delta;
  groundedPlayer = controller->IsGrounded();
  // Drops the fall speed gathered before landing; an upward speed is kept.
  if (groundedPlayer && playerVelocity.y < 0) playerVelocity.y = 0;
  tl::Input* input = GetScene().System<tl::Input>();
  const glm::vec3 move(input ? input->GetAxis(tl::axes::kHorizontal) : 0, 0,
                       input ? input->GetAxis(tl::axes::kVertical) : 0);
  controller->Move(move * dt * playerSpeed);
  // A zero move has no direction, so the last facing stays.
  if (move != glm::vec3(0)) Object().SetForward(move);
  // With the default values the take-off speed is the root of 1 * 3 * 9.81, about 5.4 units per
  // second.
  if (input && input->GetButtonDown(buttons::kJump) && groundedPlayer)
    playerVelocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
  playerVelocity.y += gravityValue * dt;
  controller->Move(playerVelocity * dt);
}

}  // namespace game
