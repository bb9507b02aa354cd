/*
 * Checks the loader of scene.json against the shipped file and against spoiled copies of it. The
 * shipped text is parsed once per test, each case changes one entry in its own copy, and the copy
 * goes through a temporary file because the loader takes a path. A refusal has to return false and
 * also fill the error text with enough to find the bad entry. The cases therefore depend on the
 * shipped content: they index into its arrays and expect everything but the spoiled entry to pass.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/SceneConfig.h"

namespace {

// A file that can't be opened gives an empty string, on which json::parse throws, so the calling
// test fails at once.
std::string RealConfigText() {
  std::ifstream in(content::DefaultContentDir() + "/scene.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string WriteTemp(const std::string& text) {
  // mkstemp creates the file and writes the chosen name over the X's in place, so this has to be a
  // writable array.
  char name[] = "/tmp/tl-scene-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is returned. Removing the file is left to the caller.
  std::ofstream(name) << text;
  return name;
}

}  // namespace

TEST(SceneConfigTest, TheShippedContentLoads) {
  content::SceneConfig c;
  std::string error;
  ASSERT_TRUE(content::LoadSceneConfig(content::DefaultContentDir() + "/scene.json", c, error))
      << error;
  // The spoiling cases below rely on these sizes: erasing index 14 removes the last of 15 tree
  // types and leaves 14.
  EXPECT_EQ(c.treeTypes.size(), 15u);
  EXPECT_EQ(c.bonusses.size(), 13u);
  EXPECT_LE(c.reverseLimit, -205);
}

TEST(SceneConfigTest, ABadEntryIsAnErrorThatNamesIt) {
  using nlohmann::json;
  const json real = json::parse(RealConfigText());
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* named;
  };
  // Each case pairs one change with the key path the message must contain, with array positions
  // counted from 0, as in treeTypes[3]._rowCount.
  const std::vector<Case> cases = {
      {"tree types missing", [](json& j) { j.erase("treeTypes"); }, "treeTypes"},
      {"too few tree types", [](json& j) { j["treeTypes"].erase(14); }, "treeTypes"},
      {"row count not a number", [](json& j) { j["treeTypes"][3]["_rowCount"] = "many"; },
       "treeTypes[3]._rowCount"},
      {"empty type name", [](json& j) { j["treeTypes"][0]["_Color"] = ""; }, "treeTypes[0]._Color"},
      {"health of zero", [](json& j) { j["treeTypes"][2]["health"] = 0; }, "treeTypes[2].health"},
      {"bonus without text", [](json& j) { j["bonusses"][5].erase("_Description"); },
       "bonusses[5]._Description"},
      {"timer not a number", [](json& j) { j["bonusTimers"][1] = "ten"; }, "bonusTimers[1]"},
      {"camera band the wrong way", [](json& j) { j["camera"]["minX"] = 5; }, "camera.minX"},
      {"limit above the cut scene", [](json& j) { j["reverseLimit"] = -100; }, "reverseLimit"},
      {"ad setting missing", [](json& j) { j["ads"].erase("rewardedUnitId"); },
       "ads.rewardedUnitId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Spoils a copy, so every case starts from the shipped values with a single fault.
    json doc = real;
    c.spoil(doc);
    const std::string path = WriteTemp(doc.dump());
    content::SceneConfig out;
    std::string error;
    EXPECT_FALSE(content::LoadSceneConfig(path, out, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    std::remove(path.c_str());
  }
  // These two fail before any entry can be looked at: a path that can't be read, and a file whose
  // text isn't JSON.
  content::SceneConfig out;
  std::string error;
  EXPECT_FALSE(content::LoadSceneConfig("/nonexistent/scene.json", out, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  const std::string broken = WriteTemp("{ not json");
  EXPECT_FALSE(content::LoadSceneConfig(broken, out, error));
  EXPECT_NE(error.find("not a JSON object"), std::string::npos);
  std::remove(broken.c_str());
}

// Values that load as numbers or strings but no game could run on: each is refused, and the
// message names the file, the key and the value.
TEST(SceneConfigTest, NonsenseIsRefusedWithTheKeyAndTheValue) {
  using nlohmann::json;
  const json real = json::parse(RealConfigText());
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* key;
    const char* value;
  };
  // The values are spelled as JSON prints them, so strings keep their quotes. 1e39 fits a double
  // but is past the largest float, about 3.4e38, so it parses as JSON and must be refused by the
  // loader. For an array such as color, the key names the whole array while the value is the one
  // bad element.
  const std::vector<Case> cases = {
      {"no field of view", [](json& j) { j["camera"]["fieldOfView"] = 0; }, "camera.fieldOfView",
       "0"},
      {"a field of view past half a turn", [](json& j) { j["camera"]["fieldOfView"] = 200; },
       "camera.fieldOfView", "200"},
      {"health past any float", [](json& j) { j["treeTypes"][4]["health"] = 1e39; },
       "treeTypes[4].health", "1e+39"},
      {"no rows", [](json& j) { j["treeTypes"][1]["_rowCount"] = 0; }, "treeTypes[1]._rowCount",
       "0"},
      {"two types of one colour", [](json& j) { j["treeTypes"][6]["_Color"] = "Green"; },
       "treeTypes[6]._Color", "\"Green\""},
      {"a negative timer", [](json& j) { j["bonusTimers"][2] = -5; }, "bonusTimers[2]", "-5"},
      {"an unknown look", [](json& j) { j["treeTypes"][3]["look"] = "palm"; }, "treeTypes[3].look",
       "\"palm\""},
      {"an unknown icon", [](json& j) { j["bonusses"][7]["icon"] = "icon:rocket"; },
       "bonusses[7].icon", "\"icon:rocket\""},
      {"a colour channel past 1", [](json& j) { j["bonusses"][2]["color"][0] = 3; },
       "bonusses[2].color", "3"},
      {"a fill rate past 1", [](json& j) { j["ads"]["fillRate"] = 1.5; }, "ads.fillRate", "1.5"},
      {"a negative ad latency", [](json& j) { j["ads"]["loadLatency"] = -1; }, "ads.loadLatency",
       "-1"},
      {"a video of no length", [](json& j) { j["ads"]["videoLength"] = 0; }, "ads.videoLength",
       "0"},
      {"no flight speed", [](json& j) { j["flySpeed"] = 0; }, "flySpeed", "0"},
      {"a camera offset past any float", [](json& j) { j["camera"]["offset"][1] = -1e39; },
       "camera.offset", "-1e+39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = real;
    c.spoil(doc);
    const std::string path = WriteTemp(doc.dump());
    content::SceneConfig out;
    std::string error;
    EXPECT_FALSE(content::LoadSceneConfig(path, out, error));
    // The message must begin with the path. For the first case it then has to hold
    // "camera.fieldOfView:" and "got 0" somewhere after it; the colon stops a longer key from
    // matching.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(std::string(c.key) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("got ") + c.value), std::string::npos) << error;
    std::remove(path.c_str());
  }
}
