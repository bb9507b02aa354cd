#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace game {

// Makes a character follow the player: walks toward it beyond a minimum distance, faces it,
// and rides along just behind and below it during a flight.
class ManScript : public tl::Cloneable<ManScript> {
 public:
  float speed = 10;
  float minDistance = 5;
  tl::Ref<tl::Animator> Anim;

  void OnFrame() override;
  void OnLateFrame() override;
  const char* TypeName() const override { return "ManScript"; }
};

}  // namespace game
