#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestKit.h"

using namespace tl;
using namespace tl::testkit;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, CapsulePassingThroughTriggerBeginsOnceThenLastsUntilItLeaves) {
  SceneObject* box = Box("box", {0, 1, 0}, glm::vec3(1), true);
  SceneObject* cap = Mover("cap", {-2.9f, 1, 0});
  Listen(box);
  Listen(cap);
  // Overlap while |x| < 1 (half box + radius): x = -0.9 .. 0.85 are steps 8 .. 15.
  std::vector<Events> steps;
  for (int k = 0; k <= 18; ++k) {
    cap->SetPosition({-2.9f + 0.25f * static_cast<float>(k), 1, 0});
    steps.push_back(StepLog());
  }
  for (int k = 0; k <= 18; ++k) {
    SCOPED_TRACE(k);
    Events expected;
    if (k == 8) expected = {"box:begin:cap", "cap:begin:box"};
    if (k > 8 && k <= 15) expected = {"box:last:cap", "cap:last:box"};
    std::sort(steps[k].begin(), steps[k].end());
    EXPECT_EQ(steps[k], expected);
  }
}

TEST_F(ContactTest, ContactNamesTheOtherColliderAndReachesEveryComponentOfBothObjects) {
  SceneObject* box = Box("box", {0, 1, 0}, glm::vec3(1), true);
  SceneObject* cap = Mover("cap", {0, 1, 0});
  ContactLog* boxA = Listen(box);
  ContactLog* boxB = box->Add<ContactLog>();
  ContactLog* capLog = Listen(cap);
  scene.Step(kStep);
  ASSERT_EQ(boxA->seen.size(), 1u);
  ASSERT_EQ(boxB->seen.size(), 1u);
  ASSERT_EQ(capLog->seen.size(), 1u);
  EXPECT_EQ(boxA->seen[0].other, cap);
  EXPECT_EQ(boxA->seen[0].otherCollider, cap->Get<CapsuleCollider>());
  EXPECT_EQ(capLog->seen[0].otherCollider, box->Get<BoxCollider>());
  EXPECT_EQ(capLog->seen[0].Tag(), "Untagged");
}

TEST_F(ContactTest, ColliderSwitchedOnWhileOverlappingBeginsAtTheNextStep) {
  SceneObject* box = Box("box", {0, 1, 0}, glm::vec3(1), true);
  Mover("cap", {0.2f, 1, 0});
  Listen(box);
  auto* trigger = box->Get<BoxCollider>();
  trigger->SetEnabled(false);
  EXPECT_EQ(StepLog(), Events{});
  trigger->SetEnabled(true);
  EXPECT_EQ(StepLog(), Events{"box:begin:cap"});
  EXPECT_EQ(StepLog(), Events{"box:last:cap"});
  // Off and on again between two steps still counts as a new overlap.
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  EXPECT_EQ(StepLog(), Events{"box:begin:cap"});
}

// A tree carries its trigger and its solid trunk on one object: a tool that reaches both in
// one step must meet the tree once, or every hit lands twice.
TEST_F(ContactTest, ColliderMeetingSeveralCollidersOfOneObjectIsOneContact) {
  struct Case {
    const char* name;
    bool toolIsTrigger;
    std::vector<bool> targetTriggers;  // the target object's colliders, in the order made
    Events first, second;              // the target's log in the first and second step
  };
  const Case cases[] = {
      {"trigger tool, trigger and solid",
       true,
       {true, false},
       {"target:begin:tool"},
       {"target:last:tool"}},
      {"trigger tool, two triggers",
       true,
       {true, true},
       {"target:begin:tool"},
       {"target:last:tool"}},
      {"trigger tool, solid and trigger",
       true,
       {false, true},
       {"target:begin:tool"},
       {"target:last:tool"}},
      // A solid tool meets the trigger as a trigger contact and the solid as a collision.
      {"solid tool, trigger and solid",
       false,
       {true, false},
       {"target:begin:tool", "target:hit:tool"},
       {"target:last:tool"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene local;
    local.AddSystem<PhysicsWorld>();
    Events heard;
    SceneObject* target = local.CreateObject("target");
    target->SetPosition({0, 1, 0});
    for (bool trigger : c.targetTriggers) {
      auto* b = target->Add<BoxCollider>();
      b->size = trigger ? glm::vec3(1.0f) : glm::vec3(0.4f);
      b->isTrigger = trigger;
    }
    target->Add<ContactLog>(&heard);
    SceneObject* tool = local.CreateObject("tool");
    tool->SetPosition({0, 1, 0.3f});
    tool->Add<RigidBody>()->isKinematic = true;
    auto* box = tool->Add<BoxCollider>();
    box->size = glm::vec3(0.5f);
    box->isTrigger = c.toolIsTrigger;
    ContactLog* toolLog = tool->Add<ContactLog>();
    local.Begin();
    local.Step(kStep);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, c.first);
    // The tool is told of the collider made first on the target's side.
    ASSERT_FALSE(toolLog->seen.empty());
    EXPECT_EQ(toolLog->seen[0].otherCollider, target->Components()[0].get());
    heard.clear();
    local.Step(kStep);
    EXPECT_EQ(heard, c.second);
  }
}

struct Silencer {
  const char* name;
  void (*apply)(SceneObject* trigger, SceneObject* mover);
};

TEST_F(ContactTest, HiddenObjectsAndDisabledCollidersTouchNothing) {
  const Silencer cases[] = {
      {"hidden trigger", [](SceneObject* t, SceneObject*) { t->SetActive(false); }},
      {"disabled trigger",
       [](SceneObject* t, SceneObject*) { t->Get<BoxCollider>()->SetEnabled(false); }},
      {"hidden mover", [](SceneObject*, SceneObject* m) { m->SetActive(false); }},
      {"mover under a hidden parent",
       [](SceneObject*, SceneObject* m) {
         SceneObject* parent = m->GetScene().CreateObject("parent");
         parent->SetActive(false);
         m->SetParent(parent);
       }},
      {"disabled mover collider",
       [](SceneObject*, SceneObject* m) { m->Get<CapsuleCollider>()->SetEnabled(false); }},
  };
  for (const Silencer& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.AddSystem<PhysicsWorld>();
    Events events;
    SceneObject* t = s.CreateObject("t");
    t->Add<BoxCollider>()->isTrigger = true;
    t->Add<ContactLog>(&events);
    SceneObject* m = s.CreateObject("m");
    m->Add<RigidBody>()->isKinematic = true;
    m->Add<CapsuleCollider>();
    m->Add<ContactLog>(&events);
    s.Begin();
    c.apply(t, m);
    for (int i = 0; i < 5; ++i) s.Step(kStep);
    EXPECT_EQ(events, Events{});
  }
}

TEST_F(ContactTest, StaticCollidersNeverReportToEachOther) {
  SceneObject* trigger = Box("trigger", {0, 1, 0}, glm::vec3(2), true);
  SceneObject* ball = scene.CreateObject("ball");
  ball->SetPosition({0.5f, 1, 0});
  ball->Add<SphereCollider>();
  SceneObject* solid = Box("solid", {0, 1, 0.5f}, glm::vec3(1), false);
  Listen(trigger);
  Listen(ball);
  Listen(solid);
  EXPECT_EQ(StepLog(), Events{});
  ball->SetPosition({0, 1, 0.2f});  // a moved static is still static
  EXPECT_EQ(StepLog(), Events{});
}

TEST_F(ContactTest, KinematicBodyHittingStaticSolidReportsCollisionOncePerContact) {
  SceneObject* wall = Box("wall", {0, 1, 0}, glm::vec3(1), false);
  SceneObject* cap = Mover("cap", {-3, 1, 0});
  Listen(wall);
  Listen(cap);
  int hits = 0;
  for (int k = 0; k < 30; ++k) {
    // In, stay, out, and in again.
    const float x =
        k < 10 ? -3 + 0.3f * static_cast<float>(k) : (k < 15 ? -0.3f : (k < 20 ? -3.0f : -0.3f));
    cap->SetPosition({x, 1, 0});
    for (const std::string& e : StepLog()) {
      EXPECT_TRUE(e == "wall:hit:cap" || e == "cap:hit:wall") << e;
      ++hits;
    }
  }
  EXPECT_EQ(hits, 4);  // two contacts, each reported to both sides
}

TEST_F(ContactTest, ChildColliderOfABodyMovesWithItAndNeverMeetsItsOwnBody) {
  SceneObject* cap = Mover("cap", {-3, 1, 0});
  SceneObject* tool = Box("tool", {-3, 1, 0.5f}, glm::vec3(0.3f), true);
  tool->SetParent(cap);
  SceneObject* target = Box("target", {0, 1, 0.8f}, glm::vec3(0.4f), true);
  Listen(tool);
  Listen(target);
  EXPECT_EQ(StepLog(), Events{});  // the tool overlaps its own capsule: nothing
  cap->SetPosition({0, 1, 0});     // the tool lands in the target; the capsule does not
  Events got = StepLog();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Events{"target:begin:tool", "tool:begin:target"}));
}

// Destroys whatever it touches and switches its own collider off on the second contact.
class Eater : public Cloneable<Eater> {
 public:
  int eaten = 0;
  void OnTriggerBegin(const Contact& c) override {
    ++eaten;
    GetScene().Destroy(c.other);
    if (eaten == 2) Object().Get<CapsuleCollider>()->SetEnabled(false);
  }
};

TEST_F(ContactTest, HandlersMayDestroyObjectsAndSwitchCollidersOffDuringDelivery) {
  SceneObject* cap = Mover("cap", {0, 1, 0});
  auto* eater = cap->Add<Eater>();
  std::vector<SceneObject*> pickups;
  for (int i = 0; i < 4; ++i) {
    pickups.push_back(Box("pickup" + std::to_string(i), {0.1f * static_cast<float>(i), 1, 0},
                          glm::vec3(0.5f), true));
    Listen(pickups.back());
  }
  scene.Step(kStep);
  EXPECT_EQ(eater->eaten, 2);  // the collider went off after the second one
  for (int i = 0; i < 3; ++i) scene.Step(kStep);
  EXPECT_EQ(scene.CountWithTag("Untagged"), 3);  // the capsule and two pickups left
  cap->Get<CapsuleCollider>()->SetEnabled(true);
  scene.Step(kStep);
  EXPECT_EQ(eater->eaten, 4);
  scene.Step(kStep);
  EXPECT_EQ(scene.CountWithTag("Untagged"), 1);
  EXPECT_EQ(world->ColliderCount(), 1u);
}

TEST_F(ContactTest, CopiesOfATemplateCollideIndependently) {
  SceneObject* tpl = scene.CreateTemplate("pickup");
  tpl->Add<BoxCollider>()->isTrigger = true;
  tpl->Add<ContactLog>(&log);
  scene.Begin();
  EXPECT_EQ(world->ColliderCount(), 0u);  // a template never collides
  SceneObject* a = scene.Instantiate(*tpl, {0, 1, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* b = scene.Instantiate(*tpl, {10, 1, 0}, glm::quat(1, 0, 0, 0));
  a->SetName("a");
  b->SetName("b");
  EXPECT_EQ(world->ColliderCount(), 2u);
  SceneObject* cap = Mover("cap", {10, 1, 0});
  cap->Add<ContactLog>();
  EXPECT_EQ(StepLog(), Events{"b:begin:cap"});
  scene.Destroy(b);
  scene.Step(kStep);
  cap->SetPosition({0, 1, 0});
  EXPECT_EQ(StepLog(), Events{"a:begin:cap"});
  EXPECT_EQ(world->ColliderCount(), 2u);
}

}  // namespace

namespace {

// A kinematic capsule on layer 5 inside a trigger and a solid (layer 0), and a ball on layer 5
// falling onto a solid table; every object logs what it hears.
struct QuietRig {
  Scene scene;
  PhysicsWorld* world = scene.AddSystem<PhysicsWorld>();
  Events log;
  SceneObject* ball = nullptr;

  QuietRig() {
    Log::SetEcho(false);
    Box("zone", {0, 1, 0}, glm::vec3(2), true);
    Box("wall", {0.5f, 1, 0}, glm::vec3(0.5f), false);
    Box("table", {5, 0.5f, 0}, glm::vec3(2, 1, 2), false);
    SceneObject* cap = scene.CreateObject("cap");
    cap->SetPosition({0, 1, 0});
    cap->Add<RigidBody>()->isKinematic = true;
    cap->Add<CapsuleCollider>();
    cap->SetLayer(5);
    cap->Add<ContactLog>(&log);
    ball = scene.CreateObject("ball");
    ball->SetLayer(5);
    ball->SetPosition({5, 2, 0});
    ball->Add<SphereCollider>()->radius = 0.25f;
    ball->Add<RigidBody>();
    ball->Add<ContactLog>(&log);
  }
  void Box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger) {
    MakeBox(scene, name, pos, size, trigger)->Add<ContactLog>(&log);
  }
  // What was heard over the steps, each kind of event once, sorted.
  Events Heard(int steps) {
    log.clear();
    for (int k = 0; k < steps; ++k) scene.Step(kStep);
    Events heard = log;
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    return heard;
  }
};

TEST(QuietLayerTest, QuietLayersReportNothingWhileSolidsStillCollide) {
  struct Case {
    const char* name;
    int a, b;
    bool heard;
  } cases[] = {
      {"quiet to each other", 5, 0, false},
      {"either way round", 0, 5, false},
      {"other layers quiet", 5, 7, true},
      {"outside the layers: ignored", 5, 40, true},
  };
  const Events all = {"ball:hit:table", "cap:begin:zone", "cap:hit:wall",   "cap:last:zone",
                      "table:hit:ball", "wall:hit:cap",   "zone:begin:cap", "zone:last:cap"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietRig rig;
    rig.world->SetLayerContactsReported(c.a, c.b, false);
    EXPECT_EQ(rig.world->LayerContactsReported(5, 0), c.heard);
    EXPECT_EQ(rig.Heard(75), c.heard ? all : Events{});
    EXPECT_NEAR(rig.ball->Position().y, 1.25f, 0.03f);  // landed on the table either way
  }
}

TEST(QuietLayerTest, ContactsBeginAgainOnceTheLayersHearEachOtherAgain) {
  QuietRig rig;
  rig.world->SetLayerContactsReported(5, 0, false);
  EXPECT_EQ(rig.Heard(75), Events{});
  rig.world->SetLayerContactsReported(5, 0, true);
  // Still overlapping: each contact begins at the first step heard, the resting ball's too.
  EXPECT_EQ(rig.Heard(1), (Events{"ball:hit:table", "cap:begin:zone", "cap:hit:wall",
                                  "table:hit:ball", "wall:hit:cap", "zone:begin:cap"}));
  EXPECT_EQ(rig.Heard(1), (Events{"cap:last:zone", "zone:last:cap"}));
}

}  // namespace
