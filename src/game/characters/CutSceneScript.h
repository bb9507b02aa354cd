#pragma once
#include "platform/core/Component.h"

namespace game {

// The opening cut scene: once the player has walked through it, a countdown, then the real
// start-up and the cut scene's removal.
class CutSceneScript : public tl::Cloneable<CutSceneScript> {
 public:
  tl::ObjectRef CountDown;
  void OnFrame() override;
  void Dis();
  void Dis2();
  bool CallMethod(std::string_view name) override;
  const char* TypeName() const override { return "CutSceneScript"; }

 private:
  bool isDone = false;
};

}  // namespace game
