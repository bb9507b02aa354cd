#pragma once
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/ui/UiText.h"

namespace game {

// One tree type: its name (also its stock key and marker prefix), rows per stage, template,
// last-read stock, HUD counter and price per tree.
struct TreeType {
  std::string _Color;
  int _rowCount = 100;
  tl::ObjectRef TreePrefab;
  int _Count = 0;
  tl::Ref<tl::UiText> CountText;
  int _Cost = 10;
};

}  // namespace game
