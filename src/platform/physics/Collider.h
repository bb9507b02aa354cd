#pragma once
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionObject;
class btCollisionShape;

namespace tl {

class PhysicsWorld;
class RigidBody;

// A shape on a scene object. It follows the object's world transform (scale included) and is
// in the world only while it is enabled and its object is active; tag and layer are the
// object's. A trigger reports overlaps and stops nothing.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0};  // in the object's local space

  Collider() = default;
  Collider(const Collider&) = default;  // the Bullet side starts empty on a copy
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;

  // A Bullet shape of this collider's size at the given world scale; the caller owns it.
  virtual btCollisionShape* MakeShape(const glm::vec3& scale) const = 0;
  // The size settings, so that an edit is noticed when the object next moves.
  virtual glm::vec4 ShapeParams() const = 0;

 private:
  friend class PhysicsWorld;
  struct Native {
    PhysicsWorld* world = nullptr;        // set while in the world
    btCollisionObject* object = nullptr;  // own Bullet object; nullptr while inside a body
    btCollisionShape* shape = nullptr;
    RigidBody* body = nullptr;  // the simulated body whose shape holds this one
    PhysicsHandle handle;
    uint32_t stamp = 0;  // object's WorldStamp at the last sync; 0: resync
    glm::vec3 scale{1};
    glm::vec4 params{0};
    glm::vec3 builtCenter{0};
    bool builtTrigger = false;
    size_t index = 0;      // slot in the world's collider list
    bool pending = false;  // built at the world's next flush
    bool waiting = false;  // built, not yet in the broadphase (see PhysicsWorld::WaitingColliders)
    glm::vec3 waitMin{0}, waitMax{0};  // its bounds while it waits
  };
  FreshOnCopy<Native> native_;
};

}  // namespace tl
