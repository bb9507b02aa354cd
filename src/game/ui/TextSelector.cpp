#include "game/ui/TextSelector.h"

#include "game/ui/InGrassLand.h"
#include "platform/core/SceneObject.h"

namespace game {

// The panel opens in the middle of a frame and is drawn before this behaviour's first frame
// step: without this its first frame would show the title it had when it closed.
void TextSelector::OnEnable() {
  if (!_text) _text = Object().Get<tl::UiText>();
  OnFrame();
}

void TextSelector::OnFirstFrame() {
  _text = Object().Get<tl::UiText>();
  OnFrame();
}

void TextSelector::OnFrame() {
  if (_text) _text->SetText(InGrassLand() ? "SCYTHE UPGRADE" : "AXE UPGRADE");
}

}  // namespace game
