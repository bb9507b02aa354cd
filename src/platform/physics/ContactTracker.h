#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ObjectRef.h"

class btDispatcher;

namespace tl {

class Component;
class SceneObject;
struct PhysicsHandle;

// Turns Bullet's contact manifolds into begin/last contacts by comparing the pairs that touch
// after each step with those of the step before. A pair is a pair of objects, not of
// colliders: an object with a trigger and a solid met by one collider is one contact, which
// begins once and lasts once per step (the other side is told the first collider it touches).
class ContactTracker {
 public:
  // Reads the manifolds of the step just taken and queues its contacts.
  void Collect(btDispatcher& dispatcher);
  // Hands the queued contacts to every enabled component of both objects. Handlers may
  // destroy objects or switch colliders off; a contact whose side is gone is dropped.
  void Deliver();
  // A collider leaving the world ends its object's pairs, so that coming back begins them
  // again.
  void Forget(const Component* component);
  size_t PairCount() const { return pairs_.size(); }
  // Layers whose objects report no contacts to each other (layers outside 0..31 always do).
  void SetLayersQuiet(int layerA, int layerB, bool quiet);
  bool LayersQuiet(int layerA, int layerB) const;
  // Whether a contact between these two Bullet objects would be heard by no one.
  bool Quiet(const PhysicsHandle* a, const PhysicsHandle* b) const;

 private:
  enum class Kind { TriggerBegin, TriggerLast, CollisionBegin };
  struct Pair {
    const SceneObject* a;  // only compared, never dereferenced
    const SceneObject* b;
    bool trigger;
    bool operator<(const Pair& o) const {
      if (a != o.a) return a < o.a;
      if (b != o.b) return b < o.b;
      return trigger < o.trigger;
    }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
  };
  struct Side {
    ObjectRef object;
    Component* component;
  };
  struct Event {
    Kind kind;
    Side a, b;
  };
  struct Touch {
    Pair pair;
    Side a, b;
    uint64_t first, second;  // the two colliders' ids, low first: picks one per object pair
  };

  static bool Usable(const Side& s);
  static void Notify(Kind kind, const Side& receiver, const Event& e, const Side& other);

  std::vector<Pair> pairs_;  // sorted; the pairs touching after the last step
  std::vector<Touch> touches_;
  std::vector<Pair> next_;
  std::vector<Event> events_;
  uint32_t quiet_[32] = {};  // bit b of entry a: layers a and b are quiet to each other
};

}  // namespace tl
