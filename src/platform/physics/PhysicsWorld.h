#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Camera.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btOverlapFilterCallback;

namespace tl {

class CharacterController;
class Collider;
class Component;
class DynamicsWorld;
class RigidBody;

// The physics service: owns the Bullet world and a solid ground plane at y = 0 (layer 0; it
// has no object, so it reports contacts to no one). Each fixed step syncs the colliders whose
// objects moved, steps the world, writes simulated bodies back to their objects and then
// delivers the step's trigger and collision contacts.
class PhysicsWorld : public SceneSystem {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(Scene& scene, float step) override;
  void ObjectDestroyed(SceneObject& object) override;

  // Nearest collider (triggers included) on a layer in `layerMask` along the ray;
  // maxDistance may be infinite.
  bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) const;
  // The same from a camera through a screen point in pixels, unlimited in length.
  bool RaycastFromCamera(const Camera& camera, glm::vec2 screenPoint, uint32_t layerMask,
                         RaycastHit& hit) const;

  // The world of the component's scene, or nullptr when the scene has none.
  static PhysicsWorld* Of(const Component& component);

  // Used by the physics components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void RefreshBody(RigidBody& b);
  void AddCharacter(CharacterController& cc);
  void RemoveCharacter(CharacterController& cc);
  void SyncCharacter(CharacterController& cc);
  // Builds what was added or switched since: settings made right after adding count.
  void Flush();
  // Sweeps a character's capsule from `from` by `delta`; false when nothing solid is met.
  bool SweepCharacter(const CharacterController& cc, const glm::vec3& from, const glm::vec3& delta,
                      float& fraction, glm::vec3& normal) const;

  size_t ColliderCount() const { return colliders_.size(); }

  // A static collider made far from everything that moves waits outside Bullet's broadphase
  // and joins it a few a step, or at once when a mover, a character's sweep or a ray comes
  // near it: a row of new trees ahead then does not cost one step all of its insertions.
  // Waiting changes no contact, since nothing is near enough to touch it. Off (the tests
  // that compare both ways), every collider joins as it is built.
  void SetStaggeredJoining(bool on) { staggered_ = on; }
  size_t WaitingColliders() const { return waiting_.size(); }
  // The smallest gap, in metres, between a waiting collider and anything that moves, as Bullet
  // has them now; infinite while none waits. Above zero, no contact can have been missed.
  float WaitingClearance() const;
  static constexpr int kJoinsPerStep = 4;
  static constexpr float kJoinMargin = 4.0f;  // metres around a mover that count as near

  // Objects on these two layers tell each other nothing of their contacts (solids among them
  // still collide). A pair that only reports, a trigger or a kinematic part against a static
  // one, then costs the narrowphase nothing.
  void SetLayerContactsReported(int layerA, int layerB, bool reported);
  bool LayerContactsReported(int layerA, int layerB) const;

 private:
  void Resolve(Collider& c);
  void RemoveStandalone(Collider& c);
  void RebuildBody(RigidBody& b);
  void DestroyBody(RigidBody& b);
  void SyncBodyBeforeStep(RigidBody& b, float step);
  void LimitSpin(RigidBody& b);
  void Invalidate(SceneObject& root);
  const SceneObject* MoverOf(const SceneObject& object) const;
  // Joining (PhysicsWorldJoining.cpp).
  void MeasureMovers();
  // While a flush builds colliders: a static one far from every mover waits (true).
  bool WaitIfFar(Collider& c);
  void MeasureWaiting(Collider& c);  // its bounds, kept while it waits
  void Join(Collider& c);
  void JoinNear(const glm::vec3& min, const glm::vec3& max);
  void JoinAlong(const glm::vec3& from, const glm::vec3& to);  // what a ray's segment crosses
  template <class Reached>
  void JoinWhere(Reached reached);  // every waiting one for whose bounds `reached` holds
  void JoinNearMovers();
  void JoinFirst(size_t count);
  bool IsSimulated(const RigidBody& b) const;
  // Which physics parts a component's class is (kCollider, kBody, kCharacter).
  uint8_t KindOf(const Component& c) const;
  RigidBody* BodyOn(const SceneObject& object) const;  // its first rigid body, if any

  ContactTracker contacts_;  // first: the dispatcher asks it which pairs anyone hears
  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<btCollisionShape> groundShape_;
  std::unique_ptr<btCollisionObject> ground_;
  PhysicsHandle groundHandle_;

  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<CharacterController*> characters_;
  std::vector<Collider*> pendingColliders_;
  std::vector<RigidBody*> pendingBodies_;
  // Built static colliders not yet in the broadphase, oldest first.
  std::vector<Collider*> waiting_;
  bool staggered_ = true;
  bool mayWait_ = false;  // true while a flush builds colliders
  bool moversKnown_ = false;
  glm::vec3 moversMin_{0}, moversMax_{0};  // around every mover, the margin included
  static constexpr uint8_t kCollider = 1, kBody = 2, kCharacter = 4, kUnknown = 0x80;
  mutable std::vector<uint8_t> kinds_;  // by component class number
};

}  // namespace tl
