#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

namespace game {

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

}  // namespace game
