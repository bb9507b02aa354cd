/*
 * Keeps a second list, movers_, beside Bullet's own, so that the bounds pass of each step visits
 * only objects that can move. Objects enter it after Bullet has added them, when their place in
 * the world is known, and leave it before Bullet removes them. The kinematic pass needs no such
 * list and walks Bullet's non-static bodies.
 */
#include "platform/physics/DynamicsWorld.h"

namespace tl {

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  Track(object);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  Track(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  // Bullet's rigid body removal ends up here as well.
  Untrack(object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  Untrack(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::Track(btCollisionObject* object) {
  if (object->isStaticObject() || object->getWorldArrayIndex() < 0) return;
  // Bullet's addRigidBody calls the virtual addCollisionObject, so a body arrives here twice and
  // must be listed once.
  if (movers_.findLinearSearch(object) == movers_.size()) movers_.push_back(object);
}

void DynamicsWorld::Untrack(btCollisionObject* object) {
  const int i = movers_.findLinearSearch(object);
  if (i == movers_.size()) return;
  for (int k = i + 1; k < movers_.size(); ++k) movers_[k - 1] = movers_[k];
  movers_.pop_back();
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  // Removals reorder the world's list; the broadphase must see the moves in its order.
  for (int i = 1; i < movers_.size(); ++i) {
    // Insertion sort, cheap on a nearly sorted list. If a removal gives the last of indices 1, 4,
    // 7 the index 2, only that one shifts: 1, 2, 4.
    btCollisionObject* o = movers_[i];
    int k = i;
    for (; k > 0 && movers_[k - 1]->getWorldArrayIndex() > o->getWorldArrayIndex(); --k)
      movers_[k] = movers_[k - 1];
    movers_[k] = o;
  }
  for (int i = 0; i < movers_.size(); ++i)
    if (movers_[i]->isActive()) updateSingleAabb(movers_[i]);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  // Each body's own state only: the order does not matter.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace tl
