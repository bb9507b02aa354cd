// Every field of the game manager by its name, for the runner's state dump.
#include <nlohmann/json.hpp>

#include "game/chopping/Axe.h"
#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {
using nlohmann::json;
// A reference is written as its object's name, or as null when it is not live, so a destroyed
// object cannot break the dump. Two objects with the same name look the same in it.
json Name(const tl::ObjectRef& o) { return o.Live() ? json(o->Name()) : json(nullptr); }
template <class T>
json Name(const tl::Ref<T>& r) {
  // The component is shown by the name of the object that carries it, so two components on one
  // object give the same text.
  return r.Live() ? json(r.Object()->Name()) : json(nullptr);
}
json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
}  // namespace

// Builds one object keyed by the field names as the class spells them. As a member it can read the
// private fields too. The list is kept by hand: a new field shows up once a line is added for it
// here. The subsystems' own state, startUp_ and countdowns_, is not written.
nlohmann::json GameManager::DumpFields() const {
  json j;
  j["TreePrefab"] = Name(TreePrefab);
  // Starts as an explicit array, because a default json value is null: with no bonuses the dump
  // shows [] and not null. The other lists below start the same way.
  json bonusses = json::array();
  for (const Bonus& b : Bonusses)
    bonusses.push_back({{"_Title", b._Title},
                        {"_Description", b._Description},
                        {"_Icon", b._Icon ? json(b._Icon->name) : json(nullptr)},
                        {"_Color", json::array({b._Color.r, b._Color.g, b._Color.b, b._Color.a})}});
  j["Bonusses"] = bonusses;
  j["BonusTimers"] = BonusTimers;
  j["IsElectricSawEnabled"] = IsElectricSawEnabled;
  j["IsManHelpEnabled"] = IsManHelpEnabled;
  j["IsPlayerDizzy"] = IsPlayerDizzy;
  j["AxePowerMultiplier"] = AxePowerMultiplier;
  json types = json::array();
  // Entries keep the vector's order, so entry 2 of the dump is TreeTypes[2]. The prefab and the
  // count text are references and appear by name or as null.
  for (const TreeType& t : TreeTypes)
    types.push_back({{"_Color", t._Color},
                     {"_rowCount", t._rowCount},
                     {"TreePrefab", Name(t.TreePrefab)},
                     {"_Count", t._Count},
                     {"CountText", Name(t.CountText)},
                     {"_Cost", t._Cost}});
  j["TreeTypes"] = types;
  j["CurrentZ"] = CurrentZ;
  j["TreeTypeIndex"] = TreeTypeIndex;
  j["IsSpawningTrees"] = IsSpawningTrees;
  j["_Player"] = Name(_Player);
  j["_DorthyCharecter"] = Name(_DorthyCharecter);
  json clocks = json::array();
  // A clock that is gone still adds a null, so the later entries keep their index.
  for (const auto& c : BonusClocks) clocks.push_back(Name(c));
  j["BonusClocks"] = clocks;
  j["BonusTreePos"] = Vec(BonusTreePos);
  j["CoinsText"] = Name(CoinsText);
  j["floor"] = Name(floor);
  j["LoadingScreen"] = Name(LoadingScreen);
  j["_AxeScript"] = Name(_AxeScript);
  j["AxeTrans"] = Name(AxeTrans);
  j["ScytheTrans"] = Name(ScytheTrans);
  j["UpgradeAxeRequiredCoinsText"] = Name(UpgradeAxeRequiredCoinsText);
  j["UpgradeAxeRequiredCoins"] = UpgradeAxeRequiredCoins;
  j["UpgradeScytheRequiredCoins"] = UpgradeScytheRequiredCoins;
  j["AxeUpgradeBtn"] = Name(AxeUpgradeBtn);
  // The phase is written as its enum number, so reordering that enum would change the dump.
  j["theTouch"] = {{"phase", static_cast<int>(theTouch.phase)},
                   {"position", json::array({theTouch.position.x, theTouch.position.y})}};
  json plus = json::array();
  for (const auto& p : PlusTree) plus.push_back(Name(p));
  j["PlusTree"] = plus;
  j["AxeUpgradePop"] = Name(AxeUpgradePop);
  j["CoinEndPoint"] = Name(CoinEndPoint);
  j["CoinIcon"] = Name(CoinIcon);
  j["LastPowerUpSpawnedTime"] = LastPowerUpSpawnedTime;
  j["BonusesTimeDelay"] = BonusesTimeDelay;
  j["BonusPopUp"] = Name(BonusPopUp);
  j["CanShowInterstitial"] = CanShowInterstitial;
  j["NoAdsPopUp"] = Name(NoAdsPopUp);
  j["AdZPos"] = AdZPos;
  j["LogoSplash"] = Name(LogoSplash);
  j["CutSoundDelayTime"] = CutSoundDelayTime;
  j["PauseScreen"] = Name(PauseScreen);
  j["CaveEntrance"] = Name(CaveEntrance);
  j["RainbowGate2"] = Name(RainbowGate2);
  j["GrassGate2"] = Name(GrassGate2);
  j["Dorthy"] = Name(Dorthy);
  j["AxeDefaultScale"] = Vec(AxeDefaultScale);
  j["ScytheDefaultScale"] = Vec(ScytheDefaultScale);
  j["TypesSpawned"] = TypesSpawned;
  j["IsInRainbowLand"] = IsInRainbowLand;
  j["IsinGrassLand"] = IsinGrassLand;
  j["CoinRewardBtn"] = Name(CoinRewardBtn);
  j["SpinRewardBtn"] = Name(SpinRewardBtn);
  j["ElectricSawRewardBtn"] = Name(ElectricSawRewardBtn);
  j["CoinPrefab"] = Name(CoinPrefab);
  j["CoinsContainer"] = Name(CoinsContainer);
  j["IsLandChosen"] = IsLandChosen;
  j["FlyCave"] = Name(FlyCave);
  j["ReverseLimit"] = ReverseLimit;
  j["Flash"] = Name(Flash);
  j["BonusSprite"] = Name(BonusSprite);
  j["IsOnlyMushroomAsBonus"] = IsOnlyMushroomAsBonus;
  j["SkipRestOfStage"] = SkipRestOfStage;
  j["CutSceneObject"] = Name(CutSceneObject);
  return j;
}

}  // namespace game
