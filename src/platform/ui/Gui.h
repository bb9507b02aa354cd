#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/GuiLabel.h"
#include "platform/ui/TextStyle.h"

namespace tl {

class Scene;

// Immediate-mode labels. Components call Label from their OnGui hook; the list lives for one
// GUI pass, so the renderer draws it and tests read it until the next pass starts.
class Gui {
 public:
  // Starts a pass: forgets the labels of the previous one.
  static void BeginPass();
  // BeginPass, then every runnable component's OnGui. Call this rather than Scene::RunGuiPass
  // so that labels do not pile up across frames.
  static void RunPass(Scene& scene);
  // rect: x, y, w, h in pixels from the top-left of the screen.
  static void Label(const glm::vec4& rect, const std::string& text, const TextStyle& style);
  static const std::vector<GuiLabel>& Labels();

  // A pass that was never begun stops collecting here rather than growing without end.
  static constexpr size_t kMaxLabels = 4096;

 private:
  static std::vector<GuiLabel>& Store();
  static bool& Overflowed();
};

}  // namespace tl
