/*
 * Polls the input system every late frame and writes the tint outright, so no state is kept and a
 * colour set elsewhere is overwritten.
 */
#include "content/BindingLook.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"

namespace content {

void BindingLook::OnLateFrame() {
  auto* input = GetScene().System<tl::Input>();
  auto* image = Object().Get<tl::UiImage>();
  if (!input || !image) return;
  const bool on = input->IsButtonBindingEnabled(buttonName);
  image->color = on ? glm::vec4(1) : glm::vec4(0.55f, 0.58f, 0.6f, 0.85f);
}

}  // namespace content
