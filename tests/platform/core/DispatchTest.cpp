// The frame's hooks reach exactly the components that listen, in creation order, and changes
// made from inside a hook (enabling, disabling, hiding, destroying, creating) take effect the
// way the frame order promises, in the same pass for those not yet visited.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

std::vector<std::string> gCalls;

// Records every hook; an action set for a hook runs once, the next time that hook is called.
class Actor : public Cloneable<Actor> {
 public:
  explicit Actor(std::string name = "") : label(std::move(name)) {}
  std::string label;
  std::map<std::string, std::function<void()>> once;

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnGui() override { Note("gui"); }
  void OnTeardown() override { Note("teardown"); }

 private:
  void Note(const std::string& hook) {
    gCalls.push_back(label + ":" + hook);
    auto it = once.find(hook);
    if (it == once.end()) return;
    auto action = std::move(it->second);
    once.erase(it);
    action();
  }
};

// Listens to the late step only: the other passes must not reach it.
class LateOnly : public Cloneable<LateOnly> {
 public:
  void OnLateFrame() override { gCalls.push_back("late-only:late"); }
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    Log::SetEcho(false);
    scene.SetTimeScale(0);  // no fixed steps unless a test asks; per-frame steps still run
  }
  Actor* Make(const std::string& label, SceneObject* parent = nullptr) {
    return scene.CreateObject(label, parent)->Add<Actor>(label);
  }
  // One frame, then the GUI pass, as the runner makes it: every call since the last one.
  std::vector<std::string> Frame() {
    scene.Step(0.01f);
    scene.RunGuiPass();
    std::vector<std::string> out;
    out.swap(gCalls);
    return out;
  }
  Scene scene;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(DispatchTest, EveryPassRunsInCreationOrderAndOnlyReachesListeners) {
  Actor* a = Make("a");
  scene.CreateObject("l")->Add<LateOnly>();
  Make("b");
  scene.Begin();
  gCalls.clear();
  scene.SetTimeScale(1);
  scene.Step(0.02f);  // one fixed step
  scene.RunGuiPass();
  EXPECT_EQ(gCalls, (Calls{"a:first", "b:first", "a:physics", "b:physics", "a:frame", "b:frame",
                           "a:late", "late-only:late", "b:late", "a:gui", "b:gui"}));
  scene.SetTimeScale(0);
  gCalls.clear();
  // A component that leaves and comes back keeps its place in the order.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls{"a:disable", "a:enable", "a:frame", "b:frame", "a:late",
                            "late-only:late", "b:late", "a:gui", "b:gui"}));
}

TEST_F(DispatchTest, ChangesMadeInsideAHookReachTheRestOfThePass) {
  Actor* a = Make("a");
  Actor* b = Make("b");
  Actor* c = Make("c");
  Actor* d = Make("d");
  Actor* e = Make("e");
  SceneObject* holder = scene.CreateObject("holder");
  Make("f", holder);  // its parent is hidden below
  Frame();
  a->SetEnabled(false);  // the two leave before the frame: no per-frame step for either
  e->SetEnabled(false);
  Frame();

  // From b's per-frame step: a (already visited, earlier) and e (later) come back, c goes,
  // d's object is destroyed (it still runs to the end of the frame), f's parent is hidden, and
  // a new object is made (created and enabled at once, first frame on the next frame).
  b->once["frame"] = [&] {
    a->SetEnabled(true);
    e->SetEnabled(true);
    c->SetEnabled(false);
    scene.Destroy(&d->Object());
    holder->SetActive(false);
    scene.CreateObject("n")->Add<Actor>("n");
  };
  EXPECT_EQ(Frame(), (Calls{"b:frame", "a:enable", "e:enable", "c:disable", "f:disable", "n:create",
                            "n:enable", "d:frame", "e:frame", "a:late", "b:late", "d:late",
                            "e:late", "d:disable", "d:teardown", "a:gui", "b:gui", "e:gui"}));
  EXPECT_EQ(Frame(), (Calls{"n:first", "a:frame", "b:frame", "e:frame", "n:frame", "a:late",
                            "b:late", "e:late", "n:late", "a:gui", "b:gui", "e:gui", "n:gui"}));
}

TEST_F(DispatchTest, AComponentThatLeavesDuringItsOwnHookIsNotVisitedAgain) {
  Actor* a = Make("a");
  Actor* b = Make("b");
  Actor* c = Make("c");
  Frame();
  // b hides its own object in the per-frame step and destroys it in the late one of the next.
  b->once["frame"] = [&] { b->Object().SetActive(false); };
  EXPECT_EQ(Frame(), (Calls{"a:frame", "b:frame", "b:disable", "c:frame", "a:late", "c:late",
                            "a:gui", "c:gui"}));
  b->Object().SetActive(true);
  b->once["late"] = [&] {
    scene.Destroy(&b->Object());
    c->SetEnabled(false);
    c->SetEnabled(true);
  };
  EXPECT_EQ(Frame(),
            (Calls{"b:enable", "a:frame", "b:frame", "c:frame", "a:late", "b:late", "c:disable",
                   "c:enable", "c:late", "b:disable", "b:teardown", "a:gui", "c:gui"}));
  (void)a;
}

TEST_F(DispatchTest, FirstFrameComesBeforeTheFirstPhysicsAndPerFrameStepsOfALateComer) {
  scene.SetTimeScale(1);
  Make("a");
  scene.Begin();
  scene.Step(0.01f);
  Actor* late = Make("z");
  late->SetEnabled(false);
  gCalls.clear();
  scene.Step(0.02f);
  EXPECT_EQ(gCalls, (Calls{"a:physics", "a:frame", "a:late"}));
  gCalls.clear();
  late->SetEnabled(true);
  scene.Step(0.02f);
  EXPECT_EQ(gCalls, (Calls{"z:enable", "z:first", "a:physics", "z:physics", "a:frame", "z:frame",
                           "a:late", "z:late"}));
}

TEST_F(DispatchTest, TemplatesAndTheirCopiesBeforeBeginRunNothingUntilLive) {
  SceneObject* tpl = scene.CreateTemplate("tpl");
  tpl->Add<Actor>("t");
  scene.Begin();
  EXPECT_EQ(Frame(), Calls{});
  scene.Instantiate(*tpl, glm::vec3(0), glm::quat(1, 0, 0, 0));  // created inside the call
  EXPECT_EQ(Frame(), (Calls{"t:create", "t:enable", "t:first", "t:frame", "t:late", "t:gui"}));
}

namespace {
// Hides its per-frame step from view: it must still be called.
class PrivateHook : public Cloneable<PrivateHook> {
 private:
  void OnFrame() override { gCalls.push_back("private:frame"); }
};
// Overrides through a class in between.
class MiddleFrame : public Component {
 public:
  void OnFrame() override { gCalls.push_back("middle:frame"); }
};
class FromMiddle : public Cloneable<FromMiddle, MiddleFrame> {};
}  // namespace

TEST_F(DispatchTest, HooksOverriddenOutOfViewOrInAClassBetweenAreCalled) {
  scene.CreateObject("p")->Add<PrivateHook>();
  scene.CreateObject("m")->Add<FromMiddle>();
  scene.Begin();
  EXPECT_EQ(Frame(), (Calls{"private:frame", "middle:frame"}));
  EXPECT_EQ(HooksOf<FromMiddle>(), HookBit(Hook::Frame));
  EXPECT_EQ(HooksOf<LateOnly>(), HookBit(Hook::LateFrame));
}
