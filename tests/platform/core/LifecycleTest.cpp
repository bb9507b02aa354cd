/*
 * Pins the order in which a scene calls the hooks of its components, from creation through frames
 * to hiding and enabling again. A recording component appends its label and the hook's name to one
 * global list; a test drives the scene with Step and compares the list with the exact sequence it
 * expects. The list outlives a single test, so the fixture empties it before each one, and tests
 * clear it between phases to look at the latest step alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

std::vector<std::string> gEvents;

// Records every hook it receives, tagged with its label.
class Recorder : public Cloneable<Recorder> {
 public:
  explicit Recorder(std::string name = "") : label(std::move(name)) {}
  std::string label;
  void OnCreate() override { gEvents.push_back(label + ":create"); }
  void OnEnable() override { gEvents.push_back(label + ":enable"); }
  void OnDisable() override { gEvents.push_back(label + ":disable"); }
  void OnFirstFrame() override { gEvents.push_back(label + ":first"); }
  void OnFrame() override { gEvents.push_back(label + ":frame"); }
  void OnLateFrame() override { gEvents.push_back(label + ":late"); }
  void OnPhysicsStep() override {
    if (recordPhysics) gEvents.push_back(label + ":physics");
  }
  bool recordPhysics = true;
  void OnTeardown() override { gEvents.push_back(label + ":teardown"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    Log::SetEcho(false);
  }
  Scene scene;
};

}  // namespace

TEST_F(LifecycleTest, CreationAndEnablingOfTheWholeSceneComeBeforeAnyFirstFrame) {
  scene.CreateObject("a")->Add<Recorder>("a");
  scene.CreateObject("b")->Add<Recorder>("b");
  // Begin is not called here, so this Step also has to start the scene. 0.02 s is exactly one
  // fixed step, hence one physics entry per object.
  scene.Step(0.02f);
  const std::vector<std::string> expected = {"a:create", "a:enable", "b:create",  "b:enable",
                                             "a:first",  "b:first",  "a:physics", "b:physics",
                                             "a:frame",  "b:frame",  "a:late",    "b:late"};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(LifecycleTest, RuntimeObjectIsCreatedInsideTheCallAndStartsNextFrame) {
  scene.Begin();
  scene.CreateObject("late")->Add<Recorder>("x");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"x:create", "x:enable"}));
  gEvents.clear();
  scene.Step(0.01f);  // below one fixed step: no physics
  EXPECT_EQ(gEvents, (std::vector<std::string>{"x:first", "x:frame", "x:late"}));
}

TEST_F(LifecycleTest, HiddenObjectsAndDisabledComponentsRunNothing) {
  SceneObject* parent = scene.CreateObject("parent");
  SceneObject* child = scene.CreateObject("child", parent);
  auto* r = child->Add<Recorder>("c");
  // The 0.01 s steps below add up to a 0.02 s fixed step, so physics entries would otherwise turn
  // up in some of the lists.
  r->recordPhysics = false;
  scene.Step(0.01f);
  gEvents.clear();

  parent->SetActive(false);
  // Hiding the parent changes the child's effective state but not its own flag, so showing the
  // parent again is enough to bring the child back.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  scene.Step(0.01f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c:disable"}));

  gEvents.clear();
  parent->SetActive(true);
  r->SetEnabled(false);
  scene.Step(0.01f);
  // The two changes are not merged into nothing: each calls its hook, and the frame after them
  // adds no entry.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c:enable", "c:disable"}));

  gEvents.clear();
  r->SetEnabled(true);
  scene.Step(0.01f);
  // There is no second c:first, because the first-frame hook was used up by the Step before the
  // hiding.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c:enable", "c:frame", "c:late"}));
}

TEST_F(LifecycleTest, ObjectCreatedHiddenIsCreatedWhenFirstShown) {
  scene.Begin();
  SceneObject* o = scene.CreateObject("o");
  // Must come before Add, which in a begun scene runs the creation hook at once on a visible
  // object.
  o->SetActive(false);
  o->Add<Recorder>("h");
  EXPECT_TRUE(gEvents.empty());
  o->SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"h:create", "h:enable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  scene.CreateObject("p")->Add<Recorder>("p");
  // Empties the list as it counts, so each result covers only the Step just made.
  auto count = [&] {
    int n = 0;
    for (auto& e : gEvents) n += e == "p:physics";
    gEvents.clear();
    return n;
  };
  scene.Step(0.1f);
  EXPECT_EQ(count(), 5);
  scene.SetTimeScale(0);
  scene.Step(0.1f);
  EXPECT_EQ(count(), 0);
  scene.SetTimeScale(0.5f);
  // 0.08 s at half speed is 0.04 s of scaled time, which is two fixed steps of 0.02 s.
  scene.Step(0.08f);
  EXPECT_EQ(count(), 2);
  // Per-frame steps keep running at time scale 0 (that is how a pause is left).
  scene.SetTimeScale(0);
  scene.Step(0.1f);
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "p:frame"), gEvents.end());
}
