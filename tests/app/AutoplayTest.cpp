// The built-in player end to end, in the real game: it plays a fresh game the way a person
// does, replays a seed exactly, takes both caves, meets the companion, taps under the man-help
// bonus, steers a flight through its coins, and lets go when the player takes over.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

constexpr float kDt = 1.0f / 60.0f;

// One autoplayed run on its own save folder, invariants checked every frame.
struct BotRun {
  explicit BotRun(uint64_t seed, const std::string& store = "") {
    tl::Log::SetEcho(false);
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.autoplaySeed = seed;
    o.checkInvariants = true;
    o.saveDir = dir / "save";
    if (!store.empty()) o.prefsImport = dir.Write("import.json", store);
    std::string error;
    started = session.Start(o, tl::AudioBackend::Silent, error);
    EXPECT_TRUE(started) << error;
  }
  // Steps until `frames` have passed or `until` holds; false when an invariant broke.
  template <typename F>
  bool StepUntil(long frames, F until) {
    for (long f = 0; f < frames && !until(); ++f) {
      session.Step(kDt);
      if (session.InvariantBroken()) return false;
    }
    return true;
  }
  bool Step(long frames) {
    return StepUntil(frames, [] { return false; });
  }
  game::GameManager& Gm() { return *game::GameManager::Instance; }
  glm::vec3 Player() { return Gm()._Player->Position(); }
  int Int(const std::string& key, int def = 0) { return session.Store().GetInt(key, def); }
  std::string LastLogError() {
    for (const std::string& l : tl::Log::All())
      if (l.find("invariant broken") != std::string::npos) return l;
    return "";
  }

  TempDir dir;
  GameSession session;
  bool started = false;
};

// A returning player who has met the companion: start-up restores at once, no cut scene.
const char* kReturning = R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1}})";

TEST(Autoplay, PlaysAFreshGameLikeAPerson) {
  BotRun run(11);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.Step(4 * 60 * 60)) << run.LastLogError();
  const game::Autoplayer::Tally& t = run.session.Bot()->Done();
  EXPECT_TRUE(run.Gm().RestoreDone()) << "walked through the opening cut scene";
  EXPECT_GT(run.Player().z, 20.0f) << "walked ahead into the forest";
  EXPECT_GE(t.sales, 1);
  EXPECT_GE(run.Int("AxeDamageLevel", 1), 2) << "bought an upgrade with what it sold";
  EXPECT_GE(t.pauses, 1);
  EXPECT_GE(t.adsClosed, 1) << "closed the interstitial shown at a distance mark";
  EXPECT_GE(t.videos, 1);
  EXPECT_FALSE(run.Gm().PauseScreen->ActiveSelf()) << "resumed after pausing";
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  auto play = [](uint64_t seed) {
    BotRun run(seed, kReturning);
    EXPECT_TRUE(run.Step(3000)) << run.LastLogError();
    const glm::vec3 p = run.Player();
    nlohmann::json j = run.session.Store().ToJson();
    j["player"] = {p.x, p.y, p.z};
    return j.dump();
  };
  const std::string first = play(5);
  EXPECT_EQ(first, play(5));
  EXPECT_NE(first, play(6)) << "another seed plays another game";
}

TEST(Autoplay, WalksIntoBothCaves) {
  // The cave is made to wait at once: the first stage is cut short and four stages count as
  // started; the cut puts the player past the spawn front, so the player is set back in front
  // of the cave. The first choice comes from the seed.
  std::set<std::string> lands;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    BotRun run(seed, kReturning);
    ASSERT_TRUE(run.Step(1));
    run.Gm().TypesSpawned = 4;
    run.Gm().SkipRestOfStage = true;
    ASSERT_TRUE(run.Step(10));
    run.Gm()._Player->SetPosition({0, 0, run.Gm().CurrentZ - 8});
    ASSERT_TRUE(run.StepUntil(3000, [&] {
      return run.Gm().IsInRainbowLand || run.Gm().IsinGrassLand;
    })) << run.LastLogError();
    const bool rainbow = run.Gm().IsInRainbowLand, grass = run.Gm().IsinGrassLand;
    ASSERT_TRUE(run.Step(2));  // the bot sees where it came out in its next frame
    EXPECT_TRUE(rainbow || grass) << "seed " << seed << " walked into no cave";
    if (rainbow) lands.insert("rainbow");
    if (grass) lands.insert("grass");
    const game::Autoplayer::Tally& t = run.session.Bot()->Done();
    EXPECT_EQ(t.cavesRainbow + t.cavesGrass, 1) << "seed " << seed;
  }
  EXPECT_EQ(lands.size(), 2u) << "both lands are chosen over the seeds";
}

TEST(Autoplay, MeetsTheCompanionInTheRainbowForest) {
  // She is placed near the land's end once its last row is laid. A player who has run far
  // ahead by then (the saw, a flight) finds her behind the reverse limit, out of reach; every
  // placement within reach must end in a meeting.
  int reachable = 0;
  for (uint64_t seed : {2, 3, 4, 5}) {
    BotRun run(seed, R"({"ints": {"PlayingFirstTime": 1, "IsInRainbowLand": 1}})");
    tl::SceneObject* dorthy = run.Gm().Dorthy.Get();
    ASSERT_NE(dorthy, nullptr);
    const float parked = dorthy->Position().z;
    ASSERT_TRUE(run.StepUntil(30000, [&] { return dorthy->Position().z != parked; }))
        << run.LastLogError();
    if (dorthy->Position().z == parked) continue;
    // The reverse limit trails the player's furthest z by 25 (and catches up after a flight).
    const float limit = std::max(run.Gm().ReverseLimit, run.Player().z - 25);
    if (dorthy->Position().z < limit + 1) continue;
    ++reachable;
    ASSERT_TRUE(run.StepUntil(6000, [&] { return run.Int("IsDorthyFollowing") == 1; }))
        << run.LastLogError();
    EXPECT_EQ(run.Int("IsDorthyFollowing"), 1) << "seed " << seed;
  }
  EXPECT_GT(reachable, 0) << "no run placed her within reach";
}

TEST(Autoplay, TapsTreesAheadUnderManHelp) {
  BotRun run(3, kReturning);
  ASSERT_TRUE(run.Step(120));
  run.Gm().ActivateManHelpBonus(7, 60);
  ASSERT_TRUE(run.Step(240)) << run.LastLogError();
  EXPECT_GT(run.session.Bot()->Done().taps, 0);
  // A tap takes a tenth of a tree's health wherever it stands; the tool reaches only the
  // trees at the player's side.
  int damagedAway = 0;
  for (game::Tree* tree : run.session.GetScene().FindAll<game::Tree>()) {
    const glm::vec3 d = tree->Object().Position() - run.Player();
    if (std::hypot(d.x, d.z) > 3 && tree->Health < tree->StartHealth()) ++damagedAway;
  }
  EXPECT_GT(damagedAway, 0);
}

TEST(Autoplay, SteersTheFlightThroughItsCoins) {
  BotRun run(4, kReturning);
  ASSERT_TRUE(run.Step(120));
  const int before = run.Int("TotalCoins");
  run.Gm().StartFly(11, 30);
  ASSERT_TRUE(run.Step(33 * 60)) << run.LastLogError();
  EXPECT_GT(run.session.Bot()->Done().swipes, 0);
  // The trail holds 375 coins in runs of 15 per lane: flying straight on collects a few dozen,
  // following the lanes about half.
  EXPECT_GE(run.Int("TotalCoins") - before, 10 * 150) << run.Int("TotalCoins") - before;
}

TEST(Autoplay, LetsGoWhenThePlayerTakesOver) {
  BotRun run(1);
  ASSERT_TRUE(run.Step(60));
  const glm::vec3 walking = run.Player();
  ASSERT_TRUE(run.Step(30));
  ASSERT_GT(run.Player().z, walking.z) << "the bot walks in the cut scene";
  run.session.TakeOverFromBot();
  EXPECT_EQ(run.session.Bot(), nullptr);
  ASSERT_TRUE(run.Step(20));
  const glm::vec3 still = run.Player();
  ASSERT_TRUE(run.Step(60));
  EXPECT_FLOAT_EQ(run.Player().x, still.x) << "the stick is back at rest";
  EXPECT_FLOAT_EQ(run.Player().z, still.z) << "the stick is back at rest";
}

TEST(Autoplay, ABrokenInvariantIsLoggedAndReported) {
  BotRun run(1, kReturning);
  ASSERT_TRUE(run.Step(30));
  EXPECT_FALSE(run.session.InvariantBroken());
  run.session.Store().SetInt("TotalCoins", -20);
  EXPECT_FALSE(run.Step(1));
  EXPECT_TRUE(run.session.InvariantBroken());
  EXPECT_NE(run.LastLogError().find("invariant broken at frame 31: the balance TotalCoins is -20"),
            std::string::npos)
      << run.LastLogError();
}

}  // namespace
