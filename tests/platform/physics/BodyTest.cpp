/*
 * Checks how rigid bodies fall, rest, follow their objects and report contacts, by stepping a
 * scene and reading positions, velocities and the contact log. A crate is a box collider plus a
 * RigidBody; Run() or single steps carry it forward, and its resting height shows which shape the
 * body took. The release test builds its own scene for each case because it needs a fresh parent
 * and piece every time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestKit.h"

using namespace tl;
using namespace tl::testkit;

namespace {

class BodyTest : public PhysicsTest {
 protected:
  // A unit cube, so at rest on the ground its centre is at y = 0.5.
  SceneObject* Crate(glm::vec3 pos) {
    SceneObject* o = Box("crate", pos, glm::vec3(1), false);
    o->Add<RigidBody>();
    return o;
  }
};

TEST_F(BodyTest, FallingBodyLandsOnTheGroundAndAnImpulseMovesIt) {
  SceneObject* crate = Crate({0, 4, 0});
  auto* body = crate->Get<RigidBody>();
  Run(2);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);

  body->AddForce({0, 5, 0}, ForceMode::Impulse);  // mass 1: 5 units per second up
  scene.Step(kStep);
  EXPECT_GT(body->Velocity().y, 4.5f);
  // From y = 0.5, 0.2 seconds at 5 units per second would reach 1.5; the bound of 1 leaves room
  // for gravity's pull.
  Run(0.2f);
  EXPECT_GT(crate->Position().y, 1.0f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsObjectAndIgnoresGravity) {
  SceneObject* o = Box("k", {0, 3, 0}, glm::vec3(1), false);
  auto* body = o->Add<RigidBody>();
  body->isKinematic = true;
  Run(0.5f);
  EXPECT_FLOAT_EQ(o->Position().y, 3);
  o->SetPosition({1, 3, 0});
  scene.Step(kStep);
  // A kinematic body takes its velocity from how far its object was moved: 1 unit in one step is 1
  // / kStep.
  EXPECT_NEAR(body->Velocity().x, 1 / kStep, 1e-2f);
  body->SetKinematic(false);
  Run(1);
  EXPECT_LT(o->Position().y, 1);
}

// Breaking a piece off a parent: every order of the calls must give the same start.
TEST_F(BodyTest, PieceReleasedFromItsParentStartsFromItsObjectsPoseAtTheNextStep) {
  using Call = std::function<void(SceneObject*, RigidBody*)>;
  const Call release = [](SceneObject*, RigidBody* b) { b->SetKinematic(false); };
  const Call push = [](SceneObject*, RigidBody* b) {
    b->AddForce({0, 25, 0}, ForceMode::Impulse);
    b->AddTorque({10, 50, 0}, ForceMode::Impulse);
  };
  const Call show = [](SceneObject* p, RigidBody*) { p->SetActive(true); };
  const Call detach = [](SceneObject* p, RigidBody*) { p->DetachFromParent(); };
  const struct {
    const char* name;
    bool hiddenAtFirst;
    // The orders put the push before and after the release, and on a hidden as well as a shown
    // piece, so an impulse given to a body that can't move yet must be kept, not dropped.
    std::vector<Call> calls;
  } cases[] = {
      {"release, push, show, detach", true, {release, push, show, detach}},
      {"detach, show, release, push", true, {detach, show, release, push}},
      {"push, show, detach, release", true, {push, show, detach, release}},
      {"shown piece: release, push, detach", false, {release, push, detach}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.AddSystem<PhysicsWorld>();
    SceneObject* parent = s.CreateObject("parent");
    SceneObject* piece = s.CreateObject("piece", parent);
    piece->SetLocalPosition({0, 3, 0});
    piece->Add<BoxCollider>()->size = glm::vec3(0.4f);
    auto* body = piece->Add<RigidBody>();
    body->isKinematic = true;
    piece->SetActive(!c.hiddenAtFirst);
    // Steps first with the parent at the origin, so a start from an outdated pose would show as x
    // near 0 instead of 10.
    for (int i = 0; i < 3; ++i) s.Step(kStep);
    parent->SetPosition({10, 0, 0});  // moved in the very frame of the break
    for (const Call& call : c.calls) call(piece, body);
    EXPECT_EQ(piece->Parent(), nullptr);
    s.Step(kStep);
    EXPECT_NEAR(piece->Position().x, 10, 0.05f);
    // The piece starts at the parent's (10, 0, 0) plus its local (0, 3, 0), and the first step
    // adds 25 * kStep of height.
    EXPECT_NEAR(piece->Position().y, 3 + 25 * kStep, 0.05f);
    EXPECT_GT(glm::length(body->AngularVelocity()), 1);
    for (int i = 0; i < 20; ++i) s.Step(kStep);
    EXPECT_GT(piece->Position().y, 5);  // still flying up, not stuck to the old parent
    s.Destroy(piece, 2);
    for (int i = 0; i < 110; ++i) s.Step(kStep);
    EXPECT_EQ(s.Find("piece"), nullptr);
  }
}

TEST_F(BodyTest, BodyTakesItsShapeFromScaledColliders) {
  SceneObject* crate = Crate({0, 4, 0});
  crate->SetLocalScale(glm::vec3(2));
  Run(2);
  // Scale 2 doubles the unit box, so its centre rests at 1 instead of 0.5.
  EXPECT_NEAR(crate->Position().y, 1.0f, 0.03f);  // a 2 x 2 x 2 box
}

TEST_F(BodyTest, BodyIsNotPushedByASolidColliderOfItsOwnChild) {
  SceneObject* crate = Crate({0, 4, 0});
  // Overlaps the crate on purpose: it spans x from 0 to 0.6 and the crate -0.5 to 0.5. Treated as
  // an obstacle, it would shove the crate sideways.
  SceneObject* handle = Box("handle", {0.3f, 4.3f, 0}, glm::vec3(0.6f), false);
  handle->SetParent(crate);
  Run(2);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->Position().x, 0, 0.01f);
}

TEST_F(BodyTest, FallingBodyEntersATriggerOnTheWay) {
  SceneObject* zone = Box("zone", {0, 2, 0}, glm::vec3(3, 0.5f, 3), true);
  Listen(zone);
  SceneObject* crate = Crate({0, 4, 0});
  crate->Get<BoxCollider>()->size = glm::vec3(0.5f);
  Run(2);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "zone:begin:crate");
  EXPECT_NEAR(crate->Position().y, 0.25f, 0.03f);  // a trigger stops nothing
}

TEST_F(BodyTest, BodiesAndMoversThatComeAndGoLeaveTheRestMoving) {
  // Only what can move has its bounds refreshed each step; removals in between must neither
  // lose the others nor leave a gone one behind.
  SceneObject* a = Crate({-3, 4, 0});
  SceneObject* b = Crate({0, 4, 0});
  SceneObject* c = Crate({3, 4, 0});
  SceneObject* zone = Box("zone", {6, 1, 0}, glm::vec3(1), true);
  SceneObject* cap = Mover("cap", {9, 1, 0});
  Listen(zone);
  scene.Step(kStep);
  b->Get<RigidBody>()->SetEnabled(false);  // its collider stays, now static
  scene.Destroy(a);
  Run(2);
  EXPECT_NEAR(b->Position().y, 4, 0.03f);
  EXPECT_NEAR(c->Position().y, 0.5f, 0.03f);
  b->Get<RigidBody>()->SetEnabled(true);
  // Cleared so that front() below can only be an entry made after the capsule moves.
  log.clear();
  cap->SetPosition({6, 1, 0});  // the moved capsule's bounds reach the trigger
  Run(2);
  EXPECT_NEAR(b->Position().y, 0.5f, 0.03f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "zone:begin:cap");
}

}  // namespace
