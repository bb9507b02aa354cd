/*
 * Compares the balance and the bonus flags with those of the previous call, so a change that
 * reverses between two calls goes uncounted.
 */
#include "EconomyTally.h"

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/StoreSchema.h"
#include "platform/prefs/Prefs.h"

void EconomyTally::Watch(const tl::Prefs& store) {
  const int coins = game::keys::TotalCoins.Get(store);
  // The first call only sets the baseline. After that, 100, 150, 30, 40 earns 50 + 10 = 60.
  if (lastCoins_ >= 0 && coins > lastCoins_) earned_ += coins - lastCoins_;
  lastCoins_ = coins;
  auto rise = [this](bool& was, bool now) {
    if (now && !was) ++bonuses_;
    was = now;
  };
  if (auto* pas = game::PlayerAnimaterScript::Instance; pas && pas->_ActionScript) {
    const game::CharacterAction& a = *pas->_ActionScript;
    rise(saw_, a.IsElectricSawOn);
    rise(spin_, a.IsSpinOn);
    rise(fly_, a.IsFlyMoodOn);
  }
  if (game::GameManager* gm = game::GameManager::Instance) rise(helper_, gm->IsManHelpEnabled);
}
