/*
 * Puts the collider into the physics world on enable and takes it out on disable or destruction.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace tl {

Collider::~Collider() {
  if (native_.value.world) native_.value.world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (native_.value.world) native_.value.world->RemoveCollider(*this);
}

}  // namespace tl
