// The player's pickups and meetings, and its walking as the scene configures the motor.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "game/characters/Coin.h"
#include "game/characters/ManScript.h"
#include "game/characters/Player.h"
#include "game/world/LoopTestKit.h"
#include "platform/character/TwinStickMotor.h"
#include "platform/ui/UiText.h"

namespace {

// Tests what the player's trigger handler does with coins, the companion and the cave entrances,
// and how the real scene's motor walks and turns. Pickups builds a small world and its Touch()
// calls the handler directly, so no test there depends on positions or physics. Results are read
// from the store, the coin text, the game manager's flags and the log. The movement test runs the
// whole game with scripted sticks.
struct Pickups : looptest::MiniWorld {
  Pickups() {
    handler = player->Add<game::Player>();
    coinsText = scene.CreateObject("CoinsText")->Add<tl::UiText>();
    gm->CoinsText = coinsText;
    dorthySpot = scene.CreateObject("Dorthy");
    dorthy = scene.CreateObject("DorthyCharecter", dorthySpot);
    dorthy->SetTag("Dorthy");
    man = dorthy->Add<game::ManScript>();
    // The follower starts disabled and its object under a parent, so that the meeting's two
    // effects, enabling and detaching, can both be seen.
    man->SetEnabled(false);
    Begin();
    Step();
  }
  tl::SceneObject* Tagged(const char* tag) {
    tl::SceneObject* o = scene.CreateObject(tag);
    o->SetTag(tag);
    return o;
  }
  void Touch(tl::SceneObject* o) { handler->OnTriggerBegin(From(o)); }

  game::Player* handler = nullptr;
  tl::UiText* coinsText = nullptr;
  tl::SceneObject* dorthySpot = nullptr;
  tl::SceneObject* dorthy = nullptr;
  game::ManScript* man = nullptr;
};

TEST(Player, EachCoinAddsTenAndShowsTheNewBalanceAtOnce) {
  Pickups w;
  w.store->SetInt("TotalCoins", 9995);
  tl::SceneObject* a = w.Tagged("Coin");
  tl::SceneObject* b = w.Tagged("Coin");
  tl::ObjectRef ra(a), rb(b);
  w.Touch(a);
  EXPECT_EQ(w.store->GetInt("TotalCoins", 0), 10005);
  // 10005 is 10.005 thousand, shown rounded up to two decimals.
  EXPECT_EQ(w.coinsText->Text(), "10.01k");
  // The object still exists until the next step, so the handler can meet it again. Only b may pay
  // now: 10005 + 10 = 10015, not 10025.
  w.Touch(a);  // the same coin touched again before it goes
  w.Touch(b);
  EXPECT_EQ(w.store->GetInt("TotalCoins", 0), 10015);
  w.Step();
  EXPECT_FALSE(ra.Live());
  EXPECT_FALSE(rb.Live());
}

TEST(Player, CoinsSaturateAtTheLargestInteger) {
  Pickups w;
  // Ten more would pass the limit by 7, so the sum has to be clamped. The second coin then starts
  // from the limit itself.
  w.store->SetInt("TotalCoins", INT_MAX - 3);
  w.Touch(w.Tagged("Coin"));
  EXPECT_EQ(w.store->GetInt("TotalCoins", 0), INT_MAX);
  w.Step();
  w.Touch(w.Tagged("Coin"));
  EXPECT_EQ(w.store->GetInt("TotalCoins", 0), INT_MAX);
  EXPECT_EQ(w.coinsText->Text(), "2147.5M");
}

TEST(Player, TheCompanionJoinsOnce) {
  Pickups w;
  w.Touch(w.dorthy);
  EXPECT_TRUE(w.man->Enabled());
  EXPECT_EQ(w.dorthy->Parent(), nullptr);
  EXPECT_EQ(w.store->GetInt("IsDorthyFollowing", 0), 1);
  // Clearing the stored flag by hand makes a second write visible, as it would turn the 0 back
  // into 1.
  w.store->SetInt("IsDorthyFollowing", 0);
  w.Touch(w.dorthy);
  EXPECT_EQ(w.store->GetInt("IsDorthyFollowing", 0), 0) << "a second meeting writes nothing";
}

TEST(Player, TheFirstCaveChoosesTheLandAndTheOtherIsIgnored) {
  for (const char* first : {"RainbowCave", "GrassCave"}) {
    SCOPED_TRACE(first);
    Pickups w;
    const bool rainbow = std::string(first) == "RainbowCave";
    size_t cursor = tl::Log::Count();
    w.Touch(w.Tagged(first));
    auto lines = tl::Log::Since(cursor);
    EXPECT_NE(std::find(lines.begin(), lines.end(), rainbow ? "Rainbow" : "Grass"), lines.end());
    EXPECT_EQ(w.gm->IsInRainbowLand, rainbow);
    EXPECT_EQ(w.gm->IsinGrassLand, !rainbow);
    EXPECT_TRUE(w.gm->IsLandChosen);
    EXPECT_GT(w.scene.RunningRoutines(), 0u) << "the cave passage runs";

    w.Touch(w.Tagged(rainbow ? "GrassCave" : "RainbowCave"));
    // Since() has moved the cursor past the lines it returned before, so this holds only what the
    // second cave logged.
    lines = tl::Log::Since(cursor);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(w.gm->IsInRainbowLand, rainbow);
    EXPECT_EQ(w.gm->IsinGrassLand, !rainbow);
  }
}

TEST(PlayerMovement, TheSceneWalksAtTenAndTurnsAt720DegreesASecond) {
  testsupport::RealGame g;
  g.Start();
  g.Step();
  auto* motor = g.built.player->Get<tl::TwinStickMotor>();
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(motor->moveHorizontalAxis, "Horizontal");
  EXPECT_EQ(motor->moveVerticalAxis, "Vertical");
  EXPECT_FLOAT_EQ(motor->forwardSpeed, 10);
  EXPECT_FLOAT_EQ(motor->sidewaysSpeed, 6);
  EXPECT_FLOAT_EQ(motor->backwardSpeed, 4);
  EXPECT_FLOAT_EQ(motor->turnSpeed, 720);

  // One fixed step a frame: 0.2 units straight ahead per step, no stray sideways drift. The
  // sticks are read in the frame, the body moves in the next frame's physics step.
  g.In().ScriptSetAxis("Vertical", 1);
  // This lead-in step lets the stick be read before the start is measured. The ten steps after it
  // then all move the body: 10 units a second x 0.02 s x 10 = 2.0.
  g.Step(1, 0.02f);
  const glm::vec3 start = g.built.player->Position();
  g.Step(10, 0.02f);
  glm::vec3 p = g.built.player->Position();
  EXPECT_NEAR(p.z - start.z, 2.0f, 0.02f);
  EXPECT_NEAR(p.x, start.x, 0.01f);

  // A full tilt to the right turns the body 14.4 degrees a step.
  g.In().ScriptSetAxis("Vertical", 0);
  g.In().ScriptSetAxis("Horizontal", 1);
  g.Step(1, 0.02f);
  // The stick has been read but the body has not turned yet; the next step brings the first 720 x
  // 0.02 = 14.4 degrees.
  ASSERT_NEAR(motor->FacingAngle(), 0.0f, 0.05f);
  g.Step(1, 0.02f);
  EXPECT_NEAR(motor->FacingAngle(), 14.4f, 0.05f);
  // Seven turning steps could cover 100.8 degrees, so ending at 90 shows that the turn stops at
  // the stick's direction.
  g.Step(6, 0.02f);
  EXPECT_NEAR(motor->FacingAngle(), 90.0f, 0.05f);
}

}  // namespace
