#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content {

// The values the scene gives the game's behaviours, read from content/scene.json.
struct TreeTypeConfig {
  std::string color;  // the type's name (_Color)
  int rowCount = 100;
  int cost = 10;
  float health = 100;
  int iconIndex = 0;
  std::string look;
};

struct BonusConfig {
  std::string title;
  std::string description;
  std::string icon;
  glm::vec4 color{1};
};

struct AdConfig {
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  float fillRate = 1;
  float loadLatency = 1;
  std::string failureMessage = "No fill";
  float videoLength = 5;
  float interstitialLength = 3;
};

struct SceneConfig {
  std::vector<TreeTypeConfig> treeTypes;  // 15: forest 0-4, rainbow 5-8, grass 9-14
  std::vector<BonusConfig> bonusses;      // 13: catalogue indices 0-12
  std::vector<float> bonusTimers;         // 3
  glm::vec3 cameraOffset{0, 11.5f, -4.5f};
  float cameraMinX = -2, cameraMaxX = 2, cameraMinZ = -235, cameraFieldOfView = 60;
  float reverseLimit = -230;
  float flyYPos = 6;
  float flySpeed = 100;
  std::string cashGroupSeparator = ",";
  AdConfig ads;
};

// Reads and checks the file. On any missing or malformed entry returns false with a message
// that names the entry (e.g. "content/scene.json: treeTypes[3]._rowCount: expected an integer").
bool LoadSceneConfig(const std::string& path, SceneConfig& out, std::string& error);
// Where content/scene.json is: the setting TL_CONTENT_DIR, else beside the sources, else ./content.
std::string DefaultContentDir();

}  // namespace content
