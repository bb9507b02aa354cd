#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"

using namespace tl;

namespace {

// Something before the component part, so a Ref<Component> to a Part does not hold the
// object's start address.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
class Part : public Padding, public Cloneable<Part> {};

// Holds handles into its own hierarchy in every shape a behaviour keeps them, and none of
// them is remapped by hand.
class Holder : public Cloneable<Holder> {
 public:
  struct Inner {
    ObjectRef object;
    Ref<Part> part;
  };
  ObjectRef root;
  ObjectRef child;
  Ref<Part> part;
  Ref<Component> partAsComponent;
  Ref<Holder> self;
  std::vector<ObjectRef> list;
  std::vector<Ref<Part>> parts;
  Inner inner;
  ObjectRef outside;
  ObjectRef gone;
};

struct Case {
  std::string field;
  const void* got;
  const void* want;
};

std::vector<Case> Cases(const Holder& h, SceneObject& root, SceneObject* outside) {
  SceneObject* child = root.Child(0);
  SceneObject* grandchild = child->Child(0);
  Part* part = grandchild->Get<Part>();
  const auto* partBase = static_cast<const Component*>(part);
  std::vector<Case> cases = {
      {"root", h.root.Get(), &root},
      {"child", h.child.Get(), child},
      {"part", h.part.Get(), part},
      {"part as component", h.partAsComponent.Get(), partBase},
      {"part as component's object", h.partAsComponent.Object().Get(), grandchild},
      {"self", h.self.Get(), &h},
      {"inner object", h.inner.object.Get(), grandchild},
      {"inner part", h.inner.part.Get(), part},
      {"outside", h.outside.Get(), outside},
      {"gone", h.gone.Get(), nullptr},
  };
  const std::vector<const void*> list = {child, grandchild};
  for (size_t i = 0; i < h.list.size(); ++i)
    cases.push_back({"list[" + std::to_string(i) + "]", h.list[i].Get(), list[i]});
  for (size_t i = 0; i < h.parts.size(); ++i)
    cases.push_back({"parts[" + std::to_string(i) + "]", h.parts[i].Get(), part});
  return cases;
}

}  // namespace

TEST(CopyRefs, HandlesIntoTheOriginalPointIntoEachCopyWithoutRemappingByHand) {
  Scene scene;
  SceneObject* outside = scene.CreateObject("outside");
  SceneObject* dead = scene.CreateObject("dead");
  SceneObject* tpl = scene.CreateTemplate("tpl");
  SceneObject* child = scene.CreateObject("child", tpl);
  SceneObject* grandchild = scene.CreateObject("grandchild", child);
  Part* part = grandchild->Add<Part>();
  auto* h = tpl->Add<Holder>();
  h->root = tpl;
  h->child = child;
  h->part = part;
  h->partAsComponent = static_cast<Component*>(part);
  h->self = h;
  h->list = {child, grandchild};
  h->parts = {part, part};
  h->inner = {grandchild, part};
  h->outside = outside;
  h->gone = dead;
  scene.Destroy(dead);
  scene.Step(0.01f);
  ASSERT_EQ(h->list.size(), 2u);

  // A copy of the template, then a copy of that live copy: each points into itself.
  SceneObject* first = scene.Instantiate(*tpl, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  SceneObject* second = scene.Instantiate(*first, nullptr);
  for (SceneObject* copy : {first, second}) {
    const Holder* hc = copy->Get<Holder>();
    ASSERT_NE(hc, nullptr);
    ASSERT_EQ(hc->list.size(), 2u);
    for (const Case& c : Cases(*hc, *copy, outside))
      EXPECT_EQ(c.got, c.want) << c.field << " of " << (copy == first ? "first" : "second");
  }
  // The original is left as it was.
  for (const Case& c : Cases(*h, *tpl, outside)) EXPECT_EQ(c.got, c.want) << c.field;
}

namespace {
// Handles to every child of its object, the way a tree keeps its pieces.
class Fan : public Cloneable<Fan> {
 public:
  std::vector<ObjectRef> children;
  std::vector<Ref<Part>> parts;
};
}  // namespace

// Small copies are searched one by one and large ones by halves: both must find every object.
TEST(CopyRefs, EveryHandleOfAWideCopyPointsIntoTheCopy) {
  for (int width : {1, 15, 16, 17, 40}) {
    Scene scene;
    SceneObject* tpl = scene.CreateTemplate("fan");
    auto* fan = tpl->Add<Fan>();
    for (int i = 0; i < width; ++i) {
      SceneObject* c = scene.CreateObject("c" + std::to_string(i), tpl);
      fan->children.emplace_back(c);
      fan->parts.emplace_back(c->Add<Part>());
    }
    SceneObject* copy = scene.Instantiate(*tpl, glm::vec3(0), glm::quat(1, 0, 0, 0));
    const Fan* fc = copy->Get<Fan>();
    ASSERT_NE(fc, nullptr);
    ASSERT_EQ(copy->ChildCount(), width);
    for (int i = 0; i < width; ++i) {
      const size_t k = static_cast<size_t>(i);
      EXPECT_EQ(fc->children[k].Get(), copy->Child(i)) << "width " << width << ", child " << i;
      EXPECT_EQ(fc->parts[k].Get(), copy->Child(i)->Get<Part>())
          << "width " << width << ", part " << i;
    }
  }
}

namespace {
// Makes a copy of another template as soon as it is made itself, the way a tree makes its
// broken model: a copy begun while another is being finished.
class MakesACopy : public Cloneable<MakesACopy> {
 public:
  ObjectRef self;
  ObjectRef other;  // the template to copy
  ObjectRef made;   // the copy, under this object
  void OnCreate() override {
    if (SceneObject* tpl = other.Get()) made = GetScene().Instantiate(*tpl, &Object());
  }
};
}  // namespace

TEST(CopyRefs, ACopyMadeWhileAnotherIsFinishedPointsIntoItselfAndSoDoesTheOther) {
  Scene scene;
  scene.Step(0.01f);  // begun: creation steps run inside the call that makes a copy
  SceneObject* inner = scene.CreateTemplate("inner");
  auto* fan = inner->Add<Fan>();
  for (int i = 0; i < 20; ++i) {  // more than the first copy notes: the lists must grow
    SceneObject* c = scene.CreateObject("c" + std::to_string(i), inner);
    fan->children.emplace_back(c);
    fan->parts.emplace_back(c->Add<Part>());
  }
  SceneObject* outer = scene.CreateTemplate("outer");
  auto* maker = outer->Add<MakesACopy>();
  maker->self = outer;
  maker->other = inner;

  for (int round = 0; round < 3; ++round) {
    SceneObject* copy = scene.Instantiate(*outer, glm::vec3(0), glm::quat(1, 0, 0, 0));
    const MakesACopy* m = copy->Get<MakesACopy>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->self.Get(), copy) << "round " << round;
    EXPECT_EQ(m->other.Get(), inner) << "round " << round;
    SceneObject* made = m->made.Get();
    ASSERT_NE(made, nullptr) << "round " << round;
    EXPECT_EQ(made->Parent(), copy);
    const Fan* f = made->Get<Fan>();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 20; ++i) {
      const size_t k = static_cast<size_t>(i);
      EXPECT_EQ(f->children[k].Get(), made->Child(i)) << "round " << round << ", child " << i;
      EXPECT_EQ(f->parts[k].Get(), made->Child(i)->Get<Part>())
          << "round " << round << ", part " << i;
    }
  }
}
