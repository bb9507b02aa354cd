#pragma once
#include <string>

#include "platform/core/Component.h"

namespace game {

// The frame-time overlay in the top-left corner.
class FPSDisplay : public tl::Cloneable<FPSDisplay> {
 public:
  void OnFrame() override;
  void OnGui() override;
  const char* TypeName() const override { return "FPSDisplay"; }
  float SmoothedDelta() const { return deltaTime; }
  static std::string Text(float deltaTime);

 private:
  float deltaTime = 0;
};

}  // namespace game
