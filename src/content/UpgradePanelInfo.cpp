/*
 * Refreshes the upgrade panel late in the frame from the game manager's state: at the top level it
 * overwrites the price and hides the coin, then it rebuilds the info line.
 */
#include "content/UpgradePanelInfo.h"

#include <cmath>
#include <string>

#include "game/chopping/Axe.h"
#include "game/core/GameManager.h"
#include "game/core/StoreSchema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace content {

void UpgradePanelInfo::OnLateFrame() {
  const game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  const bool grass = gm->IsinGrassLand;
  const bool top = gm->CurrentToolAtTopLevel();
  if (top && price) price->SetText(kTopLevelText);
  if (tl::SceneObject* coin = priceCoin.Get()) coin->SetActive(!top);
  if (!info) return;
  const int level = game::keys::ToolLevel(grass).Get();
  const game::Axe* axe = gm->_AxeScript.Get();
  // Without an axe script the damage shows as 0; rounding below turns 12.5 into 13.
  const float damage = axe ? (grass ? axe->ScytheDamage : axe->AxeDamage) : 0.0f;
  info->SetText("LEVEL " + std::to_string(level) + "   DAMAGE " +
                std::to_string(static_cast<long long>(std::lround(damage))));
}

}  // namespace content
