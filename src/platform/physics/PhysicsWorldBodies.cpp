/*
 * Decides for every collider whether it is part of a simulated body's shape or a Bullet object of
 * its own, and rebuilds the native side when that answer changes. Adding only queues; Flush then
 * runs RebuildBody and Resolve, which call each other as colliders pass between a body and
 * standing alone. Later changes are found by comparing stamps and the built values kept in
 * native_. Native objects and shapes are owned here and freed by RemoveStandalone and DestroyBody.
 */
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

// The bookkeeping half of PhysicsWorld: which Bullet object stands for which collider and
// body, kept in step with enabling, kinematic switches and moves.

namespace tl {

namespace g = physics_group;

// ---- colliders -----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  auto& n = c.native_.value;
  if (n.world) return;
  n.world = this;
  n.index = colliders_.size();
  colliders_.push_back(&c);
  n.handle = PhysicsHandle{&c.Object(), &c, &c, nullptr, c.isTrigger};
  n.stamp = 0;
  n.pending = true;
  pendingColliders_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  auto& n = c.native_.value;
  if (n.world != this) return;
  contacts_.Forget(&c);
  if (n.pending) {
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                            pendingColliders_.end());
    n.pending = false;
  }
  // Kept because n.body is cleared below. The rebuild has to wait until n.world is null, or it
  // would take this collider into the new shape again.
  RigidBody* body = n.body;
  RemoveStandalone(c);
  n.world = nullptr;
  n.body = nullptr;
  // The last collider fills the gap: removing index 1 of 4 moves number 3 to 1 and rewrites its
  // index. Removing the last one just assigns it to itself.
  colliders_[n.index] = colliders_.back();
  colliders_[n.index]->native_.value.index = n.index;
  colliders_.pop_back();
  if (body) RebuildBody(*body);
}

// Brings one collider's native side up to date: inside its own object's simulated body if it is
// solid, otherwise standalone, kinematic under a mover and static without one.
void PhysicsWorld::Resolve(Collider& c) {
  auto& n = c.native_.value;
  RigidBody* own = BodyOn(c.Object());
  if (!c.isTrigger && own && IsSimulated(*own)) {
    if (n.body != own) RebuildBody(*own);  // takes this collider into the body's shape
    n.stamp = c.Object().WorldStamp();
    return;
  }
  if (n.body) {
    // The rebuild clears n.body before it resolves this collider again, so the nested call passes
    // this branch and ends.
    RebuildBody(*n.body);  // lets it go; it comes back standalone
    return;
  }
  SceneObject& o = c.Object();
  if (o.IsDestroying()) {
    RemoveStandalone(c);
    // Storing the stamp keeps the step's comparison from resolving a dying object's collider
    // again.
    n.stamp = o.WorldStamp();
    return;
  }
  const SceneObject* mover = MoverOf(o);
  const glm::vec3 scale = o.LossyScale();
  const glm::vec4 params = c.ShapeParams();
  const btTransform pose =
      MakeTransform(glm::vec3(o.WorldMatrix() * glm::vec4(c.center, 1)), o.Rotation());
  if (!n.object || n.handle.mover != mover || n.scale != scale || n.params != params ||
      n.builtTrigger != c.isTrigger) {
    // Kind, size or filtering changed: a fresh Bullet object also drops the old pairs.
    RemoveStandalone(c);
    n.shape = c.MakeShape(scale);
    n.scale = scale;
    n.params = params;
    n.builtTrigger = c.isTrigger;
    n.handle.mover = mover;
    n.handle.trigger = c.isTrigger;
    n.object = new btCollisionObject();
    n.object->setCollisionShape(n.shape);
    n.object->setUserPointer(&n.handle);
    int flags =
        mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    n.object->setCollisionFlags(flags);
    // The pose must be set before the object is added, since Bullet computes the first broadphase
    // bounds from it.
    n.object->setWorldTransform(pose);
    if (mover) {
      world_->addCollisionObject(n.object, g::kMoving, g::kMovingMask);
      // Staying active keeps it in the per-step bounds pass, which skips sleeping objects. That is
      // why a plain move below refreshes bounds only for statics.
      n.object->setActivationState(DISABLE_DEACTIVATION);
    } else if (!(mayWait_ && WaitIfFar(c))) {
      Join(c);
    }
  } else {
    n.object->setWorldTransform(pose);
    if (n.waiting)
      MeasureWaiting(c);
    else if (!mover)
      world_->updateSingleAabb(n.object);
  }
  n.stamp = o.WorldStamp();
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  auto& n = c.native_.value;
  if (!n.object) return;
  // A waiting collider was not yet given to the world, so it leaves the queue instead.
  if (n.waiting) {
    const auto at = std::find(waiting_.begin(), waiting_.end(), &c);
    if (at != waiting_.end()) waiting_.erase(at);
    n.waiting = false;
  } else {
    world_->removeCollisionObject(n.object);
  }
  delete n.object;
  delete n.shape;
  n.object = nullptr;
  n.shape = nullptr;
}

RigidBody* PhysicsWorld::BodyOn(const SceneObject& object) const {
  // By class, as MoverOf: the object's own typed look-up would cast every part of a new tree,
  // and a row of them is made at once.
  for (const auto& comp : object.Components())
    if (KindOf(*comp) & kBody) return static_cast<RigidBody*>(comp.get());
  return nullptr;
}

// Finds the nearest object, from this one upwards, with a registered body or character. A
// kinematic body counts too; one whose world is null is passed over, so a collider under it
// belongs to the next mover above or becomes static.
const SceneObject* PhysicsWorld::MoverOf(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // By the class of each component, learnt once: a new tree's colliders ask this of an
    // object whose typed look-ups have not been made yet, and making them casts every part.
    for (const auto& comp : o->Components()) {
      const uint8_t kind = KindOf(*comp);
      if (kind & kBody)
        if (static_cast<const RigidBody*>(comp.get())->native_.value.world) return o;
      if (kind & kCharacter)
        if (static_cast<const CharacterController*>(comp.get())->native_.value.world) return o;
    }
  }
  return nullptr;
}

// Zeroes the stamps of all colliders in the subtree, so that the next step resolves the standalone
// ones, even if nothing moved, and notices a changed mover.
void PhysicsWorld::Invalidate(SceneObject& root) {
  if (root.Get<Collider>())
    for (const auto& comp : root.Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get())) c->native_.value.stamp = 0;
  for (int i = 0; i < root.ChildCount(); ++i) Invalidate(*root.Child(i));
}

// ---- bodies --------------------------------------------------------------------------------

bool PhysicsWorld::IsSimulated(const RigidBody& b) const {
  return b.native_.value.world && !b.isKinematic && !b.Object().IsDestroying();
}

void PhysicsWorld::AddBody(RigidBody& b) {
  auto& n = b.native_.value;
  if (n.world) return;
  n.world = this;
  n.index = bodies_.size();
  bodies_.push_back(&b);
  n.handle = PhysicsHandle{&b.Object(), nullptr, nullptr, &b.Object(), false};
  n.hasLastPosition = false;
  n.velocity = glm::vec3(0);
  RefreshBody(b);
  Invalidate(b.Object());  // colliders below now move with this body
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
  auto& n = b.native_.value;
  if (n.world != this) return;
  // Cleared before the rebuild: IsSimulated and MoverOf both read it, so the colliders resolved
  // there no longer find this body.
  n.world = nullptr;
  if (n.pending) {
    pendingBodies_.erase(std::remove(pendingBodies_.begin(), pendingBodies_.end(), &b),
                         pendingBodies_.end());
    n.pending = false;
  }
  RebuildBody(b);  // frees the body and hands its colliders back
  bodies_[n.index] = bodies_.back();
  bodies_[n.index]->native_.value.index = n.index;
  bodies_.pop_back();
  n.force = n.impulse = n.torque = n.torqueImpulse = glm::vec3(0);
  Invalidate(b.Object());
}

void PhysicsWorld::RefreshBody(RigidBody& b) {
  auto& n = b.native_.value;
  // The pending flag keeps a body from being queued twice, however many refreshes come before the
  // next flush.
  if (n.world != this || n.pending) return;
  n.pending = true;
  pendingBodies_.push_back(&b);
}

void PhysicsWorld::Flush() {
  mayWait_ = staggered_;
  moversKnown_ = false;
  // Bodies first: whether one is simulated decides where its colliders live.
  while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
    if (!pendingBodies_.empty()) {
      RigidBody* b = pendingBodies_.back();
      pendingBodies_.pop_back();
      // Cleared before the rebuild, so that a refresh requested during it would be queued again
      // rather than lost.
      b->native_.value.pending = false;
      RebuildBody(*b);
      continue;
    }
    Collider* c = pendingColliders_.back();
    pendingColliders_.pop_back();
    c->native_.value.pending = false;
    Resolve(*c);
  }
  mayWait_ = false;
}

void PhysicsWorld::DestroyBody(RigidBody& b) {
  auto& n = b.native_.value;
  if (!n.body) return;
  // The world lets go first, then the body, then its shapes. A compound does not own its children,
  // so the parts are deleted separately; a lone part is in n.parts as well.
  world_->removeRigidBody(n.body);
  delete n.body;
  delete n.compound;
  for (btCollisionShape* s : n.parts) delete s;
  n.body = nullptr;
  n.compound = nullptr;
  n.parts.clear();
}

// Replaces the native body with one matching the current settings, or with none when it is not
// simulated, and sorts the object's colliders anew. Velocities carry over from the old body and
// start at zero if there was none.
void PhysicsWorld::RebuildBody(RigidBody& b) {
  auto& n = b.native_.value;
  SceneObject& o = b.Object();
  const bool simulate = IsSimulated(b);
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (n.body) {
    linear = n.body->getLinearVelocity();
    angular = n.body->getAngularVelocity();
  }
  DestroyBody(b);
  // Recorded even when no body gets built, so that SyncBodyBeforeStep does not see the same
  // kinematic switch as new each step.
  n.builtKinematic = b.isKinematic;
  n.builtMass = b.mass;
  n.builtGravity = b.useGravity;

  // The body's shape is made of the solid colliders on its own object; the rest stand alone.
  std::vector<Collider*> parts;
  for (size_t i = 0; i < o.Components().size(); ++i) {
    auto* c = dynamic_cast<Collider*>(o.Components()[i].get());
    if (!c || !c->native_.value.world) continue;
    auto& cn = c->native_.value;
    if (simulate && !c->isTrigger) {
      RemoveStandalone(*c);
      cn.body = &b;
      cn.builtTrigger = false;
      cn.stamp = o.WorldStamp();
      parts.push_back(c);
    } else {
      cn.body = nullptr;
      cn.stamp = 0;
      Resolve(*c);
    }
  }
  n.handle.component = parts.empty() ? nullptr : parts.front();
  n.handle.collider = parts.empty() ? nullptr : parts.front();
  if (!simulate) return;

  const glm::vec3 scale = o.LossyScale();
  n.scale = scale;
  btCollisionShape* shape = nullptr;
  // A single shape sits at the body's origin, so it can be used directly only if its centre is
  // zero.
  if (parts.size() == 1 && parts[0]->center == glm::vec3(0)) {
    shape = parts[0]->MakeShape(scale);  // the usual piece: no compound to walk through
    n.parts.push_back(shape);
  } else {
    n.compound = new btCompoundShape(true, static_cast<int>(parts.size()));
    for (Collider* c : parts) {
      btCollisionShape* s = c->MakeShape(scale);
      n.parts.push_back(s);
      // Offsets are scaled like the shapes: a centre of (0, 1, 0) at scale 2 lies 2 above the
      // origin. Rotation comes from the body's pose.
      n.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center * scale)),
                                s);
    }
    shape = n.compound;
  }
  float mass = b.mass;
  // Bullet treats a mass of 0 as static, so such a body would not fall.
  if (!(mass > 0)) {
    Log::Error("RigidBody on \"" + o.Name() + "\": mass must be above 0; using 1");
    mass = 1;
  }
  // Used as it stands when there are no parts to compute from: mass 2 gives 0.2 on each axis.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  if (!parts.empty()) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_angularDamping = 0.05f;
  n.body = new btRigidBody(info);
  const btTransform pose = MakeTransform(o.Position(), o.Rotation());
  n.body->setWorldTransform(pose);
  n.body->setInterpolationWorldTransform(pose);
  n.body->setUserPointer(&n.handle);
  // A body with no solid collider still falls (and its triggers with it) but meets nothing.
  if (parts.empty())
    n.body->setCollisionFlags(n.body->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  world_->addRigidBody(n.body, g::kDynamic, parts.empty() ? 0 : g::kDynamicMask);
  // Must follow addRigidBody, which sets the world's gravity on the body.
  if (!b.useGravity) n.body->setGravity(btVector3(0, 0, 0));
  n.body->updateInertiaTensor();
  n.body->setLinearVelocity(linear);
  n.body->setAngularVelocity(angular);
  n.stamp = o.WorldStamp();
}

void PhysicsWorld::SyncBodyBeforeStep(RigidBody& b, float step) {
  auto& n = b.native_.value;
  SceneObject& o = b.Object();
  if (n.builtKinematic != b.isKinematic ||
      (n.body && (n.builtMass != b.mass || n.builtGravity != b.useGravity)))
    RebuildBody(b);
  if (!n.body) {
    const glm::vec3 p = o.Position();
    // Without a native body, velocity is measured from movement: from x = 1 to x = 1.1 in a step
    // of 0.02 gives 5. The first such step has no earlier position and gives zero.
    n.velocity = n.hasLastPosition ? (p - n.lastPosition) / step : glm::vec3(0);
    n.lastPosition = p;
    n.hasLastPosition = true;
    n.force = n.impulse = n.torque = n.torqueImpulse = glm::vec3(0);
    return;
  }
  // Otherwise a later switch back to kinematic would count the whole simulated path as one step's
  // movement.
  n.hasLastPosition = false;
  // PhysicsStep stores the stamp after writing a pose back, so its own writes do not count as
  // moves here.
  if (o.WorldStamp() != n.stamp) {
    // The game moved the object (or re-parented it): the body jumps to the object's pose.
    if (o.LossyScale() != n.scale) {
      RebuildBody(b);
    } else {
      const btTransform pose = MakeTransform(o.Position(), o.Rotation());
      n.body->setWorldTransform(pose);
      // Bullet may include the interpolation pose in a body's bounds; the old one would stretch
      // them back to where it came from.
      n.body->setInterpolationWorldTransform(pose);
      n.body->updateInertiaTensor();
      world_->updateSingleAabb(n.body);
      n.body->activate(true);
      n.stamp = o.WorldStamp();
    }
  }
  const glm::vec3 zero(0);
  // Returning here lets a resting body fall asleep; activating it every step would keep it awake.
  if (n.force == zero && n.impulse == zero && n.torque == zero && n.torqueImpulse == zero) return;
  n.body->applyCentralForce(ToBt(n.force));
  n.body->applyCentralImpulse(ToBt(n.impulse));
  n.body->applyTorque(ToBt(n.torque));
  n.body->applyTorqueImpulse(ToBt(n.torqueImpulse));
  n.body->activate(true);
  n.force = n.impulse = n.torque = n.torqueImpulse = zero;
  // A torque impulse changes the spin at once, so it is limited before the step as well as after
  // it.
  LimitSpin(b);
}

void PhysicsWorld::LimitSpin(RigidBody& b) {
  btRigidBody* body = b.native_.value.body;
  const btScalar limit = std::max(b.maxAngularSpeed, 0.0f);
  const btScalar speed = body->getAngularVelocity().length();
  // Scales the length and keeps the axis: a spin of 14 with a limit of 7 is halved. The limit is
  // at least 0, so a speed of 0 is not divided by.
  if (speed > limit) body->setAngularVelocity(body->getAngularVelocity() * (limit / speed));
}

}  // namespace tl
