#include "game/core/GameManager.h"

#include <limits>

#include "game/chopping/Axe.h"
#include "game/characters/ManScript.h"
#include "game/core/Shown.h"
#include "game/core/StoreKeys.h"
#include "game/core/StoredRanges.h"
#include "game/economy/ToolShop.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

namespace {
// Stage counts far beyond any run, with room to count on without overflow.
constexpr int kMostStages = 1000000000;
}  // namespace

void GameManager::OnCreate() { Instance = this; }

void GameManager::OnTeardown() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::OnEnable() {
  // First-run wipe: a fresh install, or a store that lost its marker, starts empty.
  if (Store().HasKey("PlayingFirstTime")) return;
  tl::Log::Write("clearedPref//mirt");
  Store().DeleteAll();
  Store().SetInt("PlayingFirstTime", 1);
}

void GameManager::OnFirstFrame() {
  CurrentZ = RestoredFloat("CurrentZ", 0, 0, kFarthestZ);
  if (SceneObject* cut = CutSceneObject.Get()) {
    if (RestoredInt("IsDorthyFollowing", 0, 0, 1) == 0) {
      Store().SetInt("CutSceneDone", 1);
      cut->SetActive(true);
      cut->SetPosition({0, 0, -200});
      if (SceneObject* p = _Player.Get()) p->SetPosition({0, 0, -205});
      SetShown(LoadingScreen, false);
      SetShown(CoinRewardBtn, false);
      SetShown(SpinRewardBtn, false);
      SetShown(ElectricSawRewardBtn, false);
      return;  // StartLater finishes the start-up when the cut scene hands over
    }
    GetScene().Destroy(cut);
  }
  SetShown(CoinRewardBtn, true);
  SetShown(SpinRewardBtn, true);
  SetShown(ElectricSawRewardBtn, true);
  tl::Log::Write("NoCutSCene");
  RestoreProgress();
}

void GameManager::StartLater() {
  SetShown(CoinRewardBtn, true);
  SetShown(SpinRewardBtn, true);
  SetShown(ElectricSawRewardBtn, true);
  tl::Log::Write("CutSCene");
  CurrentZ = RestoredFloat("CurrentZ", 0, 0, kFarthestZ);
  RestoreProgress();
}

void GameManager::RestoreProgress() {
  // Runs at most once per start: at once, or when the cut scene hands over.
  if (restoreDone_) return;
  restoreDone_ = true;
  tl::Prefs& store = Store();

  // Every stored number is checked against what play can produce before it is used.
  TreeTypeIndex = RestoredInt("TreeTypeIndex", 0, 0, kMostStages);
  IsInRainbowLand = RestoredInt("IsInRainbowLand", 0, 0, 1) == 1;
  IsinGrassLand = RestoredInt("IsinGrassLand", 0, 0, 1) == 1;
  const float playerZ = RestoredFloat("PlayerZ", -5, kLowestZ, kFarthestZ);
  const float playerX = RestoredFloat("PlayerX", 0, -kWidestX, kWidestX);

  const float caveY = CaveEntrance.Live() ? CaveEntrance->Position().y : 0.0f;
  const float gateZ = playerZ + 5000;
  if (IsInRainbowLand) {
    IsLandChosen = true;
    TypesSpawned = 10;
    if (SceneObject* g = RainbowGate2.Get()) g->SetPosition({0, caveY, gateZ});
    if (IsinGrassLand)
      if (SceneObject* g = GrassGate2.Get()) g->SetPosition({0, caveY, gateZ});
  } else if (IsinGrassLand) {
    IsLandChosen = true;
    TypesSpawned = 10;
    if (SceneObject* g = GrassGate2.Get()) g->SetPosition({0, caveY, gateZ});
  } else {
    const int t = RestoredInt("TypesSpawned", 0, 0, 3);
    TypesSpawned = t < 3 ? t : 0;
  }

  SoundManager* sound = SoundManager::Instance;
  if (RestoredInt("IsMagicForestEntered", 0, 0, 1) == 1) {
    if (sound) sound->PlayMusic(sound->BGMRainbow);
    SetShown(SpinRewardBtn, true);
    SetShown(CoinRewardBtn, false);
  } else {
    SetShown(CoinRewardBtn, true);
    SetShown(SpinRewardBtn, false);
  }

  // Levels start at 1 and stop where the next price would overflow a 32-bit balance.
  const int axeLevel = RestoredInt("AxeDamageLevel", 1, 1, ToolShop::kHighestLevel);
  const int scytheLevel = RestoredInt("ScytheDamageLevel", 1, 1, ToolShop::kHighestLevel);
  ToolShop::RestoreToolScales(*this, axeLevel, scytheLevel);

  if (SceneObject* p = _Player.Get()) p->SetPosition({playerX, 0, playerZ});

  if (store.GetInt("IsDorthyFollowing", 0) == 1) {
    if (SceneObject* d = _DorthyCharecter.Get()) {
      if (auto* man = d->Get<ManScript>()) man->SetEnabled(true);
      d->DetachFromParent();
      if (SceneObject* p = _Player.Get()) d->SetPosition(p->Position() - glm::vec3(0, 0, 3));
    }
  }

  // Balance and stock are counts: never below 0.
  RestoredInt("TotalCoins", 0, 0, std::numeric_limits<int>::max());
  for (const TreeType& t : TreeTypes) RestoredInt(t._Color, 0, 0, std::numeric_limits<int>::max());
  UpdateTreeCounts();
  if (CoinsText) CoinsText->SetText(FormatCash(store.GetInt("TotalCoins", 0)));

  // Damage is level × 100, computed wide so a huge stored level cannot overflow.
  if (_AxeScript) {
    _AxeScript->AxeDamage = static_cast<float>(static_cast<long long>(axeLevel) * 100);
    _AxeScript->ScytheDamage = static_cast<float>(static_cast<long long>(scytheLevel) * 100);
  }
  UpgradeAxeRequiredCoins = ToolShop::PriceForLevel(axeLevel);
  UpgradeScytheRequiredCoins = ToolShop::PriceForLevel(scytheLevel);
  ToolShop::UpdateUpgradeButton(*this);

  BonusesTimeDelay = 0;
}

bool GameManager::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name, {{"UpdateTreeCounts", &GameManager::UpdateTreeCounts}});
}

}  // namespace game
