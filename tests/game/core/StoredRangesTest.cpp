// Stored numbers that no play could have produced (a damaged or edited store): the restore
// takes the default instead, says so in the log, and the game goes on with trees ahead.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/chopping/Axe.h"
#include "game/chopping/Tree.h"
#include "game/core/SceneFixture.h"

namespace {

using coretest::SceneFixture;
using game::GameManager;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A match must begin at the start of the line, which is what rfind with position 0 tests without
// searching further. The space after the key keeps a short key from matching a longer one that
// begins the same way.
bool LoggedAbout(const std::string& key) {
  for (const std::string& line : tl::Log::All())
    if (line.rfind("error: stored " + key + " ", 0) == 0) return true;
  return false;
}

// Trees standing ahead of the player, within reach of a walk.
int TreesAhead(SceneFixture& f) {
  const float pz = f.player().Position().z;
  int n = 0;
  for (game::Tree* t : f.scene().FindAll<game::Tree>()) {
    const float z = t->Object().Position().z;
    // Objects already on their way out do not count, and both bounds are strict: with the player
    // at -5, a tree counts from just above -5 to just below 195.
    if (!t->Object().IsDestroying() && z > pz && z < pz + 200) ++n;
  }
  return n;
}

TEST(StoredRanges, NumbersPlayCannotProduceAreLoggedAndTakenAsTheDefault) {
  struct Case {
    const char* key;
    bool isFloat;
    float value;  // ints are stored as the whole number
    // Reads the value after the restore, from the live object or from the store, as a float so
    // that one table serves both kinds of key.
    std::function<float(SceneFixture&)> seen;
    float expected;
  };
  auto currentZ = [](SceneFixture& f) { return f.gm().CurrentZ; };
  auto playerX = [](SceneFixture& f) { return f.player().Position().x; };
  auto playerZ = [](SceneFixture& f) { return f.player().Position().z; };
  auto axeDamage = [](SceneFixture& f) { return f.gm()._AxeScript->AxeDamage; };
  auto scytheDamage = [](SceneFixture& f) { return f.gm()._AxeScript->ScytheDamage; };
  // The keys read this way all expect 0, so the fallback of 12345 tells a default written back to
  // the store from a key that is missing.
  auto stored = [](const char* key) {
    return [key](SceneFixture& f) { return static_cast<float>(f.Store().GetInt(key, 12345)); };
  };
  // The damages expect 100 because the default level is 1 and each level is worth 100. A CurrentZ
  // of -50 is finite and small yet still out of range, so a check for infinity and NaN alone would
  // not pass.
  const std::vector<Case> cases = {
      {"CurrentZ", true, 1e30f, currentZ, 0},
      {"CurrentZ", true, -1e30f, currentZ, 0},
      {"CurrentZ", true, kInf, currentZ, 0},
      {"CurrentZ", true, kNaN, currentZ, 0},
      {"CurrentZ", true, -50, currentZ, 0},
      {"PlayerX", true, 3e38f, playerX, 0},
      {"PlayerX", true, kInf, playerX, 0},
      {"PlayerX", true, -kInf, playerX, 0},
      {"PlayerX", true, kNaN, playerX, 0},
      {"PlayerZ", true, -1e30f, playerZ, -5},
      {"PlayerZ", true, kNaN, playerZ, -5},
      {"PlayerZ", true, 3e38f, playerZ, -5},
      {"AxeDamageLevel", false, 0, axeDamage, 100},
      {"AxeDamageLevel", false, -5, axeDamage, 100},
      {"AxeDamageLevel", false, 2000000000, axeDamage, 100},
      {"ScytheDamageLevel", false, -3, scytheDamage, 100},
      {"TotalCoins", false, -100, stored("TotalCoins"), 0},
      {"TreeTypeIndex", false, -3, stored("TreeTypeIndex"), 0},
      {"TypesSpawned", false, -7, stored("TypesSpawned"),
       0},  // the first stage saves the count before it
      {"Green", false, -4,
       [](SceneFixture& f) { return static_cast<float>(f.gm().TreeTypes[0]._Count); }, 0},
      {"IsInRainbowLand", false, 5, stored("IsInRainbowLand"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    SceneFixture f;
    f.Store().SetInt("IsDorthyFollowing", 1);  // no cut scene: the restore runs at once
    if (c.isFloat) {
      f.Store().SetFloat(c.key, c.value);
    } else {
      // The cast loses nothing here: even 2000000000 is a multiple of 128, the spacing of floats
      // of that size, so it comes back exact.
      f.Store().SetInt(c.key, static_cast<int>(c.value));
    }
    f.Start();
    // A NaN that got through would fail here, since it equals nothing, itself included.
    EXPECT_EQ(c.seen(f), c.expected);
    EXPECT_TRUE(LoggedAbout(c.key));
    const glm::vec3 p = f.player().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_GT(f.gm()._AxeScript->AxeDamage, 0);
    EXPECT_GT(f.gm()._AxeScript->ScytheDamage, 0);
    f.Step(120);
    EXPECT_GT(TreesAhead(f), 0) << "a world with no trees ahead";
  }
}

// The counterpart of the case table: unusual but acceptable numbers must come through unchanged
// and unlogged, so a range made too tight fails here. The coins sit at the largest int, and the
// axe at level 22 is worth 22 * 100 = 2200 damage.
TEST(StoredRanges, NumbersPlayProducesAreTakenAsTheyAre) {
  SceneFixture f;
  f.Store().SetInt("IsDorthyFollowing", 1);
  f.Store().SetFloat("PlayerX", -6.5f);
  f.Store().SetFloat("PlayerZ", 4000);
  f.Store().SetFloat("CurrentZ", 4020);
  f.Store().SetInt("AxeDamageLevel", 22);
  f.Store().SetInt("TotalCoins", 2147483647);
  f.Store().SetInt("TreeTypeIndex", 37);
  f.Store().SetInt("Green", 900000);
  f.Start();
  EXPECT_FLOAT_EQ(f.player().Position().x, -6.5f);
  EXPECT_FLOAT_EQ(f.player().Position().z, 4000);
  EXPECT_FLOAT_EQ(f.gm()._AxeScript->AxeDamage, 2200);
  EXPECT_EQ(f.gm().TreeTypes[0]._Count, 900000);
  EXPECT_EQ(f.Store().GetInt("TotalCoins", 0), 2147483647);
  for (const char* key :
       {"PlayerX", "PlayerZ", "CurrentZ", "AxeDamageLevel", "TotalCoins", "TreeTypeIndex", "Green"})
    EXPECT_FALSE(LoggedAbout(key)) << key;
}

}  // namespace
