// Typed look-ups keep their answers between calls; they must still see every component that
// arrives or goes afterwards, or a behaviour would hold on to a stale (or freed) one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"

using namespace tl;

namespace {

class Base : public Cloneable<Base> {};
class Derived : public Cloneable<Derived, Base> {};
class Other : public Cloneable<Other> {};
// A second base: the index must hand out the right address for it, not the component's.
struct Marker {
  virtual ~Marker() = default;
  int mark = 7;
};
class Marked : public Cloneable<Marked>, public Marker {};

struct ServiceA : SceneSystem {};
struct ServiceB : SceneSystem {};

template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
  std::vector<std::string> out;
  for (T* c : found) out.push_back(c->Object().Name());
  return out;
}

using Names_ = std::vector<std::string>;

}  // namespace

TEST(LookupTest, GetSeesComponentsAddedAfterAnEarlierAnswer) {
  Log::SetEcho(false);
  Scene scene;
  SceneObject* o = scene.CreateObject("o");
  EXPECT_EQ(o->Get<Base>(), nullptr);
  EXPECT_EQ(o->Get<Other>(), nullptr);
  Derived* d = o->Add<Derived>();
  EXPECT_EQ(o->Get<Base>(), d);  // a derived type answers for its base
  EXPECT_EQ(o->Get<Derived>(), d);
  EXPECT_EQ(o->Get<Other>(), nullptr);
  Base* b = o->Add<Base>();
  EXPECT_EQ(o->Get<Base>(), d) << "the first one stays the answer";
  Other* x = o->Add<Other>();
  EXPECT_EQ(o->Get<Other>(), x);
  // A copy answers with its own components, not the original's.
  SceneObject* copy = scene.Instantiate(*o, glm::vec3(0), glm::quat(1, 0, 0, 0));
  EXPECT_NE(copy->Get<Base>(), d);
  EXPECT_EQ(&copy->Get<Base>()->Object(), copy);
  (void)b;
}

TEST(LookupTest, SystemSeesServicesAddedAfterAnEarlierAnswer) {
  Scene scene;
  EXPECT_EQ(scene.System<ServiceB>(), nullptr);
  auto* a = scene.AddSystem<ServiceA>();
  EXPECT_EQ(scene.System<ServiceA>(), a);
  EXPECT_EQ(scene.System<ServiceB>(), nullptr);
  auto* b = scene.AddSystem<ServiceB>();
  EXPECT_EQ(scene.System<ServiceB>(), b);
  EXPECT_EQ(scene.System<SceneSystem>(), a);
}

TEST(LookupTest, FindAllFollowsCreationAndDestructionInCreationOrder) {
  Log::SetEcho(false);
  Scene scene;
  scene.CreateObject("a")->Add<Base>();
  SceneObject* tpl = scene.CreateTemplate("tpl");
  tpl->Add<Derived>();
  EXPECT_EQ(Names(scene.FindAll<Base>()), Names_{"a"}) << "templates are left out";
  SceneObject* b = scene.CreateObject("b");
  b->Add<Derived>();
  scene.CreateObject("c")->Add<Other>();
  scene.Instantiate(*tpl, glm::vec3(0), glm::quat(1, 0, 0, 0))->SetName("copy");
  EXPECT_EQ(Names(scene.FindAll<Base>()), (Names_{"a", "b", "copy"}));
  EXPECT_EQ(Names(scene.FindAll<Derived>()), (Names_{"b", "copy"}));
  scene.Destroy(b);
  EXPECT_EQ(Names(scene.FindAll<Base>()), (Names_{"a", "b", "copy"})) << "gone at the frame's end";
  scene.Step(0.01f);
  EXPECT_EQ(Names(scene.FindAll<Base>()), (Names_{"a", "copy"}));
  EXPECT_EQ(Names(scene.FindAll<Other>()), Names_{"c"});
  // Many come and go, so the scene compacts its lists: the index must hold no freed one.
  std::vector<SceneObject*> made;
  for (int i = 0; i < 600; ++i) {
    SceneObject* o = scene.CreateObject("m");
    o->Add<Base>();
    made.push_back(o);
  }
  for (SceneObject* o : made) scene.Destroy(o);
  scene.Step(0.01f);
  scene.CreateObject("z")->Add<Derived>();
  EXPECT_EQ(Names(scene.FindAll<Base>()), (Names_{"a", "copy", "z"}));
}

TEST(LookupTest, FindAllHandsOutTheIndexedBaseOfEveryComponentOfAClass) {
  Log::SetEcho(false);
  Scene scene;
  std::vector<Marked*> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(scene.CreateObject("m" + std::to_string(i))->Add<Marked>());
    scene.CreateObject("o")->Add<Other>();
    ASSERT_EQ(scene.FindAll<Marker>().size(), made.size());  // learnt once, then reused
  }
  const std::vector<Marker*> found = scene.FindAll<Marker>();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(found[i], static_cast<Marker*>(made[i]));
    EXPECT_EQ(found[i]->mark, 7);
  }
  EXPECT_EQ(scene.FindAll<Marked>().size(), 3u);
  EXPECT_EQ(scene.FindAll<Other>().size(), 3u);
}
