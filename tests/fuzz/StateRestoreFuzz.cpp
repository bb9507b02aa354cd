// The restore of stored values: an input is a list of stored keys with raw 32-bit values
// (ints or floats, NaN and infinities included), put into a returning player's store; the real
// scene is built on it and plays a few frames, restore sequence first.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "content/SceneBuilder.h"
#include "content/SceneConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace fuzz {

namespace {

// Every key the game stores with a fixed name, and a few of the built ones.
const char* const kKeys[] = {
    "PlayingFirstTime", "TotalCoins",        "AxeDamageLevel",  "ScytheDamageLevel", "CurrentZ",
    "TreeTypeIndex",    "TypesSpawned",      "PlayerX",         "PlayerZ",           "IsInRainbowLand",
    "IsinGrassLand",    "IsMagicForestEntered", "IsDorthyFollowing", "CutSceneDone", "LastSpawnBonus",
    "DorthyCharecterX", "DorthyCharecterZ",  "Green",           "Pine",              "Wheat",
    "Golden",           "Green00",           "Green15",         "R"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

const content::SceneConfig& Config() {
  static const content::SceneConfig config = [] {
    content::SceneConfig c;
    std::string error;
    content::LoadSceneConfig(content::DefaultContentDir() + "/scene.json", c, error);
    return c;
  }();
  return config;
}

}  // namespace

int StateRestore(const uint8_t* data, size_t size) {
  tl::Log::SetEcho(false);
  auto store = tl::Prefs::InMemory();
  store->SetInt("PlayingFirstTime", 1);
  store->SetInt("IsDorthyFollowing", 1);
  // Records of 6 bytes: key, kind (even: int, odd: float), 4 bytes of value.
  for (size_t i = 0; i + 6 <= size; i += 6) {
    const char* key = kKeys[data[i] % kKeyCount];
    uint32_t bits;
    std::memcpy(&bits, data + i + 2, 4);
    if (data[i + 1] % 2 == 0) {
      int32_t v;
      std::memcpy(&v, &bits, 4);
      store->SetInt(key, v);
    } else {
      float v;
      std::memcpy(&v, &bits, 4);
      store->SetFloat(key, v);
    }
  }
  tl::Prefs::SetActive(store.get());
  tl::Random::Global().Seed(1);
  {
    tl::Scene scene;
    scene.SetScreenSize({540, 960});
    content::BuiltScene built;
    content::BuildOptions options;
    std::string error;
    if (content::BuildScene(scene, Config(), options, built, error)) {
      scene.Begin();
      for (int f = 0; f < 4; ++f) {
        built.input->BeginFrame();
        scene.Step(1.0f / 60.0f);
      }
    }
  }
  tl::Prefs::SetActive(nullptr);
  tl::Log::Clear();
  return 0;
}

}  // namespace fuzz

TL_FUZZ_ENTRY(fuzz::StateRestore)
