#pragma once
#include <glm/glm.hpp>
#include "platform/core/Component.h"

namespace content {

// Scales the HUD with the screen: the layout is made for 540×960 and keeps its proportions on
// any screen, anchored to the edges, by shrinking or growing by the smaller of the two ratios.
class HudScaler : public tl::Cloneable<HudScaler> {
 public:
  glm::vec2 reference{540, 960};
  void OnCreate() override { Fit(); }
  void OnFrame() override { Fit(); }
  void Fit();
  const char* TypeName() const override { return "HudScaler"; }
};

}  // namespace content
