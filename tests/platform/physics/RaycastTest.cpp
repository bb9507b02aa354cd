/*
 * Casts rays at a small fixed scene and checks which object they report, how far away, and when
 * they report nothing. The fixture puts a solid cube on layer 0 in front of a trigger cube on
 * layer 11 and begins the scene, so a ray along +z meets the solid first unless the mask or hiding
 * it lets the ray through. The tests then vary mask, reach, visibility, position and the ray's
 * source.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Camera.h"
#include "platform/physics/PhysicsTestKit.h"

using namespace tl;
using namespace tl::testkit;

namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    near_ = Box("near", {0, 1, 5}, glm::vec3(1), false);  // layer 0
    far_ = Box("far", {0, 1, 10}, glm::vec3(1), true);    // a trigger on layer 11
    far_->SetLayer(11);
    scene.Begin();
  }
  SceneObject* near_ = nullptr;
  SceneObject* far_ = nullptr;
};

TEST_F(RaycastTest, MaskPicksTheLayerAndTheHitNamesObjectAndCollider) {
  const Ray ahead{{0, 1, 0}, {0, 0, 1}};
  const struct {
    uint32_t mask;
    float maxDistance;
    SceneObject* expected;
    // The cubes are 1 wide and the ray starts at z 0, so it enters at centre minus half: 5 - 0.5 =
    // 4.5 and 10 - 0.5 = 9.5. The direction has length 1 along z, so point.z equals the distance.
    float distance;
  } cases[] = {
      {1u << 11, kFar, far_, 9.5f}, {~0u, kFar, near_, 4.5f},
      {1u, 100, near_, 4.5f},       {1u, 4, nullptr, 0},  // too short
      {1u << 3, kFar, nullptr, 0},                        // nothing on that layer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    const bool got = world->Raycast(ahead, c.maxDistance, c.mask, hit);
    EXPECT_EQ(got, c.expected != nullptr);
    if (!got || !c.expected) continue;
    EXPECT_EQ(hit.object, c.expected);
    EXPECT_EQ(hit.collider, c.expected->Get<BoxCollider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  }
}

TEST_F(RaycastTest, HiddenObjectsAreNotHitAndTheGroundIsOnLayerZero) {
  near_->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({{0, 1, 0}, {0, 0, 1}}, kFar, ~0u, hit));
  EXPECT_EQ(hit.object, far_);
  ASSERT_TRUE(world->Raycast({{3, 5, 0}, {0, -1, 0}}, kFar, 1u, hit));
  // The ground counts as a hit but belongs to no object, so a true result does not promise a
  // non-null hit.object.
  EXPECT_EQ(hit.object, nullptr);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_FALSE(world->Raycast({{3, 5, 0}, {0, -1, 0}}, kFar, 1u << 11, hit));
}

TEST_F(RaycastTest, RayFollowsAMovedObjectAfterTheNextStep) {
  far_->SetPosition({5, 1, 10});
  scene.Step(kStep);
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({{5, 1, 0}, {0, 0, 1}}, kFar, 1u << 11, hit));
  EXPECT_EQ(hit.object, far_);
}

TEST_F(RaycastTest, CameraRayThroughTheScreenCentreHitsWhatItLooksAt) {
  SceneObject* eye = scene.CreateObject("camera");
  eye->SetPosition({0, 1, -10});
  auto* cam = eye->Add<Camera>();
  const glm::vec2 centre = glm::vec2(scene.ScreenSize()) * 0.5f;
  RaycastHit hit;
  ASSERT_TRUE(world->RaycastFromCamera(*cam, centre, 1u << 11, hit));
  EXPECT_EQ(hit.object, far_);
  EXPECT_FALSE(world->RaycastFromCamera(*cam, {0, 0}, 1u << 11, hit));
}

}  // namespace
