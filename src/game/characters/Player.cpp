/*
 * Tells the player's trigger contacts apart by tag and passes the results to the game manager, the
 * store and the sound; without a game manager a contact does nothing.
 */
#include "game/characters/Player.h"

#include "game/characters/ManScript.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/SceneTags.h"
#include "game/core/StoreKeys.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

void Player::OnTriggerBegin(const tl::Contact& c) {
  tl::SceneObject* other = c.other;
  GameManager* gm = GameManager::Instance;
  if (!other || !gm) return;
  SoundManager* sound = SoundManager::Instance;
  if (other->CompareTag(tags::kDorthy)) {
    ManScript* man = other->Get<ManScript>();
    // An enabled ManScript means she already follows, so the meeting, its sound and the stored
    // flag happen only while it is still off.
    if (man && !man->Enabled()) {
      man->SetEnabled(true);
      other->DetachFromParent();
      keys::IsDorthyFollowing.Set(1);
      if (sound) SoundManager::PlayOnce(sound->CuttingSource, sound->MeetingDorthyClip);
    }
  } else if (other->CompareTag(tags::kCoin)) {
    if (other->IsDestroying()) return;  // two contacts in one frame pay once
    if (sound) SoundManager::PlayOnce(sound->CuttingSource, sound->Coin);
    // The text shows the total that AddCoins returns, so it needs no second read of the balance.
    const int total = AddCoins(10);
    if (gm->CoinsText) gm->CoinsText->SetText(GameManager::FormatCash(total));
    GetScene().Destroy(other);
  } else if (other->CompareTag(tags::kRainbowCave) && !gm->IsLandChosen) {
    tl::Log::Write("Rainbow");
    // The first cave entered decides: IsLandChosen shuts both cave branches for later contacts.
    // All three flags are set before CaveEntered, so the choice is complete when it runs.
    gm->IsInRainbowLand = true;
    gm->IsinGrassLand = false;
    gm->IsLandChosen = true;
    gm->CaveEntered();
  } else if (other->CompareTag(tags::kGrassCave) && !gm->IsLandChosen) {
    tl::Log::Write("Grass");
    gm->IsInRainbowLand = false;
    gm->IsinGrassLand = true;
    gm->IsLandChosen = true;
    gm->CaveEntered();
  }
}

}  // namespace game
