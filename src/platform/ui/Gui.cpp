/*
 * Keeps the labels of one GUI pass in a function-local static list: RunPass clears it, has the
 * scene run its GUI hooks, and what they add stays readable through Labels until the next
 * BeginPass.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

std::vector<GuiLabel>& Gui::Store() {
  static std::vector<GuiLabel> labels;
  return labels;
}

bool& Gui::Overflowed() {
  static bool overflowed = false;
  return overflowed;
}

void Gui::BeginPass() {
  Store().clear();
  Overflowed() = false;
}

void Gui::RunPass(Scene& scene) {
  BeginPass();
  scene.RunGuiPass();
}

void Gui::Label(const glm::vec4& rect, const std::string& text, const TextStyle& style) {
  auto& labels = Store();
  if (labels.size() >= kMaxLabels) {
    // Logs once per pass: the flag stays set until BeginPass clears it.
    if (!Overflowed())
      Log::Error("GUI labels dropped: more than " + std::to_string(kMaxLabels) +
                 " in one pass (is Gui::BeginPass called each frame?)");
    Overflowed() = true;
    return;
  }
  labels.push_back({rect, text, style});
}

const std::vector<GuiLabel>& Gui::Labels() { return Store(); }

}  // namespace tl
