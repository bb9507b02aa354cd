// Which land the player is in, the one-time switch to the magic forest's music, and the cave
// passage.
#include <gtest/gtest.h>

#include "game/core/SceneFixture.h"
#include "game/ui/SoundManager.h"

namespace {

using coretest::SceneFixture;
using game::GameManager;

// A restored forest game whose first stage waits far ahead, so nothing moves the cave; the
// cave stands sideways out of the path (only its z counts) and the gates have no body.
void StartWithLands(SceneFixture& f, float cave, float rainbowGate, float grassGate) {
  f.Store().SetInt("IsDorthyFollowing", 1);
  f.Store().SetFloat("CurrentZ", 1000);
  f.Start();
  ASSERT_TRUE(f.gm().IsSpawningTrees);
  f.gm().CaveEntrance->SetPosition({100, 0, cave});
  f.gm().RainbowGate2->SetPosition({0, 0, rainbowGate});
  f.gm().GrassGate2->SetPosition({0, 0, grassGate});
}

TEST(Lands, DetectionRules) {
  constexpr int kUnwritten = 7;
  struct Case {
    const char* name;
    float p, c, r, g;
    bool rainbowBefore, grassBefore;
    bool rainbow, grass;
    int storedRainbow, storedGrass;
  } cases[] = {
      {"inside both: grass wins the store", 150, 100, 200, 300, false, false, true, true, 0, 1},
      {"rainbow only", 150, 100, 200, 120, false, false, true, false, 1, 0},
      {"grass only", 150, 100, 120, 200, false, false, false, true, 0, 1},
      {"before the cave", 50, 100, 200, 300, true, true, false, false, 0, 0},
      {"exactly at the cave", 100, 100, 200, 300, true, true, true, true, kUnwritten, kUnwritten},
      {"exactly at the rainbow gate", 200, 100, 200, 300, true, false, true, true, 0, 1},
      {"exactly at the grass gate", 300, 100, 120, 300, false, true, false, true, 0, kUnwritten},
      {"past both gates", 350, 100, 200, 300, true, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(StartWithLands(f, c.c, c.r, c.g));
    GameManager& gm = f.gm();
    gm.IsInRainbowLand = c.rainbowBefore;
    gm.IsinGrassLand = c.grassBefore;
    f.Store().SetInt("IsInRainbowLand", kUnwritten);
    f.Store().SetInt("IsinGrassLand", kUnwritten);
    f.PlaceAt(f.player(), c.p);
    f.Step();
    EXPECT_EQ(gm.IsInRainbowLand, c.rainbow);
    EXPECT_EQ(gm.IsinGrassLand, c.grass);
    EXPECT_EQ(f.Store().GetInt("IsInRainbowLand", -1), c.storedRainbow);
    EXPECT_EQ(f.Store().GetInt("IsinGrassLand", -1), c.storedGrass);
  }
}

TEST(Lands, MagicForestSwitchHappensOnce) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWithLands(f, 100, 200, -1500));
  game::SoundManager& sound = *game::SoundManager::Instance;
  const tl::AudioClipRef forest = sound.MusicSource->Clip();
  ASSERT_NE(forest, sound.BGMRainbow);

  // Past the cave by more than 20 but beyond the gate; then exactly 20 past the cave. The
  // player stays within 25 units of its furthest point so the reverse limit never interferes.
  f.gm().RainbowGate2->SetPosition({0, 0, 130});
  f.PlaceAt(f.player(), 140);
  f.Step();
  EXPECT_EQ(f.Store().GetInt("IsMagicForestEntered", 0), 0);
  f.gm().RainbowGate2->SetPosition({0, 0, 200});
  f.PlaceAt(f.player(), 120);
  f.Step();
  EXPECT_EQ(f.Store().GetInt("IsMagicForestEntered", 0), 0);

  f.PlaceAt(f.player(), 120.5f);
  f.Step();
  EXPECT_EQ(f.Store().GetInt("IsMagicForestEntered", 0), 1);
  EXPECT_EQ(sound.MusicSource->Clip(), sound.BGMRainbow);

  // Back out and in again: the switch does not run a second time.
  sound.MusicSource->SetClip(forest);
  for (float z : {118.0f, 140.0f, 135.0f}) {
    f.PlaceAt(f.player(), z);
    f.Step();
  }
  EXPECT_EQ(sound.MusicSource->Clip(), forest);
}

TEST(Lands, CavePassageFlashesAndCarriesThePlayerForward) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWithLands(f, -1000, -1500, -1500));
  GameManager& gm = f.gm();
  f.PlaceAt(f.player(), 20);
  f.Step();
  gm.CaveEntered();
  EXPECT_TRUE(gm.Flash->ActiveSelf());
  EXPECT_FLOAT_EQ(f.player().Position().z, 20);
  f.Step(27);  // 0.45 s
  EXPECT_FLOAT_EQ(f.player().Position().z, 20);
  f.Step(6);  // past 0.5 s
  EXPECT_FLOAT_EQ(f.player().Position().z, 35);
  EXPECT_TRUE(gm.Flash->ActiveSelf());
  f.Step(30);  // past 1 s
  EXPECT_FALSE(gm.Flash->ActiveSelf());
  EXPECT_FLOAT_EQ(f.player().Position().z, 35);
}

}  // namespace
