// The companion's follower: the minimum distance, the walk, the ride during a flight, and
// what it stores.
#include <gtest/gtest.h>

#include <memory>

#include "game/characters/ManScript.h"
#include "game/world/LoopTestKit.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace {

using looptest::kFrame;

struct FollowWorld : looptest::MiniWorld {
  FollowWorld() {
    // The action controller's own movement is not under test: only its fly flag is read.
    action->SetEnabled(false);
    follower = scene.CreateObject("Follower");
    man = follower->Add<game::ManScript>();
    anim = follower->Add<tl::Animator>();
    auto controller = std::make_shared<tl::AnimatorController>();
    controller->AddFloat("Speed", -1);
    controller->AddState("Idle", 1, true);
    anim->controller = controller;
    man->Anim = anim;
    PlacePlayer(50);
  }
  float Distance() const { return glm::distance(follower->Position(), player->Position()); }

  tl::SceneObject* follower = nullptr;
  game::ManScript* man = nullptr;
  tl::Animator* anim = nullptr;
};

TEST(Follower, WalksOnlyBeyondTheMinimumDistanceAndStoresOnlyThen) {
  const struct {
    glm::vec3 offset;
    bool walks;
  } cases[] = {
      {{0, 0, -5}, false},     // exactly the minimum distance
      {{3, 0, -4}, false},     // exactly 5 on two axes
      {{0, 3, -4}, false},     // height counts too
      {{0, 0, -5.01f}, true},  // just beyond
      {{0, 4, -3.1f}, true},
  };
  for (const auto& c : cases) {
    FollowWorld w;
    w.Begin();
    const glm::vec3 start = w.player->Position() + c.offset;
    w.follower->SetPosition(start);
    w.Step();
    SCOPED_TRACE(testing::Message() << "offset z " << c.offset.z << " y " << c.offset.y);
    EXPECT_EQ(w.follower->Position() != start, c.walks);
    EXPECT_FLOAT_EQ(w.anim->GetFloat("Speed"), c.walks ? 1.0f : 0.0f);
    EXPECT_EQ(w.store->HasKey("DorthyCharecterX"), c.walks);
    EXPECT_EQ(w.store->HasKey("DorthyCharecterZ"), c.walks);
    if (c.walks) {
      EXPECT_FLOAT_EQ(w.store->GetFloat("DorthyCharecterX", -99), w.follower->Position().x);
      EXPECT_FLOAT_EQ(w.store->GetFloat("DorthyCharecterZ", -99), w.follower->Position().z);
    }
  }
}

TEST(Follower, CatchesUpAtTenASecondAndStopsInTheFirstFrameWithinFive) {
  FollowWorld w;
  w.Begin();
  w.follower->SetPosition(w.player->Position() - glm::vec3(0, 0, 100));
  w.Step(60);
  EXPECT_NEAR(w.Distance(), 90.0f, 0.01f);  // one second at 10 units per second

  int frames = 0;
  while (w.Distance() > 5 && frames < 2000) {
    w.Step();
    ++frames;
  }
  const float stopped = w.Distance();
  EXPECT_GT(stopped, 5.0f - 10 * kFrame);  // at most one step inside the minimum distance
  const float storedZ = w.store->GetFloat("DorthyCharecterZ", 0);
  w.store->SetFloat("DorthyCharecterZ", -1);
  w.Step(30);
  EXPECT_FLOAT_EQ(w.Distance(), stopped);  // standing
  EXPECT_FLOAT_EQ(w.anim->GetFloat("Speed"), 0.0f);
  EXPECT_FLOAT_EQ(w.store->GetFloat("DorthyCharecterZ", 0), -1.0f);  // nothing stored standing
  EXPECT_NEAR(storedZ, w.follower->Position().z, 1e-4);

  // The follower never overshoots a player that is closer than one frame's step.
  w.follower->SetPosition(w.player->Position() - glm::vec3(0, 0, 0.1f));
  w.man->minDistance = 0;
  w.Step();
  EXPECT_NEAR(w.Distance(), 0.0f, 1e-4);
}

TEST(Follower, RidesHalfBelowAndOneBehindDuringAFlightFacingThePlayerLevel) {
  FollowWorld w;
  w.Begin();
  w.follower->SetPosition({20, 3, -300});
  w.action->IsFlyMoodOn = true;
  w.anim->SetFloat("Speed", 1);
  for (float z : {60.0f, 160.0f, 260.5f}) {
    w.player->SetPosition({1.5f, 6, z});
    w.Step();
    const glm::vec3 at = w.follower->Position();
    EXPECT_NEAR(at.x, 1.5f, 1e-4);
    EXPECT_NEAR(at.y, 5.5f, 1e-4);
    EXPECT_NEAR(at.z, z - 1, 1e-3);
    EXPECT_FLOAT_EQ(w.anim->GetFloat("Speed"), 0.0f);
    const glm::vec3 ahead = w.follower->Forward();
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4);  // upright: faces the player level, not up at it
    EXPECT_NEAR(ahead.z, 1.0f, 1e-4);
  }
  EXPECT_FALSE(w.store->HasKey("DorthyCharecterX"));
  EXPECT_FALSE(w.store->HasKey("DorthyCharecterZ"));

  // Back on the ground she faces the player's own point again.
  w.action->IsFlyMoodOn = false;
  w.player->SetPosition({0, 0, 100});
  w.follower->SetPosition({0, 3, 97});  // 5 away: stands
  w.Step();
  EXPECT_LT(w.follower->Forward().y, -0.1f);
}

}  // namespace
