#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsHandle.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace tl {

class PhysicsWorld;

enum class ForceMode { Force, Impulse };

// Makes its object a body. A simulated body takes its shape from the solid colliders on its
// own object, falls under gravity and writes its pose back to the object after each step; a
// kinematic one follows its object. Forces and torques are applied at the next fixed step.
class RigidBody : public Cloneable<RigidBody> {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  float maxAngularSpeed = 7;  // radians per second; big torque impulses tumble, not whirl

  RigidBody() = default;
  RigidBody(const RigidBody&) = default;  // the Bullet side starts empty on a copy
  ~RigidBody() override;

  void SetKinematic(bool kinematic);
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  glm::vec3 Velocity() const;
  glm::vec3 AngularVelocity() const;
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "RigidBody"; }

 private:
  friend class PhysicsWorld;
  struct Native {
    PhysicsWorld* world = nullptr;        // set while in the world
    btRigidBody* body = nullptr;          // only while simulated
    btCompoundShape* compound = nullptr;  // only for several colliders or an offset one
    std::vector<btCollisionShape*> parts;
    PhysicsHandle handle;
    uint32_t stamp = 0;  // object's WorldStamp when the body and the object last agreed
    glm::vec3 scale{1};
    bool builtKinematic = true;
    float builtMass = 0;
    bool builtGravity = true;
    glm::vec3 force{0}, impulse{0}, torque{0}, torqueImpulse{0};
    glm::vec3 lastPosition{0};
    glm::vec3 velocity{0};  // measured while kinematic
    bool hasLastPosition = false;
    size_t index = 0;
    bool pending = false;  // rebuilt at the world's next flush
  };
  FreshOnCopy<Native> native_;
};

}  // namespace tl
