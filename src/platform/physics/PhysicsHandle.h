#pragma once

namespace tl {

class Collider;
class Component;
class SceneObject;

// Collision groups of the Bullet objects. Statics never pair with statics, so hundreds of
// resting triggers cost nothing in the broadphase; queries (rays, sweeps) have their own group.
namespace physics_group {
constexpr int kStatic = 1;
constexpr int kMoving = 2;   // kinematic colliders and character capsules
constexpr int kDynamic = 4;  // simulated bodies
constexpr int kQuery = 8;
constexpr int kGround = 16;
constexpr int kStaticMask = kMoving | kDynamic | kQuery;
constexpr int kMovingMask = kStatic | kMoving | kDynamic | kQuery;
constexpr int kDynamicMask = kStatic | kMoving | kDynamic | kQuery | kGround;
constexpr int kGroundMask = kDynamic | kQuery;
}  // namespace physics_group

// What the world knows of a Bullet object; stored as its user pointer.
struct PhysicsHandle {
  SceneObject* object = nullptr;   // nullptr for the ground plane
  Component* component = nullptr;  // what the other side of a contact is told
  Collider* collider = nullptr;    // what a ray hit reports (nullptr for characters)
  // The object of the body or character this collider moves with; nullptr when static.
  // Only compared, never dereferenced.
  const SceneObject* mover = nullptr;
  bool trigger = false;
};

// A member that a copy starts afresh: native handles must never be shared with a copy made
// from a template.
template <class T>
struct FreshOnCopy {
  T value;
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) = delete;
};

}  // namespace tl
