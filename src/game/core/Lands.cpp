/*
 * Tells the land from the player's z against the cave and the two gates, storing the result as it
 * goes, and moves the player through the cave in a timed routine.
 */
#include "game/core/Lands.h"

#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Scene.h"

namespace game {

tl::Routine Lands::PassCave(GameManager& gm) {
  if (gm.Flash) gm.Flash->SetActive(true);
  co_await tl::WaitSeconds{0.5f};
  // Counts from where the player stands after the first wait: z 102 becomes 117.
  if (tl::SceneObject* p = gm._Player.Get()) p->SetPosition(p->Position() + glm::vec3(0, 0, 15));
  co_await tl::WaitSeconds{0.5f};
  if (gm.Flash) gm.Flash->SetActive(false);
}

void Lands::Detect(GameManager& gm) {
  tl::SceneObject* player = gm._Player.Get();
  if (!player) return;
  const float p = player->Position().z;
  const float c = gm.CaveEntrance.Live() ? gm.CaveEntrance->Position().z : 0.0f;
  const float r = gm.RainbowGate2.Live() ? gm.RainbowGate2->Position().z : 0.0f;
  const float g = gm.GrassGate2.Live() ? gm.GrassGate2->Position().z : 0.0f;

  // The comparisons are strict: a player exactly at the cave's or gate's z matches neither branch,
  // and the flag keeps its value.
  if (c < p && p < r) {
    gm.IsInRainbowLand = true;
    keys::IsInRainbowLand.Set(1);
    keys::IsinGrassLand.Set(0);
  } else if (p < c || p > r) {
    gm.IsInRainbowLand = false;
    keys::IsInRainbowLand.Set(0);
  }

  if (c < p && p < g) {
    gm.IsinGrassLand = true;
    keys::IsInRainbowLand.Set(0);
    keys::IsinGrassLand.Set(1);
  } else if (p < c || p > g) {
    gm.IsinGrassLand = false;
    keys::IsinGrassLand.Set(0);
  }

  // The stored mark lets this happen once. With the cave at 100, it waits until the player is past
  // 120.
  if (keys::IsMagicForestEntered.Get() == 0 && p > c + 20 && p < r) {
    keys::IsMagicForestEntered.Set(1);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayMusic(sound->BGMRainbow);
  }
}

}  // namespace game
