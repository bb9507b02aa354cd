/*
 * Adds up frame time and shows one step a second; from 2 s on the label holds "1" while the
 * elapsed time keeps growing.
 */
#include "content/CountDownLabel.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace content {

void CountDownLabel::OnFrame() {
  elapsed_ += GetTime().delta;
  auto* text = Object().Get<tl::UiText>();
  if (!text) return;
  static const char* kSteps[] = {"3", "2", "1"};
  int i = static_cast<int>(elapsed_ / 1.0f);
  if (i > 2) i = 2;
  text->SetText(kSteps[i]);
}

}  // namespace content
