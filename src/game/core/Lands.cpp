// Which land the player is in, and the passage through the cave.
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Scene.h"

namespace game {

void GameManager::CaveEntered() { StartRoutine(CaveEnteredRutine()); }

tl::Routine GameManager::CaveEnteredRutine() {
  if (Flash) Flash->SetActive(true);
  co_await tl::WaitSeconds{0.5f};
  if (SceneObject* p = _Player.Get()) p->SetPosition(p->Position() + glm::vec3(0, 0, 15));
  co_await tl::WaitSeconds{0.5f};
  if (Flash) Flash->SetActive(false);
}

void GameManager::LandDetection() {
  SceneObject* player = _Player.Get();
  if (!player) return;
  const float p = player->Position().z;
  const float c = CaveEntrance.Live() ? CaveEntrance->Position().z : 0.0f;
  const float r = RainbowGate2.Live() ? RainbowGate2->Position().z : 0.0f;
  const float g = GrassGate2.Live() ? GrassGate2->Position().z : 0.0f;

  if (c < p && p < r) {
    IsInRainbowLand = true;
    keys::IsInRainbowLand.Set(1);
    keys::IsinGrassLand.Set(0);
  } else if (p < c || p > r) {
    IsInRainbowLand = false;
    keys::IsInRainbowLand.Set(0);
  }

  if (c < p && p < g) {
    IsinGrassLand = true;
    keys::IsInRainbowLand.Set(0);
    keys::IsinGrassLand.Set(1);
  } else if (p < c || p > g) {
    IsinGrassLand = false;
    keys::IsinGrassLand.Set(0);
  }

  if (keys::IsMagicForestEntered.Get() == 0 && p > c + 20 && p < r) {
    keys::IsMagicForestEntered.Set(1);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayMusic(sound->BGMRainbow);
  }
}

}  // namespace game
