#include "game/ui/TextSelector.h"

#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {
bool InGrassLand() { return GameManager::Instance && GameManager::Instance->IsinGrassLand; }
}  // namespace

void TextSelector::OnFirstFrame() {
  _text = Object().Get<tl::UiText>();
  OnFrame();
}

void TextSelector::OnFrame() {
  if (_text) _text->SetText(InGrassLand() ? "SCYTHE UPGRADE" : "AXE UPGRADE");
}

}  // namespace game
