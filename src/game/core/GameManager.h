#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "game/bonuses/Bonus.h"
#include "game/bonuses/BonusCountdowns.h"
#include "game/core/StartUp.h"
#include "game/economy/TreeType.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace game {

using tl::SceneObject;

class Axe;
class ToolShop;
class Tree;

// The hub of the game: references to the scene's objects, the tree types and the bonus
// catalogue, and the shared state of the run. Its operations forward to the subsystems that
// own the logic, each in its folder (StartUp, Lands, TapToChop in core; ToolShop in economy;
// BonusCountdowns in bonuses; HudButtons in ui); a subsystem's own state is held here by value
// and the manager hands itself in, so a copied manager reaches only itself.
class GameManager : public tl::Cloneable<GameManager> {
  friend class ToolShop;  // the tools' scene scales are the shop's, kept here by name

 public:
  static GameManager* Instance;

  // ---- fields, in declaration order --------------------------------------------------------
  tl::ObjectRef TreePrefab;
  std::vector<Bonus> Bonusses;
  std::vector<float> BonusTimers;
  bool IsElectricSawEnabled = false;
  bool IsManHelpEnabled = false;
  bool IsPlayerDizzy = false;
  int AxePowerMultiplier = 1;
  std::vector<TreeType> TreeTypes;
  float CurrentZ = 0;
  int TreeTypeIndex = 0;
  bool IsSpawningTrees = false;
  tl::ObjectRef _Player;
  tl::ObjectRef _DorthyCharecter;
  std::vector<tl::Ref<tl::UiText>> BonusClocks;
  glm::vec3 BonusTreePos{0, 0, 0};
  tl::Ref<tl::UiText> CoinsText;
  tl::ObjectRef floor;
  tl::ObjectRef LoadingScreen;
  tl::Ref<Axe> _AxeScript;
  tl::ObjectRef AxeTrans;
  tl::ObjectRef ScytheTrans;
  tl::Ref<tl::UiText> UpgradeAxeRequiredCoinsText;
  int UpgradeAxeRequiredCoins = 1000;
  int UpgradeScytheRequiredCoins = 1000;
  tl::Ref<tl::OnScreenButton> AxeUpgradeBtn;
  tl::Touch theTouch{};
  std::vector<tl::ObjectRef> PlusTree;
  tl::ObjectRef AxeUpgradePop;
  tl::Ref<tl::UiRect> CoinEndPoint;
  tl::ObjectRef CoinIcon;
  float LastPowerUpSpawnedTime = 0;
  float BonusesTimeDelay = 15.0f;
  tl::ObjectRef BonusPopUp;
  bool CanShowInterstitial = false;
  tl::ObjectRef NoAdsPopUp;

 private:
  float AdZPos = 0;

 public:
  tl::ObjectRef LogoSplash;
  float CutSoundDelayTime = 0;
  tl::ObjectRef PauseScreen;
  tl::ObjectRef CaveEntrance;
  tl::ObjectRef RainbowGate2;
  tl::ObjectRef GrassGate2;
  tl::ObjectRef Dorthy;

 private:
  glm::vec3 AxeDefaultScale{1, 1, 1};
  glm::vec3 ScytheDefaultScale{0, 0, 0};

 public:
  int TypesSpawned = 0;
  bool IsInRainbowLand = false;
  bool IsinGrassLand = false;
  tl::ObjectRef CoinRewardBtn;
  tl::ObjectRef SpinRewardBtn;
  tl::ObjectRef ElectricSawRewardBtn;
  tl::ObjectRef CoinPrefab;
  tl::ObjectRef CoinsContainer;
  bool IsLandChosen = false;
  tl::ObjectRef FlyCave;
  float ReverseLimit = -25.0f;
  tl::ObjectRef Flash;
  tl::ObjectRef BonusSprite;
  bool IsOnlyMushroomAsBonus = false;
  bool SkipRestOfStage = false;
  tl::ObjectRef CutSceneObject;

  // ---- engine moments (core) ---------------------------------------------------------------
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnFrame() override;  // the main loop body
  void OnTeardown() override;
  bool CallMethod(std::string_view name) override;
  const char* TypeName() const override { return "GameManager"; }

  // ---- start-up (core) ---------------------------------------------------------------------
  void StartLater();
  bool RestoreDone() const { return startUp_.Done(); }

  // ---- lands (core) ------------------------------------------------------------------------
  void CaveEntered();
  tl::Routine CaveEnteredRutine();

  // ---- spawning (world) --------------------------------------------------------------------
  tl::Routine StartSpawning();
  tl::Routine StartSpawning2();
  tl::Routine StartSpawningRainBowForest();
  tl::Routine StartSpawningGrassForest();

  // ---- economy -----------------------------------------------------------------------------
  void UpdateTreeCounts();
  void SellTrees();
  static std::string FormatCash(int num);
  void UpgradeAxe();
  bool CurrentToolAtTopLevel() const;  // no upgrade is left for the tool of this land

  // ---- bonuses -----------------------------------------------------------------------------
  void SetTreePowerIndex(Tree* tree);
  int GetPowerUp(int index);
  void PopBonus(int index);
  tl::Routine SpeedBonusRutine(int bonusIndex, float cutSpeed);
  tl::Routine DisableElectric(tl::Ref<tl::UiText> Text, int lastTime);
  tl::Routine DisablePowerMultiplier(tl::Ref<tl::UiText> Text, int lastTime);
  tl::Routine DisableManHelp(tl::Ref<tl::UiText> Text, int lastTime);
  tl::Routine DisablePlayerDizzy(tl::Ref<tl::UiText> Text, int lastTime);
  tl::Routine DisableSpin(tl::Ref<tl::UiText> Text, int lastTime);
  tl::Routine DisableFly(tl::Ref<tl::UiText> Text, int lastTime);
  void ActivateYellowBonus();
  void ActivateGreenBonus();
  void ActivatePurpleBonus();
  void ActivateElectricBonus(int bonusIndex, int lastTime);
  void ActivatePowerMultiplierBonus(int bonusIndex, int multiplier);
  void ActivateManHelpBonus(int bonusIndex, int lastTime);
  void ActivateDizzyPlayerBonus(int bonusIndex);
  void StartSpin(int bonusIndex, int lastTime);
  void StartFly(int bonusIndex, int lastTime);
  tl::Routine SpawnCoinsInAir();

  // ---- sound, settings (ui) ----------------------------------------------------------------
  void DoPause();
  void UnPause();
  void MusicToggleClicked();
  void FXSoundToggleClicked();

  // ---- ads ---------------------------------------------------------------------------------
  void ShowNoAdsPopUp();

  // Every field by its name, for the runner's state dump.
  nlohmann::json DumpFields() const;
  // The interstitial distance mark (kept private in the class; tests and the dump read it).
  float InterstitialMark() const { return AdZPos; }
  void SetInterstitialMark(float z) { AdZPos = z; }
  // Arms the next interstitial at `z` unless one is armed or the player is already past it.
  void ArmInterstitialMark(float z);

 private:
  void SpawnStep();

  StartUp startUp_;
  BonusCountdowns countdowns_;
};

}  // namespace game
