#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace content {

// Scene-side helpers that belong to the content, not to the game's rules.

// Fades its object's group out after a while each time it is shown, then hides it
// (the logo splash).
class FadeOutAfter : public tl::Cloneable<FadeOutAfter> {
 public:
  float hold = 1.5f;
  float fade = 0.6f;
  void OnEnable() override;
  const char* TypeName() const override { return "FadeOutAfter"; }
};

// Counts "3", "2", "1", "GO!" on the label of its object while it is shown (the cut scene's
// countdown, four seconds).
class CountDownLabel : public tl::Cloneable<CountDownLabel> {
 public:
  void OnEnable() override { elapsed_ = 0; }
  void OnFrame() override;
  const char* TypeName() const override { return "CountDownLabel"; }

 private:
  float elapsed_ = 0;
};

}  // namespace content

namespace content {

// Names the current land's tool on the upgrade button ("AXE" or "SCYTHE").
class UpgradeButtonLabel : public tl::Cloneable<UpgradeButtonLabel> {
 public:
  void OnFrame() override;
  const char* TypeName() const override { return "UpgradeButtonLabel"; }
};

// Follows the drag of the on-screen stick it sits under.
class StickKnob : public tl::Cloneable<StickKnob> {
 public:
  void OnLateFrame() override;
  const char* TypeName() const override { return "StickKnob"; }
};

}  // namespace content

namespace tl {
class UiText;
}

namespace content {

// Shows the full-screen advertisement while the ad service plays one: its kind, the seconds
// left and a close button ("AdClose"); the screen itself swallows touches meanwhile.
class AdOverlay : public tl::Cloneable<AdOverlay> {
 public:
  tl::ObjectRef screen;
  tl::Ref<tl::UiText> title;
  tl::Ref<tl::UiText> countdown;
  void OnLateFrame() override;
  const char* TypeName() const override { return "AdOverlay"; }
};

}  // namespace content

namespace content {

// Gives each copy of a tree template its own turn and size, from its position (no random
// draws, so the game's random sequence is untouched), so a forest does not look stamped.
class TreeVariation : public tl::Cloneable<TreeVariation> {
 public:
  void OnCreate() override;
  const char* TypeName() const override { return "TreeVariation"; }
};

}  // namespace content

namespace content {

// Offers the wake-up video only while the player is dizzy.
class AwakeButtonVisibility : public tl::Cloneable<AwakeButtonVisibility> {
 public:
  tl::ObjectRef button;
  void OnFrame() override;
  const char* TypeName() const override { return "AwakeButtonVisibility"; }
};

}  // namespace content

namespace content {

// Stacks the shown children of its object top-down, so the stock counters in use stay
// together whatever land the player is in.
class StackShownChildren : public tl::Cloneable<StackShownChildren> {
 public:
  float spacing = 40;
  void OnLateFrame() override;
  const char* TypeName() const override { return "StackShownChildren"; }
};

}  // namespace content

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
