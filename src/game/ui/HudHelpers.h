#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace game {

// Names the upgrade on the upgrade pop-up by land.
class TextSelector : public tl::Cloneable<TextSelector> {
 public:
  void OnFirstFrame() override;
  void OnFrame() override;
  const char* TypeName() const override { return "TextSelector"; }

 private:
  tl::Ref<tl::UiText> _text;
};

// Shows the electric bonus tool's icon by land.
class ElectricIconSelector : public tl::Cloneable<ElectricIconSelector> {
 public:
  tl::SpriteRef ChainSaw;
  tl::SpriteRef GrassMachine;
  void OnFirstFrame() override;
  void OnFrame() override;
  const char* TypeName() const override { return "ElectricIconSelector"; }

 private:
  tl::Ref<tl::UiImage> _icon;
};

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
