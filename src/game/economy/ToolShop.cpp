#include "game/economy/ToolShop.h"

#include <algorithm>

#include "game/chopping/Axe.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/Shown.h"
#include "game/core/StoreKeys.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

namespace {

// The tool grows 5 % per level up to double its scene scale.
void ApplyToolScale(const tl::ObjectRef& tool, const glm::vec3& defaultScale, int level) {
  tl::SceneObject* t = tool.Get();
  if (!t) return;
  // Works on the level as stored: a level of 0 or below keeps the scene's scale, and the
  // factor stops growing at level 20 long before a huge level could matter.
  const float factor = std::clamp(static_cast<float>(level) * 0.05f, 0.0f, 1.0f) + 1.0f;
  t->SetLocalScale(defaultScale * factor);
}

}  // namespace

int ToolShop::PriceForLevel(int level) {
  // Doubling once per level above 1, from 1000; a stored level beyond the highest is taken as
  // the highest so start-up never loops for ever or overflows.
  const int l = std::clamp(level, 1, kHighestLevel);
  return 1000 << (l - 1);
}

bool ToolShop::AtTopLevel(const GameManager& gm) {
  return keys::ToolLevel(gm.IsinGrassLand).Get() >= kHighestLevel;
}

int ToolShop::CurrentPrice(const GameManager& gm) {
  return gm.IsinGrassLand ? gm.UpgradeScytheRequiredCoins : gm.UpgradeAxeRequiredCoins;
}

void ToolShop::UpdateUpgradeButton(GameManager& gm) {
  const int p = CurrentPrice(gm);
  if (gm.UpgradeAxeRequiredCoinsText)
    gm.UpgradeAxeRequiredCoinsText->SetText(GameManager::FormatCash(p));
  if (gm.AxeUpgradeBtn) {
    const bool affordable = keys::TotalCoins.Get() >= p && !AtTopLevel(gm);
    tl::Input* input = gm.GetScene().System<tl::Input>();
    if (input) input->SetButtonBindingEnabled(gm.AxeUpgradeBtn->buttonName, affordable);
  }
}

void ToolShop::Upgrade(GameManager& gm) {
  const bool scythe = gm.IsinGrassLand;
  int& price = scythe ? gm.UpgradeScytheRequiredCoins : gm.UpgradeAxeRequiredCoins;
  const IntKey& levelKey = keys::ToolLevel(scythe);
  // Refused with no change at all when the balance does not cover the price, or at the
  // highest level (the next price would not fit a 32-bit integer).
  if (keys::TotalCoins.Get() < price || AtTopLevel(gm)) return;

  keys::TotalCoins.Set(keys::TotalCoins.Get() - price);
  if (gm.CoinsText) gm.CoinsText->SetText(GameManager::FormatCash(keys::TotalCoins.Get()));
  int stored = levelKey.Get();
  if (stored < 1) {
    // A damaged save: levels start at 1, and a level below it would give negative damage.
    tl::Log::Error("stored " + std::string(levelKey.name) + " " + std::to_string(stored) +
                   " is below 1; taken as 1");
    stored = 1;
  }
  const int level = stored + 1;
  levelKey.Set(level);
  if (gm._AxeScript) {
    const float damage = static_cast<float>(static_cast<long long>(level) * 100);
    (scythe ? gm._AxeScript->ScytheDamage : gm._AxeScript->AxeDamage) = damage;
  }
  price = PriceForLevel(level);
  SoundManager::PlayEffect(&SoundManager::upgradeClip);
  UpdateUpgradeButton(gm);
  ApplyToolScale(scythe ? gm.ScytheTrans : gm.AxeTrans,
                 scythe ? gm.ScytheDefaultScale : gm.AxeDefaultScale, level);
}

void ToolShop::RestoreToolScales(GameManager& gm, int axeLevel, int scytheLevel) {
  if (gm.AxeTrans) gm.AxeDefaultScale = gm.AxeTrans->LocalScale();
  ApplyToolScale(gm.AxeTrans, gm.AxeDefaultScale, axeLevel);
  if (gm.ScytheTrans) gm.ScytheDefaultScale = gm.ScytheTrans->LocalScale();
  ApplyToolScale(gm.ScytheTrans, gm.ScytheDefaultScale, scytheLevel);
}

void ToolShop::ShowTools(const GameManager& gm) {
  if (PlayerAnimaterScript* p = PlayerAnimaterScript::Instance)
    p->ShowTools(gm.IsElectricSawEnabled, gm.IsinGrassLand);
}

}  // namespace game
