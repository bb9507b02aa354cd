#include <memory>

#include "PhysicsTestKit.h"

using namespace tl;

namespace {

// A capsule among a ring of triggers it touches all at once; returns what its listener heard.
// `churn` fills the heap between creations so that addresses fall in another order.
std::vector<std::string> RingOfTriggers(bool churn) {
  Log::SetEcho(false);
  std::vector<std::unique_ptr<char[]>> padding;
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  std::vector<std::string> heard;
  for (int i = 0; i < 12; ++i) {
    if (churn) padding.emplace_back(new char[static_cast<size_t>(64 + (i * 977) % 4096)]);
    SceneObject* t = scene.CreateObject("t" + std::to_string(i));
    const float a = static_cast<float>(i) * 0.5236f;
    t->SetPosition({std::cos(a) * 0.6f, 1, std::sin(a) * 0.6f});
    auto* box = t->Add<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(0.5f);
    if (churn && i % 3 == 0) padding.erase(padding.begin());
  }
  SceneObject* mover = scene.CreateObject("mover");
  mover->SetPosition({0, 1, 0});
  mover->Add<RigidBody>()->isKinematic = true;
  mover->Add<CapsuleCollider>();
  mover->Add<testkit::ContactLog>(&heard);
  scene.Begin();
  scene.Step(testkit::kStep);
  scene.Step(testkit::kStep);
  return heard;
}

}  // namespace

TEST(ContactOrderTest, DeliveryFollowsCreationOrderNotAddresses) {
  const std::vector<std::string> plain = RingOfTriggers(false);
  ASSERT_EQ(plain.size(), 24u);  // 12 begins, then 12 lasts
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(plain[static_cast<size_t>(i)], "mover:begin:t" + std::to_string(i));
    EXPECT_EQ(plain[static_cast<size_t>(12 + i)], "mover:last:t" + std::to_string(i));
  }
  EXPECT_EQ(RingOfTriggers(true), plain);
}

// Both sides of one contact hear it, the object made first before the other, whether the later
// one sits at a higher address or at a lower one (in the memory of objects destroyed before).
TEST(ContactOrderTest, TheSideMadeFirstHearsFirstWhateverTheAddresses) {
  bool seen[2] = {false, false};  // the later object seen above the first one, and below
  for (int attempt = 0; attempt < 64 && !(seen[0] && seen[1]); ++attempt) {
    Log::SetEcho(false);
    Scene scene;
    scene.AddSystem<PhysicsWorld>();
    std::vector<std::string> heard;
    std::vector<SceneObject*> gone;  // memory for the second one to take
    for (int i = 0; i < attempt % 8 * 4; ++i) gone.push_back(scene.CreateObject("gone"));
    SceneObject* first = scene.CreateObject("first");
    first->SetPosition({0, 1, 0});
    first->Add<BoxCollider>()->isTrigger = true;
    first->Add<testkit::ContactLog>(&heard);
    scene.Begin();
    scene.Step(testkit::kStep);
    for (SceneObject* o : gone) scene.Destroy(o);
    scene.Step(testkit::kStep);
    SceneObject* second = scene.CreateObject("second");
    second->SetPosition({0, 1, 0});
    second->Add<RigidBody>()->isKinematic = true;
    second->Add<CapsuleCollider>();
    second->Add<testkit::ContactLog>(&heard);
    seen[second < first] = true;
    scene.Step(testkit::kStep);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:begin:second", "second:begin:first"}))
        << (second < first ? "the later object at the lower address" : "addresses in order");
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "the fixture needs both address orders";
}
