// The rainbow forest and the grass land: their set-up, row geometry, bonus columns, the skip at
// a landing, the gate and the companion at the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/world/LoopTestKit.h"

namespace {

using looptest::MiniWorld;

struct LandWorld : MiniWorld {
  explicit LandWorld(int rows = 4) {
    for (int i = 0; i < 15; ++i) AddType("T" + std::to_string(i), i == 7 ? 2 * rows : rows, 100, 1);
    cave = scene.CreateObject("Cave");
    cave->SetPosition({1, 2, -1000});
    rainbowGate = scene.CreateObject("RainbowGate2");
    rainbowGate->SetPosition({0, 0.5f, -1500});
    grassGate = scene.CreateObject("GrassGate2");
    grassGate->SetPosition({0, 0.25f, -1500});
    companion = scene.CreateObject("Dorthy");
    companion->SetPosition({2, 0, -1500});
    gm->CaveEntrance = cave;
    gm->RainbowGate2 = rainbowGate;
    gm->GrassGate2 = grassGate;
    gm->Dorthy = companion;
    gm->CurrentZ = 100;
    PlacePlayer(100);
  }
  void StartLand(bool rainbow) {
    gm->StartRoutine(rainbow ? gm->StartSpawningRainBowForest() : gm->StartSpawningGrassForest());
    Record();
  }
  // Trees that fall far behind the player remove themselves, so every tree is noted when laid.
  struct Laid {
    std::string type;
    float x, z;
    int power;
    bool operator<(const Laid& o) const {
      return std::tie(type, z, x) < std::tie(o.type, o.z, o.x);
    }
  };
  void Record() {
    for (game::Tree* t : scene.FindAll<game::Tree>())
      laid.insert(
          {t->_TypeName, t->Object().Position().x, t->Object().Position().z, t->PowerIndex});
  }
  float FrontZ() const {
    float z = -1e9f;
    for (game::Tree* t : scene.FindAll<game::Tree>()) z = std::max(z, t->Object().Position().z);
    return z;
  }
  // Runs the land to its end; with `follow` the player keeps up with the newest row, so the
  // distance wait never holds and no row falls behind. `bonusEveryRow` keeps the bonus gate open.
  void Run(bool follow = true, bool bonusEveryRow = false) {
    for (int frames = 0; gm->IsSpawningTrees && frames < 3000; ++frames) {
      if (follow && !scene.FindAll<game::Tree>().empty()) PlacePlayer(FrontZ());
      if (bonusEveryRow) gm->BonusesTimeDelay = -1;
      Step();
      Record();
    }
    ASSERT_FALSE(gm->IsSpawningTrees) << "the land did not finish";
  }
  // Trees of one type by row z (rows in order), each row's x in order.
  std::map<float, std::vector<float>> Rows(int type) const {
    std::map<float, std::vector<float>> rows;
    for (const Laid& t : laid)
      if (t.type == "T" + std::to_string(type)) rows[t.z].push_back(t.x);
    for (auto& r : rows) std::sort(r.second.begin(), r.second.end());
    return rows;
  }

  std::set<Laid> laid;
  tl::SceneObject* cave = nullptr;
  tl::SceneObject* rainbowGate = nullptr;
  tl::SceneObject* grassGate = nullptr;
  tl::SceneObject* companion = nullptr;
};

// The slot index of x in a row whose first slot is x0, or -1 off the grid.
int Slot(float x, float x0, float dx) {
  const float j = (x - x0) / dx;
  return std::fabs(j - std::round(j)) < 1e-3f ? static_cast<int>(std::round(j)) : -1;
}

TEST(SpecialLands, SetUpParksTheGateFarAheadAndLaysTheFirstRowTwentyFivePastTheFront) {
  for (bool rainbow : {true, false}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      LandWorld w;
      tl::Random::Global().Seed(seed);
      w.Begin();
      w.StartLand(rainbow);
      SCOPED_TRACE(testing::Message() << (rainbow ? "rainbow" : "grass") << " seed " << seed);
      tl::SceneObject* gate = rainbow ? w.rainbowGate : w.grassGate;
      EXPECT_TRUE(w.gm->IsSpawningTrees);
      EXPECT_EQ(w.cave->Position(), glm::vec3(1, 2, 105));
      // The rainbow gate takes the cave's height, the grass gate keeps its own.
      EXPECT_EQ(gate->Position(), glm::vec3(0, rainbow ? 2.0f : 0.25f, 5100));
      const auto rows = w.Rows(rainbow ? 5 : 9);
      ASSERT_FALSE(rows.empty());
      const float first = rows.begin()->first;
      EXPECT_GE(first, 125.0f);
      EXPECT_LE(first, 126.0f);
    }
  }
}

TEST(SpecialLands, RowGeometryByLand) {
  struct Case {
    bool rainbow;
    int type;
    int slots;
    float dx, dz;
  };
  const Case cases[] = {
      {true, 5, 10, 1.2f, 1.6f}, {true, 6, 10, 1.2f, 1.6f},  {true, 7, 5, 2.4f, 3.2f},
      {true, 8, 10, 1.2f, 1.6f}, {false, 9, 20, 0.6f, 1.6f}, {false, 14, 20, 0.6f, 1.6f},
  };
  for (bool rainbow : {true, false}) {
    LandWorld w(6);
    w.Begin();
    w.StartLand(rainbow);
    w.Run();
    // The types follow one another with no gap, each starting one row spacing after the last.
    float previousEnd = -1;
    for (int type = rainbow ? 5 : 9; type < (rainbow ? 9 : 15); ++type) {
      const auto rows = w.Rows(type);
      ASSERT_EQ(static_cast<int>(rows.size()), type == 7 ? 12 : 6) << type;
      if (previousEnd > 0) {
        EXPECT_NEAR(rows.begin()->first, previousEnd, 1e-3) << type;
      }
      const float dz = type == 7 ? 3.2f : 1.6f;
      previousEnd = rows.rbegin()->first + dz;
    }
    // The gate closes the land right after its last row; the next forest begins 30.2 to 35.2
    // further on.
    tl::SceneObject* gate = rainbow ? w.rainbowGate : w.grassGate;
    EXPECT_NEAR(gate->Position().z, previousEnd, 1e-3);
    EXPECT_GE(w.gm->CurrentZ - gate->Position().z, 30.2f - 1e-3f);
    EXPECT_LE(w.gm->CurrentZ - gate->Position().z, 35.2f + 1e-3f);
    EXPECT_FLOAT_EQ(gate->Position().y, rainbow ? 2.0f : 0.25f);

    for (const Case& c : cases) {
      if (c.rainbow != rainbow) continue;
      SCOPED_TRACE(testing::Message() << "type " << c.type);
      const auto rows = w.Rows(c.type);
      int r = 0;
      float lastZ = 0;
      std::set<int> oddCounts;
      for (const auto& [z, xs] : rows) {
        if (r > 0) {
          EXPECT_NEAR(z - lastZ, c.dz, 1e-3) << "row " << r;
        }
        lastZ = z;
        const float x0 = r % 2 == 0 ? -6.0f : -5.4f;
        std::set<int> slots;
        for (float x : xs) {
          const int j = Slot(x, x0, c.dx);
          EXPECT_GE(j, 0) << "x " << x << " row " << r;
          EXPECT_LT(j, c.slots) << "row " << r;
          slots.insert(j);
        }
        if (!rainbow || r % 2 == 0) {
          EXPECT_EQ(static_cast<int>(slots.size()), c.slots) << "row " << r;
        } else {
          // Odd rainbow rows keep the slots j with j mod m = 0, m drawn from 2 and 3.
          const int m = slots.count(2) ? 2 : 3;
          for (int j = 0; j < c.slots; ++j)
            EXPECT_EQ(slots.count(j) == 1, j % m == 0) << "row " << r;
          oddCounts.insert(static_cast<int>(slots.size()));
        }
        ++r;
      }
      if (c.type == 7) {
        for (int n : oddCounts) EXPECT_LE(n, 3);
      }
    }
  }
}

TEST(SpecialLands, BonusTreesStandOnlyInColumnsTwoToEight) {
  std::map<std::string, std::set<int>> columnsSeen;
  for (bool rainbow : {true, false}) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      LandWorld w(6);
      tl::Random::Global().Seed(seed);
      w.Begin();
      w.StartLand(rainbow);
      w.Run(true, true);
      for (const LandWorld::Laid& t : w.laid) {
        if (t.power == 0) continue;
        const bool wide = t.type == "T7";
        const float dx = rainbow ? (wide ? 2.4f : 1.2f) : 0.6f;
        const auto rows = w.Rows(std::stoi(t.type.substr(1)));
        const auto r = std::distance(rows.begin(), rows.find(t.z));
        const int j = Slot(t.x, r % 2 == 0 ? -6.0f : -5.4f, dx);
        columnsSeen[wide ? "wide" : rainbow ? "rainbow" : "grass"].insert(j);
      }
    }
  }
  EXPECT_EQ(columnsSeen["rainbow"], (std::set<int>{2, 4, 6, 8}));
  EXPECT_EQ(columnsSeen["grass"], (std::set<int>{2, 4, 6, 8}));
  EXPECT_EQ(columnsSeen["wide"], (std::set<int>{2, 4}));
}

TEST(SpecialLands, SkipAtALandingEndsOnlyTheCurrentTypeAndMovesThePlayerPastTheSavedZ) {
  LandWorld w(4);
  w.Begin();
  w.StartLand(true);  // row 0 of type 5 stands, then its frame-spreading wait
  ASSERT_EQ(w.Rows(5).size(), 1u);
  const float row0 = w.Rows(5).begin()->first;
  w.store->SetFloat("PlayerZ", row0 - 25 + 20);
  w.gm->SkipRestOfStage = true;
  w.Run(false);

  const float landed = row0 + 35;  // the stored z + 40
  EXPECT_FLOAT_EQ(w.player->Position().z, landed);
  EXPECT_FALSE(w.gm->SkipRestOfStage);
  EXPECT_EQ(w.Rows(5).size(), 1u);  // the rest of type 5 is skipped
  // Type 6 continues one row after row 0; its rows 30 or more behind the player stay empty.
  const auto six = w.Rows(6);
  ASSERT_FALSE(six.empty());
  EXPECT_GT(six.begin()->first, landed - 30);
  EXPECT_LT(six.size(), 4u);
  EXPECT_EQ(w.Rows(7).size(), 8u);
  EXPECT_EQ(w.Rows(8).size(), 4u);
}

TEST(SpecialLands, TheCompanionWaitsTwentyBeforeTheEndOnlyInTheRainbowForestBeforeSheFollows) {
  const struct {
    bool rainbow;
    int following;
    bool moved;
  } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
  for (const auto& c : cases) {
    LandWorld w;
    w.store->SetInt("IsDorthyFollowing", c.following);
    w.Begin();
    w.StartLand(c.rainbow);
    w.Run();
    SCOPED_TRACE(testing::Message() << "rainbow " << c.rainbow << " following " << c.following);
    const float end = (c.rainbow ? w.rainbowGate : w.grassGate)->Position().z;
    if (c.moved) {
      EXPECT_EQ(w.companion->Position(), glm::vec3(2, 0, end - 20));
    } else {
      EXPECT_EQ(w.companion->Position(), glm::vec3(2, 0, -1500));
    }
  }
}

TEST(SpecialLands, TheInterstitialMarkIsArmedAtTheFirstTypesEndOrForTheGrassAtTheLandsEnd) {
  LandWorld rainbow;
  rainbow.Begin();
  rainbow.StartLand(true);
  rainbow.Run();
  EXPECT_TRUE(rainbow.gm->CanShowInterstitial);
  EXPECT_NEAR(rainbow.gm->InterstitialMark(), rainbow.Rows(6).begin()->first, 1e-3);

  // The player already past every type's end: only the grass land arms it at its new front.
  LandWorld grass;
  grass.Begin();
  grass.PlacePlayer(170);
  grass.StartLand(false);
  grass.Run(false);
  EXPECT_TRUE(grass.gm->CanShowInterstitial);
  EXPECT_FLOAT_EQ(grass.gm->InterstitialMark(), grass.gm->CurrentZ);
}

}  // namespace
