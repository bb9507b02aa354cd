// The forest's stages: row geometry, felled slots, rows behind the player, frame spreading,
// the distance wait, the skip and the finish of a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "game/world/LoopTestKit.h"

namespace {

using looptest::MiniWorld;

const char* const kForest[5] = {"Green", "Pine", "Birch", "Autumn", "Cherry"};

struct StageWorld : MiniWorld {
  explicit StageWorld(int rows) {
    for (const char* c : kForest) AddType(c, rows, 100, 1);
    gm->TreePrefab->SetLocalEulerAngles({0, 90, 0});
  }
  void StartStage(bool random = false) {
    gm->StartRoutine(random ? gm->StartSpawning2() : gm->StartSpawning());
  }
  // Steps until the stage routine is over (bounded).
  int RunStage(int maxFrames = 2000) {
    int frames = 0;
    while (gm->IsSpawningTrees && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }
  std::map<std::string, game::Tree*> ByKey() const {
    std::map<std::string, game::Tree*> out;
    for (game::Tree* t : scene.FindAll<game::Tree>()) out[t->Key] = t;
    return out;
  }
  size_t Count() const { return scene.FindAll<game::Tree>().size(); }
  tl::SceneObject* Screen(const char* name, bool shown) {
    tl::SceneObject* o = scene.CreateObject(name);
    o->SetActive(shown);
    return o;
  }
};

// The spawn front of row r, laid out as the stage does: 1.2 apart from CurrentZ in floats.
float RowZ(float start, int r) {
  float z = start;
  for (int i = 0; i < r; ++i) z += 1.2f;
  return z;
}
float ColumnX(int r, int c) {
  float x = (r % 2 == 0) ? -6.0f : -5.4f;
  for (int i = 0; i < c; ++i) x += 1.2f;
  return x;
}

TEST(Spawning, FullStageStandsOnTheStaggeredGridWithItsKeys) {
  StageWorld w(12);
  w.gm->CurrentZ = 0.6f;
  w.PlacePlayer(14);  // near enough that no row waits, none far behind
  w.Begin();
  w.StartStage();
  w.RunStage();

  const auto trees = w.ByKey();
  ASSERT_EQ(trees.size(), 120u);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 10; ++c) {
      const std::string key = "Green" + std::to_string(r) + std::to_string(c);
      auto it = trees.find(key);
      ASSERT_NE(it, trees.end()) << key;
      const game::Tree* t = it->second;
      const glm::vec3 p = t->Object().Position();
      EXPECT_EQ(p.x, ColumnX(r, c)) << key;
      EXPECT_EQ(p.y, 0.0f) << key;
      EXPECT_EQ(p.z, RowZ(0.6f, r)) << key;
      EXPECT_EQ(t->_TypeName, "Green");
      EXPECT_EQ(t->Object().Parent(), nullptr);
      EXPECT_NEAR(t->Object().EulerAngles().y, 90.0f, 1e-3f) << "rotation of the TreePrefab";
    }
  // Even rows span -6.0 to 4.8, odd rows -5.4 to 5.4.
  EXPECT_NEAR(trees.at("Green09")->Object().Position().x, 4.8f, 1e-5f);
  EXPECT_NEAR(trees.at("Green19")->Object().Position().x, 5.4f, 1e-5f);

  EXPECT_EQ(w.gm->CurrentZ, RowZ(0.6f, 12));
  EXPECT_EQ(w.gm->TreeTypeIndex, 1);
  EXPECT_FALSE(w.gm->IsSpawningTrees);
}

TEST(Spawning, StageUsesTheTypeOfTreeTypeIndex) {
  StageWorld w(3);
  w.gm->TreeTypeIndex = 3;
  w.PlacePlayer(10);
  w.Begin();
  w.StartStage();
  w.RunStage();
  for (game::Tree* t : w.scene.FindAll<game::Tree>()) {
    EXPECT_EQ(t->_TypeName, "Autumn");
    EXPECT_EQ(t->Key.rfind("Autumn", 0), 0u);
  }
  EXPECT_EQ(w.Count(), 30u);
  EXPECT_EQ(w.gm->TreeTypeIndex, 4);
}

TEST(Spawning, FelledMarkersLeaveTheirSlotsEmptyWhateverTheirValue) {
  StageWorld w(12);
  w.store->SetInt("Green34", 0);
  w.store->SetInt("Green110", 0);  // row 11, column 0
  w.store->SetInt("Green05", 7);   // presence is what counts
  w.store->SetFloat("Green72", 0.5f);
  w.store->SetInt("Pine11", 0);  // another type's marker does not matter here
  w.PlacePlayer(14);
  w.Begin();
  w.StartStage();
  w.RunStage();
  const auto trees = w.ByKey();
  EXPECT_EQ(trees.size(), 116u);
  for (const char* k : {"Green34", "Green110", "Green05", "Green72"})
    EXPECT_EQ(trees.count(k), 0u) << k;
  EXPECT_EQ(trees.count("Green11"), 1u);
  EXPECT_EQ(trees.count("Green35"), 1u);
}

TEST(Spawning, RowsMoreThanThirtyBehindAreNotRebuiltAndCostNoFrame) {
  StageWorld w(40);
  w.PlacePlayer(40);  // rows at z <= 10 are far behind
  w.Begin();
  w.StartStage();
  // Rows 0 to 8 are skipped at once; row 9 (z 10.8) is the first built and, being a multiple
  // of 3, waits one frame.
  auto trees = w.scene.FindAll<game::Tree>();
  ASSERT_EQ(trees.size(), 10u);
  for (game::Tree* t : trees) EXPECT_EQ(t->Object().Position().z, RowZ(0, 9));
  w.RunStage();
  trees = w.scene.FindAll<game::Tree>();
  EXPECT_EQ(trees.size(), 310u);
  for (game::Tree* t : trees) EXPECT_GT(t->Object().Position().z, 10.0f);
  EXPECT_EQ(w.gm->CurrentZ, RowZ(0, 40)) << "the front moves past the skipped rows too";
}

TEST(Spawning, AFullyFelledRowTriggersNoWait) {
  StageWorld w(12);
  for (int c = 0; c < 10; ++c) w.store->SetInt("Green0" + std::to_string(c), 0);
  w.PlacePlayer(14);
  w.Begin();
  w.StartStage();
  // Row 0 is all felled and passes; rows 1 to 3 are built, and row 3 waits.
  EXPECT_EQ(w.Count(), 30u);
}

TEST(Spawning, CreationIsSpreadOverFramesOnceTheLoadingScreenIsDown) {
  StageWorld w(12);
  w.PlacePlayer(14);
  w.Begin();
  w.StartStage();
  std::vector<size_t> counts{w.Count()};
  while (w.gm->IsSpawningTrees && counts.size() < 20) {
    w.Step();
    counts.push_back(w.Count());
  }
  // Rows 0 | 1-3 | 4-6 | 7-9 | 10-11: at most three rows (30 trees) a frame.
  EXPECT_EQ(counts, (std::vector<size_t>{10, 40, 70, 100, 120}));
}

TEST(Spawning, LoadingScreenBuildsEverythingInOneGoThenTheFirstWaitTakesItDown) {
  StageWorld w(40);
  tl::SceneObject* loading = w.Screen("Loading", true);
  tl::SceneObject* logo = w.Screen("Logo", false);
  w.gm->LoadingScreen = loading;
  w.gm->LogoSplash = logo;
  w.PlacePlayer(0);
  w.Begin();
  w.StartStage();
  // Rows up to 25 ahead: z 0 .. 25.2 (the row at 25.2 is built, then waited on).
  EXPECT_EQ(w.Count(), 220u);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_FALSE(logo->ActiveSelf());
  w.Step();
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_TRUE(logo->ActiveSelf());
  w.Step(10);
  EXPECT_EQ(w.Count(), 220u) << "waits for the player";

  w.PlacePlayer(1.3f);  // the row at 26.4 is within 25 now, 27.6 is not
  w.Step();
  EXPECT_EQ(w.Count(), 230u);
  w.Step(5);
  EXPECT_EQ(w.Count(), 230u);
}

TEST(Spawning, FlyModeKeepsTheStageWaitingHoweverFarThePlayerIs) {
  StageWorld w(40);
  w.PlacePlayer(25);       // near enough that, on the ground, no row would wait
  w.action->flySpeed = 0;  // the flight itself is not under test: the player stays put
  w.action->FlyYPos = 0;
  w.Begin();
  w.action->IsFlyMoodOn = true;
  w.StartStage();
  w.Step(20);
  const size_t during = w.Count();
  EXPECT_EQ(during, 10u) << "waits after the first row that created a tree";
  w.action->IsFlyMoodOn = false;
  w.RunStage();
  EXPECT_EQ(w.Count(), 400u);
}

TEST(Spawning, SkipDuringTheDistanceWaitEndsTheStageAfterThatRow) {
  StageWorld w(40);
  w.player->SetPosition({1.5f, 0, 0});
  w.Begin();
  w.StartStage();
  w.Step(10);  // rows are built three a frame up to the one at 25.2, then it waits
  ASSERT_TRUE(w.gm->IsSpawningTrees);
  const size_t before = w.Count();
  w.gm->SkipRestOfStage = true;
  w.Step();
  EXPECT_FALSE(w.gm->IsSpawningTrees);
  EXPECT_FALSE(w.gm->SkipRestOfStage);
  EXPECT_EQ(w.Count(), before);
  EXPECT_EQ(w.gm->CurrentZ, RowZ(0, 22));
  const glm::vec3 p = w.player->Position();
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.z, w.gm->CurrentZ + 10);
  EXPECT_EQ(w.gm->TreeTypeIndex, 1);
}

TEST(Spawning, FinishArmsTheInterstitialOnlyWhileThePlayerIsBehindTheFront) {
  struct Case {
    float playerZ;
    bool alreadyArmed;
    bool armed;
    float mark;
  };
  const float front = RowZ(0, 12);
  const Case cases[] = {
      {5, false, true, front},  // behind the front: the mark is the front
      {20, false, false, 0},    // already past it
      {5, true, true, 3},       // armed before: the mark stays
  };
  for (const Case& c : cases) {
    StageWorld w(12);
    w.PlacePlayer(c.playerZ);
    w.gm->CanShowInterstitial = c.alreadyArmed;
    w.gm->SetInterstitialMark(c.alreadyArmed ? 3.0f : 0.0f);
    w.Begin();
    w.StartStage();
    w.RunStage();
    EXPECT_EQ(w.gm->CanShowInterstitial, c.armed) << c.playerZ;
    EXPECT_EQ(w.gm->InterstitialMark(), c.mark) << c.playerZ;
  }
}

TEST(Spawning, RandomStageHasGapsKeyRAndOneForestType) {
  StageWorld w(30);
  w.gm->TreeTypeIndex = 5;
  w.PlacePlayer(25);
  w.Begin();
  size_t cursor = tl::Log::Count();
  w.StartStage(true);
  const auto lines = tl::Log::Since(cursor);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "StartSpawning2"), lines.end());
  w.RunStage();

  const auto trees = w.scene.FindAll<game::Tree>();
  ASSERT_FALSE(trees.empty());
  std::set<std::string> types;
  for (game::Tree* t : trees) {
    EXPECT_EQ(t->Key, "R");
    types.insert(t->_TypeName);
    // Still on the staggered grid.
    const glm::vec3 p = t->Object().Position();
    int r = 0;
    while (r < 30 && RowZ(0, r) != p.z) ++r;
    ASSERT_LT(r, 30) << p.z;
    bool onColumn = false;
    for (int c = 0; c < 10; ++c) onColumn = onColumn || ColumnX(r, c) == p.x;
    EXPECT_TRUE(onColumn) << p.x;
  }
  EXPECT_EQ(types.size(), 1u);
  EXPECT_TRUE(std::find(std::begin(kForest), std::end(kForest), *types.begin()) !=
              std::end(kForest));
  // Each slot is filled with a chance of 70 in 100: 300 slots.
  EXPECT_GT(trees.size(), 170u);
  EXPECT_LT(trees.size(), 250u);
  EXPECT_EQ(w.gm->TreeTypeIndex, 6);
  EXPECT_EQ(w.gm->CurrentZ, RowZ(0, 30));
}

// A stage counts TreeTypeIndex up; at the largest integer it stays there, still meaning the
// random stages, instead of overflowing into the negatives.
TEST(Spawning, TreeTypeIndexStopsAtTheLargestIntegerAndStaysWithTheRandomStages) {
  const int top = std::numeric_limits<int>::max();
  const struct { int before, after; } cases[] = {{5, 6}, {top - 1, top}, {top, top}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    StageWorld w(2);
    w.gm->TreeTypeIndex = c.before;
    w.PlacePlayer(25);
    w.Begin();
    w.StartStage(true);
    w.RunStage();
    EXPECT_EQ(w.gm->TreeTypeIndex, c.after);
    EXPECT_GE(w.gm->TreeTypeIndex, 5);  // the next stage is a random one again
  }
}

TEST(Spawning, BonusTreesOnlyFromRowEightInTheRowsBonusColumn) {
  int bonusStages = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    StageWorld w(14);
    tl::Random::Global().Seed(seed);
    w.gm->LastPowerUpSpawnedTime = 100;
    w.gm->BonusesTimeDelay = 0;
    w.PlacePlayer(16);
    w.Begin();
    w.StartStage();
    w.RunStage();
    if (w.gm->LastPowerUpSpawnedTime != 0) continue;  // no candidate came up
    ++bonusStages;
    int withBonus = 0;
    for (game::Tree* t : w.scene.FindAll<game::Tree>()) {
      if (t->PowerIndex == 0) continue;
      ++withBonus;
      const std::string digits = t->Key.substr(5);
      const int r = std::stoi(digits.substr(0, digits.size() - 1));
      const int c = digits.back() - '0';
      EXPECT_GE(r, 8) << t->Key;
      EXPECT_GE(c, 1) << t->Key;
      EXPECT_LE(c, 8) << t->Key;
    }
    EXPECT_LE(withBonus, 1);
  }
  EXPECT_GT(bonusStages, 0);

  // The gate closed: no bonus tree at all.
  StageWorld w(14);
  w.gm->LastPowerUpSpawnedTime = 0;
  w.gm->BonusesTimeDelay = 1000;
  w.PlacePlayer(16);
  w.Begin();
  w.StartStage();
  w.RunStage();
  for (game::Tree* t : w.scene.FindAll<game::Tree>()) EXPECT_EQ(t->PowerIndex, 0);
  EXPECT_EQ(w.gm->LastPowerUpSpawnedTime, 0);
}

}  // namespace
