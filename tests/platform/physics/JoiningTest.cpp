// Static colliders made far from anything that moves join the broadphase a few a step: what
// waits is out of everyone's reach, so contacts, walks and rays come out as if all had joined
// at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestKit.h"

using namespace tl;
using namespace tl::testkit;

namespace {

// A walker and a kinematic mover going up a lane of trigger boxes and solid posts, with rows
// made along the way: far ahead, right beside the mover, and where the mover is then carried.
// Returns every contact and, each step, where the two stand.
Events Play(bool staggered) {
  Log::SetEcho(false);
  Scene scene;
  auto* world = scene.AddSystem<PhysicsWorld>();
  world->SetStaggeredJoining(staggered);
  Events out;
  auto box = [&](const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger) {
    MakeBox(scene, name, at, size, trigger)->Add<ContactLog>(&out);
  };
  auto row = [&](const std::string& name, float z) {
    for (int i = 0; i < 6; ++i) {
      const float x = -6.0f + 2.4f * static_cast<float>(i);
      box(name + "T" + std::to_string(i), {x, 1, z}, {1.6f, 2, 1.6f}, true);
      box(name + "S" + std::to_string(i), {x + 1.2f, 1, z}, {0.4f, 2, 0.4f}, false);
    }
  };
  for (int r = 0; r < 8; ++r) row("r" + std::to_string(r), 4.0f + 3.0f * static_cast<float>(r));

  SceneObject* walker = scene.CreateObject("walker");
  walker->SetPosition({-1.5f, 0, 0});
  auto* cc = walker->Add<CharacterController>();
  walker->Add<ContactLog>(&out);
  SceneObject* mover = scene.CreateObject("mover");
  mover->SetPosition({2, 1, 0});
  mover->Add<RigidBody>()->isKinematic = true;
  mover->Add<CapsuleCollider>();
  mover->Add<ContactLog>(&out);
  scene.Begin();

  for (int step = 0; step < 300; ++step) {
    if (step == 40) row("ahead", 60);
    if (step == 60) row("beside", mover->Position().z + 1.5f);
    if (step == 90) {
      row("there", 80);
      mover->SetPosition({2, 1, 80});  // carried into a row made in the same step
    }
    if (step == 200) mover->SetPosition({2, 1, 58});  // back to the far row, long since made
    cc->Move({0.004f * static_cast<float>(step % 7), -0.04f, 0.09f});
    mover->Translate({0, 0, 0.08f});
    scene.Step(kStep);
    char where[96];
    std::snprintf(where, sizeof where, "%d %.6f %.6f %.6f | %.6f", step, walker->Position().x,
                  walker->Position().y, walker->Position().z, mover->Position().z);
    out.push_back(where);
  }
  RaycastHit hit;
  row("late", 300);  // a ray at once finds what was made a moment ago, however far
  const bool seen = world->Raycast({{-6, 1, 290}, {0, 0, 1}}, 100, ~0u, hit);
  out.push_back(seen && hit.object ? "ray:" + hit.object->Name() : "ray:none");
  return out;
}

TEST(Joining, ContactsWalksAndRaysAreTheSameAsIfEveryColliderJoinedAtOnce) {
  const Events atOnce = Play(false);
  const Events staggered = Play(true);
  size_t same = 0;
  while (same < atOnce.size() && same < staggered.size() && atOnce[same] == staggered[same]) ++same;
  auto at = [&](const Events& e) { return same < e.size() ? e[same] : std::string("(end)"); };
  EXPECT_TRUE(same == atOnce.size() && same == staggered.size())
      << "first difference: " << at(atOnce) << " / " << at(staggered);
  EXPECT_EQ(atOnce.back(), "ray:lateT0");
  // The walk met the lane: it entered triggers and was held by posts on the way.
  int begins = 0;
  for (const std::string& e : atOnce) begins += e.find(":begin:") != std::string::npos;
  EXPECT_GT(begins, 10);
}

TEST(Joining, FarStaticsWaitAndJoinAFewAStepNearOnesAtOnce) {
  Log::SetEcho(false);
  Scene scene;
  auto* world = scene.AddSystem<PhysicsWorld>();
  SceneObject* mover = scene.CreateObject("mover");
  mover->Add<RigidBody>()->isKinematic = true;
  mover->Add<CapsuleCollider>();
  scene.Begin();
  scene.Step(kStep);

  auto make = [&](int n, float z) {
    for (int i = 0; i < n; ++i) {
      SceneObject* o = scene.CreateObject("b");
      o->SetPosition({static_cast<float>(i), 1, z});
      o->Add<BoxCollider>();
    }
  };
  make(10, 40);
  scene.Step(kStep);
  EXPECT_EQ(world->WaitingColliders(), 10u - PhysicsWorld::kJoinsPerStep);
  scene.Step(kStep);
  scene.Step(kStep);
  EXPECT_EQ(world->WaitingColliders(), 0u);

  make(3, 2);  // within reach of the mover
  scene.Step(kStep);
  EXPECT_EQ(world->WaitingColliders(), 0u);

  make(6, 40);
  world->Flush();
  ASSERT_EQ(world->WaitingColliders(), 6u);
  RaycastHit hit;  // a ray joins what it crosses, and only that
  ASSERT_TRUE(world->Raycast({{0, 1, 10}, {0, 0, 1}}, 100, ~0u, hit));
  EXPECT_NEAR(hit.point.z, 39.5f, 1e-3f);
  EXPECT_EQ(world->WaitingColliders(), 5u);
  scene.Step(kStep);
  scene.Step(kStep);

  make(6, 40);
  world->SetStaggeredJoining(false);
  scene.Step(kStep);
  EXPECT_EQ(world->WaitingColliders(), 0u) << "off: every collider joins as it is built";
}

}  // namespace
