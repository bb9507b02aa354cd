// Static colliders built far from everything that moves join Bullet's broadphase a few a step
// instead of all at once. An insertion walks both of the broadphase's trees; a row of new
// trees is twenty of them, and a land's first rows hundreds. Until it joins, a waiting
// collider is out of reach of every mover (kJoinMargin around each, checked before every
// step), so no contact and no pair comes or goes any differently.
#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace tl {

namespace g = physics_group;

namespace {

// An object's bounds as Bullet works them out for its broadphase.
void BoundsOf(const btCollisionObject& o, glm::vec3& min, glm::vec3& max) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  min = ToGlm(lo);
  max = ToGlm(hi);
}

bool Overlap(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB,
             const glm::vec3& maxB) {
  return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y &&
         minA.z <= maxB.z && maxA.z >= minB.z;
}

}  // namespace

void PhysicsWorld::MeasureMovers() {
  // One box around all of them: they keep together near the player, and a tree made ahead is
  // well outside it.
  const auto& movers = world_->Movers();
  moversMin_ = glm::vec3(1e30f);
  moversMax_ = glm::vec3(-1e30f);
  for (int i = 0; i < movers.size(); ++i) {
    glm::vec3 min, max;
    BoundsOf(*movers[i], min, max);
    moversMin_ = glm::min(moversMin_, min - kJoinMargin);
    moversMax_ = glm::max(moversMax_, max + kJoinMargin);
  }
  moversKnown_ = true;
}

bool PhysicsWorld::WaitIfFar(Collider& c) {
  auto& n = c.native_.value;
  if (!moversKnown_) MeasureMovers();
  MeasureWaiting(c);
  if (Overlap(n.waitMin, n.waitMax, moversMin_, moversMax_)) return false;
  n.waiting = true;
  waiting_.push_back(&c);
  return true;
}

void PhysicsWorld::MeasureWaiting(Collider& c) {
  auto& n = c.native_.value;
  BoundsOf(*n.object, n.waitMin, n.waitMax);
}

void PhysicsWorld::Join(Collider& c) {
  auto& n = c.native_.value;
  n.waiting = false;
  world_->addCollisionObject(n.object, g::kStatic, g::kStaticMask);
  // Sleeping statics are skipped by Bullet's per-step bounds update.
  n.object->setActivationState(ISLAND_SLEEPING);
}

template <class Reached>
void PhysicsWorld::JoinWhere(Reached reached) {
  // Keeps the order of the ones that wait on.
  auto stays = waiting_.begin();
  for (Collider* c : waiting_) {
    if (reached(c->native_.value.waitMin, c->native_.value.waitMax))
      Join(*c);
    else
      *stays++ = c;
  }
  waiting_.erase(stays, waiting_.end());
}

void PhysicsWorld::JoinNear(const glm::vec3& min, const glm::vec3& max) {
  JoinWhere([&](const glm::vec3& lo, const glm::vec3& hi) { return Overlap(lo, hi, min, max); });
}

void PhysicsWorld::JoinAlong(const glm::vec3& from, const glm::vec3& to) {
  // The ray's segment against each box, slab by slab: a ray that misses the box misses the
  // shape in it too.
  JoinWhere([&](const glm::vec3& lo, const glm::vec3& hi) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float o = from[axis], d = to[axis] - from[axis];
      if (std::fabs(d) < 1e-12f) {
        if (o < lo[axis] || o > hi[axis]) return false;
        continue;
      }
      float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  });
}

void PhysicsWorld::JoinNearMovers() {
  MeasureMovers();
  JoinNear(moversMin_, moversMax_);
}

void PhysicsWorld::JoinFirst(size_t count) {
  count = std::min(count, waiting_.size());
  for (size_t i = 0; i < count; ++i) Join(*waiting_[i]);
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
}

float PhysicsWorld::WaitingClearance() const {
  float gap = std::numeric_limits<float>::infinity();
  const auto& movers = world_->Movers();
  for (const Collider* c : waiting_) {
    const auto& w = c->native_.value;
    for (int i = 0; i < movers.size(); ++i) {
      glm::vec3 min, max;
      BoundsOf(*movers[i], min, max);
      // Apart along any one axis is apart; overlapping boxes have a gap of zero.
      const float apart =
          std::max({w.waitMin.x - max.x, min.x - w.waitMax.x, w.waitMin.y - max.y,
                    min.y - w.waitMax.y, w.waitMin.z - max.z, min.z - w.waitMax.z, 0.0f});
      gap = std::min(gap, apart);
    }
  }
  return gap;
}

}  // namespace tl
