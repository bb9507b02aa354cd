#pragma once
#include "platform/core/Component.h"

namespace game {

// A background scenery piece that travels with the player in a ring of five slots.
class Mountain : public tl::Cloneable<Mountain> {
 public:
  int Oder = 0;

  void OnFirstFrame() override;
  void OnFrame() override;
  void SetPos();
  bool CallMethod(std::string_view name) override;
  const char* TypeName() const override { return "Mountain"; }
};

}  // namespace game
