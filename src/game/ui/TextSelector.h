#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiText.h"

namespace game {

// Names the upgrade on the upgrade pop-up by land.
class TextSelector : public tl::Cloneable<TextSelector> {
 public:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  const char* TypeName() const override { return "TextSelector"; }

 private:
  tl::Ref<tl::UiText> _text;
};

}  // namespace game
