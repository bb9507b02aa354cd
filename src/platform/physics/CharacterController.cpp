/*
 * Moves an upright capsule by sweeping it through the physics world, sliding along what it hits,
 * then deciding whether it stands on something. Enabling adds it to the world; disabling or
 * destruction removes it. Outside a world, Move just translates the object and reports it as not
 * grounded.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace tl {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kWalkable = 0.7f;  // a surface whose normal is this upright carries the figure
}  // namespace

CharacterController::~CharacterController() {
  if (native_.value.world) native_.value.world->RemoveCharacter(*this);
}

void CharacterController::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddCharacter(*this);
}

void CharacterController::OnDisable() {
  if (native_.value.world) native_.value.world->RemoveCharacter(*this);
}

glm::vec3 CharacterController::CapsuleCenter() const {
  return Object().Position() + Object().Rotation() * center;
}

void CharacterController::Move(const glm::vec3& displacement) {
  Native& n = native_.value;
  SceneObject& o = Object();
  PhysicsWorld* world = n.world;
  if (!world) {
    o.Translate(displacement);
    n.grounded = false;
    return;
  }
  world->SyncCharacter(*this);  // the game may have placed the object since
  const float skin = std::max(skinWidth, 0.0f);
  // A capsule is never shorter than its own sphere: height 0.5 with radius 0.5 still gives half
  // 0.5.
  const float half = std::max(height * 0.5f, std::max(radius, 0.001f));
  const glm::vec3 start = CapsuleCenter();

  glm::vec3 pos = start;
  glm::vec3 remaining = displacement;
  bool hitBelow = false;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    float fraction = 1;
    glm::vec3 normal(0);
    if (!world->SweepCharacter(*this, pos, remaining, fraction, normal)) {
      pos += remaining;
      break;
    }
    const glm::vec3 dir = remaining / length;
    // Stops one skin short: length 1, fraction 0.5 and skin 0.02 give 0.48. A hit closer than the
    // skin gives 0, never a step back.
    const float travel = std::max(0.0f, fraction * length - skin);
    pos += dir * travel;
    if (normal.y > kWalkable) hitBelow = true;
    // What is left of the move slides along the surface that stopped it.
    glm::vec3 left = remaining - dir * travel;
    // Removes the part pointing into the surface: (0.3, -0.4, 0) on a floor with normal (0, 1, 0)
    // becomes (0.3, 0, 0).
    left -= normal * glm::dot(left, normal);
    remaining = left;
  }

  // The ground plane is exact: the foot never goes below y = 0.
  bool grounded = hitBelow;
  const float foot = pos.y - half;
  if (foot < 0) pos.y = half;
  if (foot <= 2 * skin + 1e-4f) grounded = true;
  if (!grounded) {
    // A short probe downward finds ground the move itself did not hit, such as after walking
    // level. It only sets the flag; the capsule is not pulled down.
    float fraction = 1;
    glm::vec3 normal(0);
    grounded =
        world->SweepCharacter(*this, pos, glm::vec3(0, -(2 * skin + 1e-3f), 0), fraction, normal) &&
        normal.y > kWalkable;
  }
  n.grounded = grounded;
  o.SetPosition(o.Position() + (pos - start));
  world->SyncCharacter(*this);
}

}  // namespace tl
