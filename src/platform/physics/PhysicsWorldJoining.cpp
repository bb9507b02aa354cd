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

struct Bounds {
  btVector3 min, max;
};

Bounds BoundsOf(const btCollisionObject& o) {
  Bounds b;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), b.min, b.max);
  return b;
}

bool Overlap(const Bounds& b, const glm::vec3& min, const glm::vec3& max) {
  return b.min.x() <= max.x && b.max.x() >= min.x && b.min.y() <= max.y && b.max.y() >= min.y &&
         b.min.z() <= max.z && b.max.z() >= min.z;
}

}  // namespace

void PhysicsWorld::MeasureMovers() {
  // One box around all of them: they keep together near the player, and a tree made ahead is
  // well outside it.
  const auto& movers = world_->Movers();
  moversMin_ = glm::vec3(1e30f);
  moversMax_ = glm::vec3(-1e30f);
  for (int i = 0; i < movers.size(); ++i) {
    const Bounds b = BoundsOf(*movers[i]);
    moversMin_ = glm::min(moversMin_, ToGlm(b.min) - kJoinMargin);
    moversMax_ = glm::max(moversMax_, ToGlm(b.max) + kJoinMargin);
  }
  moversKnown_ = true;
}

bool PhysicsWorld::FarFromMovers(const btCollisionObject& object) {
  if (!moversKnown_) MeasureMovers();
  return !Overlap(BoundsOf(object), moversMin_, moversMax_);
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
    if (reached(BoundsOf(*c->native_.value.object)))
      Join(*c);
    else
      *stays++ = c;
  }
  waiting_.erase(stays, waiting_.end());
}

void PhysicsWorld::JoinNear(const glm::vec3& min, const glm::vec3& max) {
  JoinWhere([&](const Bounds& b) { return Overlap(b, min, max); });
}

void PhysicsWorld::JoinAlong(const glm::vec3& from, const glm::vec3& to) {
  // The ray's segment against each box, slab by slab: a ray that misses the box misses the
  // shape in it too.
  JoinWhere([&](const Bounds& b) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float o = from[axis], d = to[axis] - from[axis];
      const float lo = b.min[axis], hi = b.max[axis];
      if (std::fabs(d) < 1e-12f) {
        if (o < lo || o > hi) return false;
        continue;
      }
      float t0 = (lo - o) / d, t1 = (hi - o) / d;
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
    const Bounds w = BoundsOf(*c->native_.value.object);
    for (int i = 0; i < movers.size(); ++i) {
      const Bounds m = BoundsOf(*movers[i]);
      // Apart along any one axis is apart; overlapping boxes have a gap of zero.
      const float apart =
          std::max({w.min.x() - m.max.x(), m.min.x() - w.max.x(), w.min.y() - m.max.y(),
                    m.min.y() - w.max.y(), w.min.z() - m.max.z(), m.min.z() - w.max.z(), 0.0f});
      gap = std::min(gap, apart);
    }
  }
  return gap;
}

}  // namespace tl
