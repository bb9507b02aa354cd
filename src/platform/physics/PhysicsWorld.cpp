#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace tl {

namespace g = physics_group;

namespace {

// A ray of unlimited length still needs an end for Bullet; far past anything a camera sees.
constexpr float kUnlimitedRay = 10000.0f;

const PhysicsHandle* HandleOf(const btCollisionObject* o) {
  return static_cast<const PhysicsHandle*>(o->getUserPointer());
}
const PhysicsHandle* HandleOf(const btBroadphaseProxy* p) {
  return HandleOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Parts of one body never meet: a body's own child colliders would otherwise push it, and a
// character's tool would overlap the character all the time.
struct MoverFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const PhysicsHandle* ha = HandleOf(a);
    const PhysicsHandle* hb = HandleOf(b);
    return !(ha && hb && ha->mover && ha->mover == hb->mover);
  }
};

// Runs the narrowphase of every pair, except where its outcome is read by no one: a pair that
// the solver ignores (a trigger, or two parts that are static or kinematic) and whose objects
// are quiet to each other. Such a pair is still met once, so that Bullet makes its manifold
// exactly when it would have; it stays in the broadphase, so the pairs and manifolds that do
// matter keep their order and the simulation replays the same.
class ReportingDispatcher : public btCollisionDispatcher {
 public:
  ReportingDispatcher(btCollisionConfiguration* config, const ContactTracker& contacts)
      : btCollisionDispatcher(config), contacts_(contacts) {
    setNearCallback(&ReportingDispatcher::Near);
  }

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                   const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A compound makes its children's manifolds as they come near: those must keep running.
    if (pair.m_algorithm && !dispatcher.needsResponse(o0, o1) &&
        !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound() &&
        static_cast<ReportingDispatcher&>(dispatcher).contacts_.Quiet(HandleOf(o0), HandleOf(o1)))
      return;
    defaultNearCallback(pair, dispatcher, info);
  }

  const ContactTracker& contacts_;
};

struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsHandle* h = HandleOf(proxy);
    if (!h) return false;
    const int layer = h->object ? h->object->Layer() : 0;
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
  }
  uint32_t layerMask;
};

struct CharacterSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  CharacterSweepCallback(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || !o->hasContactResponse()) return false;  // triggers stop nothing
    const PhysicsHandle* h = HandleOf(o);
    // The ground is handled exactly by the character itself; its own parts never stop it.
    return h && h->object && h->mover != mover;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
    const btVector3 n =
        worldNormal ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Touching a surface while moving along or away from it is no stop.
    if (n.dot(dir) > btScalar(-1e-4)) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, worldNormal);
  }
  btVector3 dir;
  const btCollisionObject* self = nullptr;
  const SceneObject* mover = nullptr;
};

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<ReportingDispatcher>(config_.get(), contacts_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<MoverFilter>()) {
  // Several contact points against the ground, so a box lands flat instead of tipping.
  static_cast<btDefaultCollisionConfiguration*>(config_.get())
      ->setPlaneConvexMultipointIterations();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  world_->setGravity(btVector3(0, kGravity, 0));
  // Statics get their bounds refreshed only when they move (see Resolve).
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());

  groundShape_ = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  ground_ = std::make_unique<btCollisionObject>();
  ground_->setCollisionShape(groundShape_.get());
  ground_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  ground_->setUserPointer(&groundHandle_);
  world_->addCollisionObject(ground_.get(), g::kGround, g::kGroundMask);
  ground_->setActivationState(ISLAND_SLEEPING);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    RemoveStandalone(*c);
    c->native_.value.world = nullptr;
    c->native_.value.body = nullptr;
  }
  for (RigidBody* b : bodies_) {
    DestroyBody(*b);
    b->native_.value.world = nullptr;
  }
  for (CharacterController* cc : characters_) {
    auto& n = cc->native_.value;
    world_->removeCollisionObject(n.object);
    delete n.object;
    delete n.contactShape;
    delete n.sweepShape;
    n = CharacterController::Native{};
  }
  world_->removeCollisionObject(ground_.get());
}

PhysicsWorld* PhysicsWorld::Of(const Component& component) {
  return component.GetScene().System<PhysicsWorld>();
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(Scene&, float step) {
  if (!(step > 0)) return;
  Flush();
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyBeforeStep(*bodies_[i], step);
  // Only moved colliders cost anything here; the stamp comparison is all a resting one pays.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    const auto& n = c.native_.value;
    if (n.body ? c.isTrigger != n.builtTrigger : c.Object().WorldStamp() != n.stamp) Resolve(c);
  }
  for (CharacterController* cc : characters_) SyncCharacter(*cc);
  if (!waiting_.empty()) {
    JoinNearMovers();  // where they are now, teleports included
    JoinFirst(kJoinsPerStep);
  }

  world_->stepSimulation(step, 0);

  for (RigidBody* b : bodies_) {
    auto& n = b->native_.value;
    if (!n.body || !n.body->isActive()) continue;
    LimitSpin(*b);
    const btTransform& t = n.body->getWorldTransform();
    SceneObject& o = b->Object();
    o.SetPosition(ToGlm(t.getOrigin()));
    o.SetRotation(ToGlm(t.getRotation()));
    n.stamp = o.WorldStamp();
  }
  contacts_.Collect(*dispatcher_);
  contacts_.Deliver();
}

void PhysicsWorld::ObjectDestroyed(SceneObject& object) {
  // What each class is, learnt once per class: a felled or passed tree goes with a dozen
  // objects, and casting every component of each was most of what removing it cost.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component* comp = object.Components()[i].get();
    const uint8_t kind = KindOf(*comp);
    if (kind & kCollider) RemoveCollider(*static_cast<Collider*>(comp));
    if (kind & kBody) RemoveBody(*static_cast<RigidBody*>(comp));
    if (kind & kCharacter) RemoveCharacter(*static_cast<CharacterController*>(comp));
  }
}

uint8_t PhysicsWorld::KindOf(const Component& c) const {
  const uint32_t number = c.ClassNumber();
  if (number >= kinds_.size()) kinds_.resize(number + 1, kUnknown);
  uint8_t& kind = kinds_[number];
  if (kind == kUnknown) {
    kind = 0;
    if (dynamic_cast<const Collider*>(&c)) kind |= kCollider;
    if (dynamic_cast<const RigidBody*>(&c)) kind |= kBody;
    if (dynamic_cast<const CharacterController*>(&c)) kind |= kCharacter;
  }
  return kind;
}

// ---- characters ----------------------------------------------------------------------------

void PhysicsWorld::AddCharacter(CharacterController& cc) {
  auto& n = cc.native_.value;
  if (n.world) return;
  n.world = this;
  n.index = characters_.size();
  characters_.push_back(&cc);
  n.handle = PhysicsHandle{&cc.Object(), &cc, nullptr, &cc.Object(), false};
  n.stamp = 0;
  SyncCharacter(cc);
  Invalidate(cc.Object());  // colliders below now move with the character
}

void PhysicsWorld::RemoveCharacter(CharacterController& cc) {
  auto& n = cc.native_.value;
  if (n.world != this) return;
  contacts_.Forget(&cc);
  world_->removeCollisionObject(n.object);
  delete n.object;
  delete n.contactShape;
  delete n.sweepShape;
  n.object = nullptr;
  n.contactShape = n.sweepShape = nullptr;
  n.world = nullptr;
  characters_[n.index] = characters_.back();
  characters_[n.index]->native_.value.index = n.index;
  characters_.pop_back();
  Invalidate(cc.Object());
}

void PhysicsWorld::SyncCharacter(CharacterController& cc) {
  auto& n = cc.native_.value;
  if (n.world != this) return;
  const glm::vec3 size(cc.radius, cc.height, cc.skinWidth);
  if (n.object && size == n.builtSize && n.stamp == cc.Object().WorldStamp()) return;
  const btTransform pose(btQuaternion::getIdentity(), ToBt(cc.CapsuleCenter()));
  if (!n.object || size != n.builtSize) {
    if (n.object) world_->removeCollisionObject(n.object);
    delete n.object;
    delete n.contactShape;
    delete n.sweepShape;
    const float r = std::max(cc.radius, 0.001f);
    const float skin = std::max(cc.skinWidth, 0.0f);
    const float between = std::max(cc.height - 2 * r, 0.0f);
    n.sweepShape = new btCapsuleShape(r, between);
    // Wider by two skins, so that standing against a wall (one skin away) still touches it.
    n.contactShape = new btCapsuleShape(r + 2 * skin, between);
    n.object = new btCollisionObject();
    n.object->setCollisionShape(n.contactShape);
    n.object->setUserPointer(&n.handle);
    n.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    n.object->setWorldTransform(pose);
    world_->addCollisionObject(n.object, g::kMoving, g::kMovingMask);
    n.object->setActivationState(DISABLE_DEACTIVATION);
    n.builtSize = size;
  } else {
    n.object->setWorldTransform(pose);
  }
  n.stamp = cc.Object().WorldStamp();
}

bool PhysicsWorld::SweepCharacter(const CharacterController& cc, const glm::vec3& from,
                                  const glm::vec3& delta, float& fraction,
                                  glm::vec3& normal) const {
  auto& self = *const_cast<PhysicsWorld*>(this);
  self.Flush();  // what was added since is already there
  const auto& n = cc.native_.value;
  if (n.world != this || !n.sweepShape || glm::dot(delta, delta) < 1e-12f) return false;
  const glm::vec3 reach(cc.radius + cc.height);
  self.JoinNear(glm::min(from, from + delta) - reach, glm::max(from, from + delta) + reach);
  const btTransform a(btQuaternion::getIdentity(), ToBt(from));
  const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
  CharacterSweepCallback cb(a.getOrigin(), b.getOrigin());
  cb.m_collisionFilterGroup = g::kQuery;
  cb.m_collisionFilterMask = g::kStatic | g::kMoving | g::kDynamic;
  cb.self = n.object;
  cb.mover = &cc.Object();
  world_->convexSweepTest(n.sweepShape, a, b, cb, 0);
  if (!cb.hasHit()) return false;
  fraction = cb.m_closestHitFraction;
  normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  return true;
}

// ---- rays ----------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) const {
  auto& self = *const_cast<PhysicsWorld*>(this);
  self.Flush();  // what was added since is already there
  const float length = std::isinf(maxDistance) ? kUnlimitedRay : maxDistance;
  if (!(length > 0) || glm::dot(ray.direction, ray.direction) < 1e-12f) return false;
  const glm::vec3 dir = glm::normalize(ray.direction);
  self.JoinAlong(ray.origin, ray.origin + dir * length);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * length);
  LayerRayCallback cb(from, to, layerMask);
  cb.m_collisionFilterGroup = g::kQuery;
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const PhysicsHandle* h = HandleOf(cb.m_collisionObject);
  hit.object = h ? h->object : nullptr;
  hit.collider = h ? h->collider : nullptr;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.distance = cb.m_closestHitFraction * length;
  return true;
}

void PhysicsWorld::SetLayerContactsReported(int layerA, int layerB, bool reported) {
  contacts_.SetLayersQuiet(layerA, layerB, !reported);
}

bool PhysicsWorld::LayerContactsReported(int layerA, int layerB) const {
  return !contacts_.LayersQuiet(layerA, layerB);
}

bool PhysicsWorld::RaycastFromCamera(const Camera& camera, glm::vec2 screenPoint,
                                     uint32_t layerMask, RaycastHit& hit) const {
  const Ray ray = camera.ScreenPointToRay(glm::vec3(screenPoint, 0));
  return Raycast(ray, std::numeric_limits<float>::infinity(), layerMask, hit);
}

}  // namespace tl
