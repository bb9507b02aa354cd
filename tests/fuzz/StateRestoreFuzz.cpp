// The restore of stored values: an input is a list of stored keys with raw 32-bit values
// (ints or floats, NaN and infinities included), put into a returning player's store; the real
// scene is built on it and plays a few frames, restore sequence first.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/RealGame.h"

namespace fuzz {

namespace {

// Every key the game stores with a fixed name, and a few of the built ones.
const char* const kKeys[] = {"PlayingFirstTime",
                             "TotalCoins",
                             "AxeDamageLevel",
                             "ScytheDamageLevel",
                             "CurrentZ",
                             "TreeTypeIndex",
                             "TypesSpawned",
                             "PlayerX",
                             "PlayerZ",
                             "IsInRainbowLand",
                             "IsinGrassLand",
                             "IsMagicForestEntered",
                             "IsDorthyFollowing",
                             "CutSceneDone",
                             "LastSpawnBonus",
                             "DorthyCharecterX",
                             "DorthyCharecterZ",
                             "Green",
                             "Pine",
                             "Wheat",
                             "Golden",
                             "Green00",
                             "Green15",
                             "R"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

}  // namespace

int StateRestore(const uint8_t* data, size_t size) {
  // A memory store: the inputs are many, and the restore never reads the disk.
  auto store = tl::Prefs::InMemory();
  {
    testsupport::RealGame game(testsupport::RealGame::Save::PlayedWithCompanion, store.get());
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
    game.Start();
    game.Step(4);
  }
  tl::Log::Clear();
  return 0;
}

}  // namespace fuzz

TL_FUZZ_ENTRY(fuzz::StateRestore)
