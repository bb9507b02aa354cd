/*
 * Links a component to the physics world and to Bullet. Enabling adds it to the world found for
 * it; disabling or destruction takes it out, but only while the native state names a world. Forces
 * gather in that state, while velocities come from the Bullet body when there is one.
 */
#include "platform/physics/RigidBody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tl {

RigidBody::~RigidBody() {
  if (native_.value.world) native_.value.world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (native_.value.world) native_.value.world->RemoveBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (native_.value.world) native_.value.world->RefreshBody(*this);
}

// Calls add up, so two forces of 3 along one axis count as 6; forces and impulses are kept in
// separate sums.
void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  (mode == ForceMode::Impulse ? native_.value.impulse : native_.value.force) += force;
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  (mode == ForceMode::Impulse ? native_.value.torqueImpulse : native_.value.torque) += torque;
}

glm::vec3 RigidBody::Velocity() const {
  const Native& n = native_.value;
  return n.body ? ToGlm(n.body->getLinearVelocity()) : n.velocity;
}

// Without a Bullet body this is zero, even for an object being turned; Velocity falls back to a
// measured value instead.
glm::vec3 RigidBody::AngularVelocity() const {
  const Native& n = native_.value;
  return n.body ? ToGlm(n.body->getAngularVelocity()) : glm::vec3(0);
}

// A moved object hands its pose to the body at the next step, so both kinds simply move it.
void RigidBody::MovePosition(glm::vec3 position) { Object().SetPosition(position); }
void RigidBody::MoveRotation(glm::quat rotation) { Object().SetRotation(rotation); }

}  // namespace tl
