#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsHandle.h"

namespace tl {

namespace {

// Pairs whose contact points the solver keeps up to date.
bool Resolved(const btCollisionObject* a, const btCollisionObject* b) {
  return a->hasContactResponse() && b->hasContactResponse() &&
         (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject());
}

bool InLayerRange(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void ContactTracker::SetLayersQuiet(int layerA, int layerB, bool quiet) {
  if (!InLayerRange(layerA) || !InLayerRange(layerB)) return;
  const auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
  if (quiet) {
    quiet_[a] |= 1u << b;
    quiet_[b] |= 1u << a;
  } else {
    quiet_[a] &= ~(1u << b);
    quiet_[b] &= ~(1u << a);
  }
}

bool ContactTracker::LayersQuiet(int layerA, int layerB) const {
  if (!InLayerRange(layerA) || !InLayerRange(layerB)) return false;
  return (quiet_[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

bool ContactTracker::Quiet(const PhysicsHandle* a, const PhysicsHandle* b) const {
  return a && b && a->object && b->object && LayersQuiet(a->object->Layer(), b->object->Layer());
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  touches_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const auto* h0 = static_cast<const PhysicsHandle*>(o0->getUserPointer());
    const auto* h1 = static_cast<const PhysicsHandle*>(o1->getUserPointer());
    // Resting simulated contacts sit a hair above zero between solver passes.
    const bool solid = Resolved(o0, o1);
    if (Quiet(h0, h1)) {
      if (!solid) m->clearManifold();  // the narrowphase no longer fills it (see PhysicsWorld)
      continue;
    }
    const btScalar reach = solid ? btScalar(0.01) : btScalar(0);
    bool touching = false;
    for (int p = 0; p < m->getNumContacts() && !touching; ++p)
      touching = m->getContactPoint(p).getDistance() <= reach;
    // Nothing resolves these points, so stale ones would keep a pair alive: start afresh.
    if (!solid) m->clearManifold();
    if (!touching || !h0 || !h1 || !h0->object || !h1->object) continue;
    if (!h0->mover && !h1->mover) continue;  // two statics never report
    if (h0->mover == h1->mover) continue;    // parts of one body
    const uint64_t id0 = h0->component->Id(), id1 = h1->component->Id();
    Touch t{{h0->object, h1->object, h0->trigger || h1->trigger},
            {ObjectRef(h0->object), h0->component},
            {ObjectRef(h1->object), h1->component},
            std::min(id0, id1),
            std::max(id0, id1)};
    if (t.pair.b < t.pair.a) {
      std::swap(t.pair.a, t.pair.b);
      std::swap(t.a, t.b);
    }
    touches_.push_back(t);
  }
  // Within one object pair the colliders made first speak for it, whatever the addresses.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (!(x.pair == y.pair)) return x.pair < y.pair;
    return std::make_pair(x.first, x.second) < std::make_pair(y.first, y.second);
  });

  next_.clear();
  const size_t firstNew = events_.size();
  for (const Touch& t : touches_) {
    // One object pair, several manifolds or several colliders on a side: one contact.
    if (!next_.empty() && next_.back() == t.pair) continue;
    next_.push_back(t.pair);
    const bool known = std::binary_search(pairs_.begin(), pairs_.end(), t.pair);
    // The side made first hears first; the pair's own order is by address, which another
    // heap layout (another build, the browser) turns round.
    const bool aFirst = t.a.component->Id() <= t.b.component->Id();
    const Side& first = aFirst ? t.a : t.b;
    const Side& second = aFirst ? t.b : t.a;
    if (t.pair.trigger)
      events_.push_back({known ? Kind::TriggerLast : Kind::TriggerBegin, first, second});
    else if (!known)
      events_.push_back({Kind::CollisionBegin, first, second});
  }
  pairs_.swap(next_);
  // Deliver in the order the components were made, not in the order of their addresses, so
  // a run replays the same way every time.
  auto key = [](const Event& e) {
    const uint64_t a = e.a.component->Id(), b = e.b.component->Id();
    return std::make_pair(std::min(a, b), std::max(a, b));
  };
  std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(firstNew), events_.end(),
                   [&](const Event& x, const Event& y) { return key(x) < key(y); });
}

bool ContactTracker::Usable(const Side& s) {
  const SceneObject* o = s.object.Get();
  return o && !o->IsDestroying() && o->ActiveInHierarchy() && s.component->Enabled();
}

void ContactTracker::Notify(Kind kind, const Side& receiver, const Event& e, const Side& other) {
  // By index: a handler may add components to its own object.
  for (size_t k = 0;; ++k) {
    if (!Usable(e.a) || !Usable(e.b)) return;
    SceneObject* o = receiver.object.Get();
    if (k >= o->Components().size()) return;
    Component* c = o->Components()[k].get();
    // A component without contact hooks would only run the empty defaults.
    if (!c->Enabled() || !c->Listens(Hook::Contacts)) continue;
    const Contact contact{other.object.Get(), other.component};
    switch (kind) {
      case Kind::TriggerBegin: c->OnTriggerBegin(contact); break;
      case Kind::TriggerLast: c->OnTriggerLast(contact); break;
      case Kind::CollisionBegin: c->OnCollisionBegin(contact); break;
    }
  }
}

void ContactTracker::Deliver() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    Notify(e.kind, e.a, e, e.b);
    Notify(e.kind, e.b, e, e.a);
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void ContactTracker::Forget(const Component* component) {
  const SceneObject* object = &component->Object();
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                              [object](const Pair& p) { return p.a == object || p.b == object; }),
               pairs_.end());
}

}  // namespace tl
