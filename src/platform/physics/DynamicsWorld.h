#pragma once
#include <btBulletDynamicsCommon.h>

namespace tl {

// Bullet's discrete world with its per-step passes over every object narrowed to the objects
// that can move. Most of the world is resting statics (hundreds of trees); the passes they
// cannot take part in are skipped, in the same order as before, so a run replays the same.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::addRigidBody;
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

  // Everything added as not static: the objects that can move.
  const btAlignedObjectArray<btCollisionObject*>& Movers() const { return movers_; }

 protected:
  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;

 private:
  void Track(btCollisionObject* object);
  void Untrack(btCollisionObject* object);

  // The objects added as not static: only they are ever awake (statics are put to sleep when
  // added and nothing wakes them). Kept in the order of the world's own list.
  btAlignedObjectArray<btCollisionObject*> movers_;
};

}  // namespace tl
