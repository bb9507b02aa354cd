#pragma once
#include "platform/core/Component.h"

namespace content {

// Switches the frame-time readout on and off with its key, and keeps it off while an
// advertisement covers the screen (the readout is drawn after every HUD layer).
class FrameTimeSwitch : public tl::Cloneable<FrameTimeSwitch> {
 public:
  static constexpr const char* kButton = "FrameTime";

  bool on = false;
  tl::ObjectRef adScreen;

  void OnEnable() override { Apply(); }
  void OnFrame() override;
  const char* TypeName() const override { return "FrameTimeSwitch"; }

 private:
  void Apply();
};

}  // namespace content
