#pragma once
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionObject;
class btCapsuleShape;

namespace tl {

class PhysicsWorld;

// An upright capsule that walks: Move sweeps it through the world at once, stopping at solid
// colliders and sliding along them. It enters triggers like a kinematic body. The capsule
// stays upright and ignores the object's scale, as a walking figure should.
class CharacterController : public Cloneable<CharacterController> {
 public:
  float radius = 0.5f;
  float height = 2;           // end to end
  glm::vec3 center{0, 1, 0};  // in the object's local space
  float skinWidth = 0.02f;    // gap kept to what stops the capsule

  CharacterController() = default;
  CharacterController(const CharacterController&) = default;  // Bullet side starts empty
  ~CharacterController() override;

  // Moves the object by `displacement` now, as far as solid colliders let it.
  void Move(const glm::vec3& displacement);
  // Standing on something after the last Move.
  bool IsGrounded() const { return native_.value.grounded; }
  // World position of the capsule's middle.
  glm::vec3 CapsuleCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "CharacterController"; }

 private:
  friend class PhysicsWorld;
  struct Native {
    PhysicsWorld* world = nullptr;
    btCollisionObject* object = nullptr;  // contact capsule, a little wider than the sweep one
    btCapsuleShape* contactShape = nullptr;
    btCapsuleShape* sweepShape = nullptr;
    PhysicsHandle handle;
    uint32_t stamp = 0;
    glm::vec3 builtSize{0};  // radius, height, skin the shapes were made for
    bool grounded = false;
    size_t index = 0;
  };
  FreshOnCopy<Native> native_;
};

}  // namespace tl
