/*
 * Checks that a character controller stops at solids, slides along them, knows when it stands on
 * something and takes part in contacts. SetUp() builds the player and a long wall and begins the
 * scene, and tests add further boxes after that. Move() changes the position and the grounded
 * state at once, so some tests call it without stepping; contacts need the scene steps that Walk()
 * makes after each move.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsTestKit.h"

using namespace tl;
using namespace tl::testkit;

namespace {

class CharacterTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    player = scene.CreateObject("player");
    cc = player->Add<CharacterController>();
    // A wall whose near face is at x = 2.5, long along z.
    wall = Box("wall", {3, 1, 0}, {1, 2, 40}, false);
    scene.Begin();
  }
  // Moves in a frame-by-frame walk with a constant sink, as a walking figure does.
  void Walk(glm::vec3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      cc->Move(perStep + glm::vec3(0, -0.04f, 0));
      scene.Step(kStep);
    }
  }
  SceneObject* player = nullptr;
  CharacterController* cc = nullptr;
  SceneObject* wall = nullptr;
};

TEST_F(CharacterTest, WalkingIntoABoxStopsAtItsFace) {
  // Forty steps of 0.1 would reach x = 4, well past the wall's face at 2.5.
  Walk({0.1f, 0, 0}, 40);
  EXPECT_NEAR(player->Position().x, 2.5f - cc->radius - cc->skinWidth, 0.01f);
  EXPECT_NEAR(player->Position().y, 0, 1e-4f);
  EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterTest, MovingDiagonallyIntoABoxSlidesAlongIt) {
  Walk({0.1f, 0, 0.1f}, 40);
  EXPECT_NEAR(player->Position().x, 2.5f - cc->radius - cc->skinWidth, 0.01f);
  EXPECT_NEAR(player->Position().z, 4.0f, 0.05f);  // the full forward part of the walk
}

TEST_F(CharacterTest, TheGroundStopsAFallAndMakesItGrounded) {
  player->SetPosition({-5, 3, 0});
  cc->Move({0, -0.5f, 0});
  EXPECT_FALSE(cc->IsGrounded());
  EXPECT_NEAR(player->Position().y, 2.5f, 1e-4f);
  // Ten moves of 0.5 ask for 5 units down with only 2.5 left, so the ground has to cut the fall
  // short.
  for (int i = 0; i < 10; ++i) cc->Move({0, -0.5f, 0});
  EXPECT_TRUE(cc->IsGrounded());
  EXPECT_NEAR(player->Position().y, 0, 1e-4f);
  cc->Move({0, 0.5f, 0});  // a jump leaves the ground
  EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(CharacterTest, StandingOnABoxIsGrounded) {
  Box("step", {-5, 0.25f, 0}, {2, 0.5f, 2}, false);
  player->SetPosition({-5, 2, 0});
  for (int i = 0; i < 10; ++i) cc->Move({0, -0.35f, 0});
  EXPECT_TRUE(cc->IsGrounded());
  // The box's top is at 0.25 + 0.25 = 0.5, and the controller keeps its skin width above it.
  EXPECT_NEAR(player->Position().y, 0.5f + cc->skinWidth, 0.005f);
}

TEST_F(CharacterTest, CharacterEntersTriggersAndReportsHittingSolids) {
  SceneObject* zone = Box("zone", {0, 1, 3}, glm::vec3(1), true);
  ContactLog* zoneLog = Listen(zone);
  Listen(player);
  Walk({0, 0, 0.1f}, 40);  // through the zone
  ASSERT_FALSE(zoneLog->seen.empty());
  EXPECT_EQ(zoneLog->seen.front().otherCollider, cc);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone:begin:player"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "player:begin:zone"), 1);
  // begin comes once for each side, while last repeats for as long as the two stay in touch.
  EXPECT_GT(std::count(log.begin(), log.end(), "zone:last:player"), 3);

  log.clear();
  Walk({0.1f, 0, 0}, 40);  // into the wall, then pressing against it
  EXPECT_EQ(std::count(log.begin(), log.end(), "player:hit:wall"), 1);
  // Only the sink is left, so the player stays by the wall without pushing and no second hit may
  // be logged.
  Walk({0, 0, 0}, 5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "player:hit:wall"), 1);
}

TEST_F(CharacterTest, ToolUnderTheCharacterMovesWithItButNeverStopsIt) {
  SceneObject* tool = Box("tool", {0, 1, 0.7f}, {0.3f, 0.3f, 0.6f}, false);
  tool->SetParent(player);
  SceneObject* post = Box("post", {0, 1, 3}, glm::vec3(0.4f), true);
  ContactLog* postLog = Listen(post);
  Walk({0, 0, 0.1f}, 25);
  EXPECT_GT(player->Position().z, 2.4f);  // its own solid tool does not block it
  ASSERT_FALSE(postLog->seen.empty());
  // The tool reaches 1.0 ahead of the player, so it meets the post's near face at z = 2.8 when the
  // player is at 1.8. The contact names the child that touched, not its parent.
  EXPECT_EQ(postLog->seen.front().other, tool);
}

}  // namespace
