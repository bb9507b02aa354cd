/*
 * Checks scene objects themselves: deferred and timed destruction, the handles that notice it,
 * world and local poses under a parent, and copying. Handles are taken while an object lives and
 * asked again after Step, since destruction is carried out there and not in Destroy. The copy test
 * gives a template references into its own hierarchy, which its component remaps through a
 * CloneMap, and then expects the copy to name its own parts.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/CloneMap.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

constexpr float kEps = 1e-4f;
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, kEps)); }

// Holds a reference into its own hierarchy, as a template's behaviour does.
class Holder : public Cloneable<Holder> {
 public:
  ObjectRef part;
  Ref<Holder> self;
  // Stays 0 on a template and reaches 1 on a live copy, which tells whether the creation hook ran.
  int created = 0;
  void OnCreate() override { ++created; }
  // Each field that may point into the copied hierarchy needs its Fix call here, so that a copy
  // refers to its own child and component and not to those of the template.
  void RemapRefs(const CloneMap& m) override {
    m.Fix(part);
    m.Fix(self);
  }
};

}  // namespace

TEST(ObjectTest, DestructionIsDeferredAndHandlesStopBeingLive) {
  Log::SetEcho(false);
  Scene scene;
  SceneObject* parent = scene.CreateObject("p");
  SceneObject* child = scene.CreateObject("c", parent);
  ObjectRef p(parent), c(child);
  scene.Begin();
  scene.Destroy(parent);
  EXPECT_TRUE(p.Live());  // until the end of the frame
  scene.Step(0.01f);
  EXPECT_FALSE(p.Live());
  EXPECT_FALSE(c.Live());  // children go with their parent
  // A new object reusing the slot is not mistaken for the old one.
  SceneObject* again = scene.CreateObject("n");
  EXPECT_FALSE(p.Live());
  EXPECT_TRUE(ObjectRef(again).Live());
}

TEST(ObjectTest, DelayedDestructionCountsScaledSeconds) {
  Scene scene;
  ObjectRef o(scene.CreateObject("o"));
  scene.Begin();
  scene.Destroy(o, 2.0f);
  // 19 steps of 0.1 s make 1.9 s, just short of the 2 s delay.
  for (int i = 0; i < 19; ++i) scene.Step(0.1f);
  EXPECT_TRUE(o.Live());
  scene.SetTimeScale(0);
  // A whole second passes at time scale 0 and must not count; the last 0.1 s at normal speed then
  // completes the delay.
  scene.Step(1.0f);
  EXPECT_TRUE(o.Live());
  scene.SetTimeScale(1);
  scene.Step(0.1f);
  EXPECT_FALSE(o.Live());
}

TEST(ObjectTest, ReparentKeepsWorldPoseAndEulerAnglesReadZeroTo360) {
  Scene scene;
  SceneObject* a = scene.CreateObject("a");
  SceneObject* b = scene.CreateObject("b");
  a->SetPosition({10, 0, 0});
  a->SetLocalEulerAngles({0, 90, 0});
  a->SetLocalScale({2, 2, 2});
  b->SetPosition({10, 0, 5});
  b->SetParent(a);
  EXPECT_TRUE(Near(b->Position(), {10, 0, 5}));
  // The world offset from a is (0, 0, 5). With a turned 90 degrees about y, its local x axis
  // points along world -z, and its scale of 2 halves the distance, which gives -2.5 on x.
  EXPECT_TRUE(Near(b->LocalPosition(), {-2.5f, 0, 0}));
  EXPECT_TRUE(Near(b->LossyScale(), {1, 1, 1}));
  b->DetachFromParent();
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_TRUE(Near(b->Position(), {10, 0, 5}));

  a->SetLocalEulerAngles({0, -60, 0});
  EXPECT_NEAR(a->LocalEulerAngles().y, 300, 1e-3);
  // Forward is +z when unturned, so a yaw of -60 degrees gives (sin -60, 0, cos -60).
  EXPECT_TRUE(Near(a->Forward(), {-0.8660254f, 0, 0.5f}));
  a->SetLocalEulerAngles({65, 0, 0});
  EXPECT_NEAR(a->LocalEulerAngles().x, 65, 1e-3);
  a->LookAt({10, 0, -5});
  EXPECT_TRUE(Near(a->Forward(), {0, 0, -1}));
}

TEST(ObjectTest, TemplateCopiesCarryChildrenAndComponentsWithRefsRemapped) {
  Log::SetEcho(false);
  Scene scene;
  SceneObject* tpl = scene.CreateTemplate("tree");
  SceneObject* piece = scene.CreateObject("piece", tpl);
  piece->SetLocalPosition({0, 1, 0});
  auto* h = tpl->Add<Holder>();
  h->part = piece;
  h->self = h;
  scene.Begin();
  EXPECT_EQ(h->created, 0);  // templates never run
  EXPECT_FALSE(tpl->ActiveInHierarchy());

  SceneObject* copy = scene.Instantiate(*tpl, glm::vec3(3, 0, 7), glm::quat(1, 0, 0, 0));
  auto* hc = copy->Get<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->created, 1);  // creation step ran inside the copy call
  EXPECT_TRUE(copy->ActiveInHierarchy());
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(hc->part.Get(), copy->Child(0));
  EXPECT_EQ(hc->self.Get(), hc);
  // The child's local offset (0, 1, 0) is added to the copy's position (3, 0, 7).
  EXPECT_TRUE(Near(copy->Child(0)->Position(), {3, 1, 7}));

  // Copy under a parent keeps the original's local layout.
  SceneObject* hud = scene.CreateObject("hud");
  hud->SetPosition({100, 100, 0});
  SceneObject* icon = scene.CreateObject("icon", hud);
  icon->SetLocalPosition({5, 6, 0});
  icon->SetActive(false);
  // This overload takes a parent and no pose. The icon's world position is (105, 106, 0), but its
  // local (5, 6, 0) is what the copy must repeat.
  SceneObject* iconCopy = scene.Instantiate(*icon, icon->Parent());
  EXPECT_EQ(iconCopy->Parent(), hud);
  EXPECT_TRUE(Near(iconCopy->LocalPosition(), {5, 6, 0}));
  EXPECT_FALSE(iconCopy->ActiveSelf());  // a hidden original gives a hidden copy
}
