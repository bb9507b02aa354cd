/*
 * Brings the game from its first frame to a restored run. FirstFrame either starts the cut scene
 * and stops there, or goes straight on to the restore; after a cut scene, AfterCutScene makes the
 * same restore. Both end in RestoreProgress, which reads the stored values and writes them into
 * the manager's fields and scene objects. The first-run wipe has to come before these reads.
 */
#include "game/core/StartUp.h"

#include <limits>

#include "game/characters/ManScript.h"
#include "game/chopping/Axe.h"
#include "game/core/GameManager.h"
#include "game/core/Shown.h"
#include "game/core/StoreKeys.h"
#include "game/core/StoredRanges.h"
#include "game/economy/ToolShop.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

namespace {
// Stage counts far beyond any run, with room to count on without overflow.
constexpr int kMostStages = 1000000000;
}  // namespace

void StartUp::WipeOnFirstRun() {
  if (keys::PlayingFirstTime.Stored()) return;
  tl::Log::Write("clearedPref//mirt");
  Store().DeleteAll();
  // Written after the wipe, which would delete it as well; without the marker the next start would
  // wipe the store again.
  keys::PlayingFirstTime.Set(1);
}

void StartUp::FirstFrame(GameManager& gm) {
  gm.CurrentZ = RestoredFloat(keys::CurrentZ, 0, kFarthestZ);
  if (tl::SceneObject* cut = gm.CutSceneObject.Get()) {
    // The scene plays whenever this value reads 0; CutSceneDone is set here but does not decide
    // it.
    if (RestoredInt(keys::IsDorthyFollowing, 0, 1) == 0) {
      keys::CutSceneDone.Set(1);
      // While this object is active, GameManager::OnFrame returns before spawning, land detection
      // and saving, so the restore can wait.
      cut->SetActive(true);
      cut->SetPosition({0, 0, -200});
      if (tl::SceneObject* p = gm._Player.Get()) p->SetPosition({0, 0, -205});
      SetShown(gm.LoadingScreen, false);
      SetShown(gm.CoinRewardBtn, false);
      SetShown(gm.SpinRewardBtn, false);
      SetShown(gm.ElectricSawRewardBtn, false);
      return;  // StartLater finishes the start-up when the cut scene hands over
    }
    gm.GetScene().Destroy(cut);
  }
  SetShown(gm.CoinRewardBtn, true);
  SetShown(gm.SpinRewardBtn, true);
  SetShown(gm.ElectricSawRewardBtn, true);
  tl::Log::Write("NoCutSCene");
  RestoreProgress(gm);
}

void StartUp::AfterCutScene(GameManager& gm) {
  SetShown(gm.CoinRewardBtn, true);
  SetShown(gm.SpinRewardBtn, true);
  SetShown(gm.ElectricSawRewardBtn, true);
  tl::Log::Write("CutSCene");
  gm.CurrentZ = RestoredFloat(keys::CurrentZ, 0, kFarthestZ);
  RestoreProgress(gm);
}

void StartUp::RestoreProgress(GameManager& gm) {
  // Runs at most once per start: at once, or when the cut scene hands over.
  if (restoreDone_) return;
  restoreDone_ = true;

  // Every stored number is checked against what play can produce before it is used.
  gm.TreeTypeIndex = RestoredInt(keys::TreeTypeIndex, 0, kMostStages);
  gm.IsInRainbowLand = RestoredInt(keys::IsInRainbowLand, 0, 1) == 1;
  gm.IsinGrassLand = RestoredInt(keys::IsinGrassLand, 0, 1) == 1;
  const float playerZ = RestoredFloat(keys::PlayerZ, kLowestZ, kFarthestZ);
  const float playerX = RestoredFloat(keys::PlayerX, -kWidestX, kWidestX);

  const float caveY = gm.CaveEntrance.Live() ? gm.CaveEntrance->Position().y : 0.0f;
  // Lands::Detect counts the player as inside a land only while the gate is ahead, so the gate
  // goes far in front: a player at 1200 puts it at 6200.
  const float gateZ = playerZ + 5000;
  if (gm.IsInRainbowLand) {
    gm.IsLandChosen = true;
    // Any count of 4 or more makes SpawnStep skip the ordinary stages. With IsLandChosen set it
    // then starts the land's stage and puts the count back to 0.
    gm.TypesSpawned = 10;
    if (tl::SceneObject* g = gm.RainbowGate2.Get()) g->SetPosition({0, caveY, gateZ});
    if (gm.IsinGrassLand)
      if (tl::SceneObject* g = gm.GrassGate2.Get()) g->SetPosition({0, caveY, gateZ});
  } else if (gm.IsinGrassLand) {
    gm.IsLandChosen = true;
    gm.TypesSpawned = 10;
    if (tl::SceneObject* g = gm.GrassGate2.Get()) g->SetPosition({0, caveY, gateZ});
  } else {
    const int t = RestoredInt(keys::TypesSpawned, 0, 3);
    // SpawnStep stores the count before raising it, so 3 is the last stage before the cave. A
    // stored 2 starts again at 2, while a stored 3 begins a new round at 0.
    gm.TypesSpawned = t < 3 ? t : 0;
  }

  SoundManager* sound = SoundManager::Instance;
  // Both reward buttons were shown before this call; here one of the two is hidden again.
  if (RestoredInt(keys::IsMagicForestEntered, 0, 1) == 1) {
    if (sound) sound->PlayMusic(sound->BGMRainbow);
    SetShown(gm.SpinRewardBtn, true);
    SetShown(gm.CoinRewardBtn, false);
  } else {
    SetShown(gm.CoinRewardBtn, true);
    SetShown(gm.SpinRewardBtn, false);
  }

  // Levels start at 1 and stop where the next price would overflow a 32-bit balance.
  const int axeLevel = RestoredInt(keys::AxeDamageLevel, 1, ToolShop::kHighestLevel);
  const int scytheLevel = RestoredInt(keys::ScytheDamageLevel, 1, ToolShop::kHighestLevel);
  ToolShop::RestoreToolScales(gm, axeLevel, scytheLevel);

  if (tl::SceneObject* p = gm._Player.Get()) p->SetPosition({playerX, 0, playerZ});

  if (keys::IsDorthyFollowing.Get() == 1) {
    if (tl::SceneObject* d = gm._DorthyCharecter.Get()) {
      if (auto* man = d->Get<ManScript>()) man->SetEnabled(true);
      d->DetachFromParent();
      // Needs the player already moved to the restored place above: a player at z 50 puts this
      // character at z 47.
      if (tl::SceneObject* p = gm._Player.Get()) d->SetPosition(p->Position() - glm::vec3(0, 0, 3));
    }
  }

  // Balance and stock are counts: never below 0.
  RestoredInt(keys::TotalCoins, 0, std::numeric_limits<int>::max());
  for (const TreeType& t : gm.TreeTypes)
    RestoredInt(keys::TreeStock(t._Color), 0, std::numeric_limits<int>::max());
  gm.UpdateTreeCounts();
  if (gm.CoinsText) gm.CoinsText->SetText(GameManager::FormatCash(keys::TotalCoins.Get()));

  // Damage is level × 100, computed wide so a huge stored level cannot overflow.
  if (gm._AxeScript) {
    gm._AxeScript->AxeDamage = static_cast<float>(static_cast<long long>(axeLevel) * 100);
    gm._AxeScript->ScytheDamage = static_cast<float>(static_cast<long long>(scytheLevel) * 100);
  }
  // Prices are worked out from the restored levels, not read from the store, and are set before
  // the upgrade button is updated.
  gm.UpgradeAxeRequiredCoins = ToolShop::PriceForLevel(axeLevel);
  gm.UpgradeScytheRequiredCoins = ToolShop::PriceForLevel(scytheLevel);
  ToolShop::UpdateUpgradeButton(gm);

  gm.BonusesTimeDelay = 0;
}

}  // namespace game
