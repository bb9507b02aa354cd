// The headless runner end to end: script in, snapshots and the store out, a restart from the
// same save directory, and the exit code 2 for bad input files.
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Headless.h"
#include "app/HeadlessRun.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using apptest::HeadlessOptions;
using apptest::RunQuiet;
using nlohmann::json;
using testsupport::ReadJsonLines;
using testsupport::TempDir;

// A missing or malformed file makes parse throw, so the test fails here and not in some later
// comparison.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Compares whole log entries, not parts of them. A snapshot without a "log" key makes at() throw,
// so it cannot pass for an empty log.
bool LogHas(const json& snapshot, const std::string& line) {
  for (const json& l : snapshot.at("log"))
    if (l == line) return true;
  return false;
}

// One ten-frame run feeds all the checks. The script asks for two labelled snapshots and the run
// adds its own at the end, so the dump has three lines: "start" at frame 0, "paused" at 4 and
// "final" at 10.
TEST(Headless, ScriptDumpsAndExportFollowTheContract) {
  TempDir dir;
  Options o = HeadlessOptions(dir, 10);
  // The pause is pressed at frame 2 and lifted at 6, so the snapshot at 4 sees the time scale at 0
  // and the one at 10 sees it back at 1.
  o.script = dir.Write("s.jsonl",
                       "{\"frame\": 0, \"dump\": \"start\"}\n"
                       "{\"frame\": 2, \"press\": \"Setting\"}\n"
                       "{\"frame\": 4, \"dump\": \"paused\"}\n"
                       "{\"frame\": 6, \"press\": \"CloseSetting\"}\n");
  o.dumpState = dir / "dump.jsonl";
  o.prefsExport = dir / "prefs.json";
  ASSERT_EQ(RunQuiet(o), 0);

  const std::vector<json> dumps = ReadJsonLines(o.dumpState);
  ASSERT_EQ(dumps.size(), 3u);
  // Compared as a whole set, so a key added to the snapshot fails the test just as a dropped one
  // does; a new key has to be entered here too.
  const std::set<std::string> contract = {
      "label",  "frame",   "time", "timeScale", "player", "GameManager", "prefs",
      "hud",    "objects", "tags", "log",       "trees",  "tools",       "CharacterAction",
      "camera", "sounds",  "ads"};
  for (const json& d : dumps) {
    std::set<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.insert(it.key());
    EXPECT_EQ(keys, contract) << d.at("label");
  }
  EXPECT_EQ(dumps[0]["label"], "start");
  EXPECT_EQ(dumps[0]["frame"], 0);
  EXPECT_EQ(dumps[1]["label"], "paused");
  EXPECT_EQ(dumps[1]["frame"], 4);
  EXPECT_EQ(dumps[1]["timeScale"], 0.0);
  EXPECT_EQ(dumps[1]["objects"]["PauseScreen"], true);
  const json& last = dumps[2];
  EXPECT_EQ(last["label"], "final");
  EXPECT_EQ(last["frame"], 10);
  EXPECT_EQ(last["timeScale"], 1.0);
  EXPECT_EQ(last["objects"]["PauseScreen"], false);

  // A fresh save directory: the first run's wipe, logged once, before the first frame.
  EXPECT_TRUE(LogHas(dumps[0], "clearedPref//mirt"));
  // A snapshot's log therefore does not repeat the whole run's: a line seen in the first one is
  // absent from the last.
  EXPECT_FALSE(LogHas(last, "clearedPref//mirt"));

  // The parts of a snapshot other tools read.
  ASSERT_EQ(last["player"]["position"].size(), 3u);
  // The size is asserted above because indexing a const json array past its end is undefined.
  EXPECT_FLOAT_EQ(last["player"]["position"][2].get<float>(), -205);  // the cut scene's start
  const json& gm = last["GameManager"];
  // Only the presence of these names is checked. Unlike the top-level keys, further fields may
  // appear without failing the test.
  for (const char* field : {"TreePrefab",
                            "Bonusses",
                            "BonusTimers",
                            "IsElectricSawEnabled",
                            "IsManHelpEnabled",
                            "IsPlayerDizzy",
                            "AxePowerMultiplier",
                            "TreeTypes",
                            "CurrentZ",
                            "TreeTypeIndex",
                            "IsSpawningTrees",
                            "_Player",
                            "_DorthyCharecter",
                            "BonusClocks",
                            "BonusTreePos",
                            "CoinsText",
                            "floor",
                            "LoadingScreen",
                            "_AxeScript",
                            "AxeTrans",
                            "ScytheTrans",
                            "UpgradeAxeRequiredCoinsText",
                            "UpgradeAxeRequiredCoins",
                            "UpgradeScytheRequiredCoins",
                            "AxeUpgradeBtn",
                            "theTouch",
                            "PlusTree",
                            "AxeUpgradePop",
                            "CoinEndPoint",
                            "CoinIcon",
                            "LastPowerUpSpawnedTime",
                            "BonusesTimeDelay",
                            "BonusPopUp",
                            "CanShowInterstitial",
                            "NoAdsPopUp",
                            "AdZPos",
                            "LogoSplash",
                            "CutSoundDelayTime",
                            "PauseScreen",
                            "CaveEntrance",
                            "RainbowGate2",
                            "GrassGate2",
                            "Dorthy",
                            "AxeDefaultScale",
                            "ScytheDefaultScale",
                            "TypesSpawned",
                            "IsInRainbowLand",
                            "IsinGrassLand",
                            "CoinRewardBtn",
                            "SpinRewardBtn",
                            "ElectricSawRewardBtn",
                            "CoinPrefab",
                            "CoinsContainer",
                            "IsLandChosen",
                            "FlyCave",
                            "ReverseLimit",
                            "Flash",
                            "BonusSprite",
                            "IsOnlyMushroomAsBonus",
                            "SkipRestOfStage",
                            "CutSceneObject"})
    EXPECT_TRUE(gm.contains(field)) << field;
  // A reference to an object is dumped as the object's name, and a vector, in the next check, as
  // an array of three numbers.
  EXPECT_EQ(gm["_Player"], "Player");
  EXPECT_EQ(gm["BonusTreePos"], json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(gm["TreeTypes"].size(), 15u);
  EXPECT_EQ(last["tags"]["Player"], 1);
  // The save directory started empty and nothing was imported, so the run itself has set this.
  EXPECT_EQ(last["prefs"]["ints"]["PlayingFirstTime"], 1);
  // The CoinsText field holds the label's key in "hud", which lets a reader go from the field to
  // the text shown.
  EXPECT_TRUE(last["hud"].contains(gm["CoinsText"].get<std::string>()));
  // Labels that share a name each keep an entry of their own.
  int clocks = 0;
  // "/ClockText" is 10 characters long, and a longer key is required so that something stands
  // before the slash. If two clocks shared a key, one entry would replace the other and the count
  // would fall below the number of BonusClocks.
  for (auto it = last["hud"].begin(); it != last["hud"].end(); ++it)
    if (it.key().size() > 10 && it.key().compare(it.key().size() - 10, 10, "/ClockText") == 0)
      ++clocks;
  EXPECT_EQ(clocks, static_cast<int>(gm["BonusClocks"].size()));
  // With a single clock the equality above would say nothing about labels that share a name.
  EXPECT_GT(clocks, 1);

  // The run's store is gone; the game's store access falls back to the built-in one.
  EXPECT_FALSE(tl::Prefs::Active().HasKey("CutSceneDone"));

  const json exported = ReadJson(o.prefsExport);
  // The export and the final snapshot both show the store as the run left it, so they must agree
  // in full.
  EXPECT_EQ(exported, last["prefs"]);
  // The run did set this key. Its absence from the active store above therefore comes from the
  // store being gone, not from a key that was never written.
  EXPECT_EQ(exported["ints"]["CutSceneDone"], 1);
}

// Only the first run imports a store. The second is given nothing but the same save directory, so
// the values it shows must have come through the files there.
TEST(Headless, RestartFromTheSameSaveDirectoryRestoresTheStore) {
  TempDir dir;
  Options first = HeadlessOptions(dir, 20);
  first.prefsImport =
      dir.Write("in.json",
                "{\"ints\": {\"PlayingFirstTime\": 1, \"IsDorthyFollowing\": 1, "
                "\"TotalCoins\": 1234, \"AxeDamageLevel\": 3}, \"floats\": {\"PlayerZ\": 50.5}}");
  ASSERT_EQ(RunQuiet(first), 0);

  // Two frames and no script: the dump holds the final snapshot alone, taken so early that the
  // player is still within half a unit of the restored z, 50.5.
  Options second = HeadlessOptions(dir, 2);
  second.dumpState = dir / "dump.jsonl";
  second.prefsExport = dir / "out.json";
  ASSERT_EQ(RunQuiet(second), 0);
  const std::vector<json> dumps = ReadJsonLines(second.dumpState);
  ASSERT_EQ(dumps.size(), 1u);
  const json& d = dumps[0];
  // The wipe that a fresh directory gets must not happen here, or the restored values checked
  // below would be lost.
  EXPECT_FALSE(LogHas(d, "clearedPref//mirt"));
  EXPECT_TRUE(LogHas(d, "NoCutSCene"));
  EXPECT_NEAR(d["player"]["position"][2].get<float>(), 50.5f, 0.5f);
  // The imported store names no such price; the game sets it itself.
  EXPECT_EQ(d["GameManager"]["UpgradeAxeRequiredCoins"], 4000);
  // The expected text comes from the game's own formatter, so this pins the balance shown and not
  // the way it is written.
  EXPECT_EQ(d["hud"][d["GameManager"]["CoinsText"].get<std::string>()]["text"],
            game::GameManager::FormatCash(1234));
  // Showing the values is not enough: they must also survive being written out again by the second
  // run.
  const json out = ReadJson(second.prefsExport);
  EXPECT_EQ(out["ints"]["TotalCoins"], 1234);
  EXPECT_EQ(out["ints"]["AxeDamageLevel"], 3);
}

TEST(Headless, BadInputFilesExitWithTwoBeforeTheFirstFrame) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string importText;  // empty: no import
    std::string scriptText;  // empty: no script
    bool importMissing;
  } cases[] = {
      {"import not JSON", "{\"ints\": {", "", false},
      {"import of the wrong shape", "{\"ints\": {\"TotalCoins\": \"many\"}}", "", false},
      {"import of an unknown group", "{\"strings\": {}}", "", false},
      {"import missing", "", "", true},
      {"script line 2 malformed", "", "{\"frame\": 0, \"dump\": \"a\"}\n{\"frame\": x}\n", false},
  };
  // The cases share one folder, and each writes its input over the file of the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = HeadlessOptions(dir, 5);
    if (!c.importText.empty()) o.prefsImport = dir.Write("in.json", c.importText);
    if (c.importMissing) o.prefsImport = dir / "nowhere.json";
    if (!c.scriptText.empty()) o.script = dir.Write("s.jsonl", c.scriptText);
    o.dumpState = dir / "dump.jsonl";
    // A dump left by an earlier case would make the check for its absence fail. Removing a file
    // that is not there is no error.
    std::filesystem::remove(o.dumpState);
    EXPECT_EQ(RunQuiet(o), 2);
    // The script's first line is valid and asks for a dump at frame 0. That no file appears shows
    // that the bad second line was found before the run began.
    if (!c.scriptText.empty()) {
      EXPECT_FALSE(std::filesystem::exists(o.dumpState));  // stopped before any frame
    }
  }
  // Output paths are held to the same rule: the parent folder does not exist, so the dump cannot
  // be opened.
  Options o = HeadlessOptions(dir, 1);
  o.dumpState = dir / "no-such-dir/dump.jsonl";
  EXPECT_EQ(RunQuiet(o), 2);
  // Fresh options, so that the export path is the only thing wrong and the bad dump path above
  // cannot account for the exit code.
  Options e = HeadlessOptions(dir, 1);
  e.prefsExport = dir / "no-such-dir/prefs.json";
  EXPECT_EQ(RunQuiet(e), 2);
}

}  // namespace
