#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/SceneConfig.h"

namespace {

std::string RealConfigText() {
  std::ifstream in(content::DefaultContentDir() + "/scene.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string WriteTemp(const std::string& text) {
  char name[] = "/tmp/tl-scene-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  std::ofstream(name) << text;
  return name;
}

}  // namespace

TEST(SceneConfigTest, TheShippedContentLoads) {
  content::SceneConfig c;
  std::string error;
  ASSERT_TRUE(content::LoadSceneConfig(content::DefaultContentDir() + "/scene.json", c, error)) << error;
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
  const std::vector<Case> cases = {
      {"tree types missing", [](json& j) { j.erase("treeTypes"); }, "treeTypes"},
      {"too few tree types", [](json& j) { j["treeTypes"].erase(14); }, "treeTypes"},
      {"row count not a number", [](json& j) { j["treeTypes"][3]["_rowCount"] = "many"; }, "treeTypes[3]._rowCount"},
      {"empty type name", [](json& j) { j["treeTypes"][0]["_Color"] = ""; }, "treeTypes[0]._Color"},
      {"health of zero", [](json& j) { j["treeTypes"][2]["health"] = 0; }, "treeTypes[2].health"},
      {"bonus without text", [](json& j) { j["bonusses"][5].erase("_Description"); }, "bonusses[5]._Description"},
      {"timer not a number", [](json& j) { j["bonusTimers"][1] = "ten"; }, "bonusTimers[1]"},
      {"camera band the wrong way", [](json& j) { j["camera"]["minX"] = 5; }, "camera.minX"},
      {"limit above the cut scene", [](json& j) { j["reverseLimit"] = -100; }, "reverseLimit"},
      {"ad setting missing", [](json& j) { j["ads"].erase("rewardedUnitId"); }, "ads.rewardedUnitId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = real;
    c.spoil(doc);
    const std::string path = WriteTemp(doc.dump());
    content::SceneConfig out;
    std::string error;
    EXPECT_FALSE(content::LoadSceneConfig(path, out, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    std::remove(path.c_str());
  }
  content::SceneConfig out;
  std::string error;
  EXPECT_FALSE(content::LoadSceneConfig("/nonexistent/scene.json", out, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  const std::string broken = WriteTemp("{ not json");
  EXPECT_FALSE(content::LoadSceneConfig(broken, out, error));
  EXPECT_NE(error.find("not a JSON object"), std::string::npos);
  std::remove(broken.c_str());
}
