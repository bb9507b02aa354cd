/*
 * Smooths the real frame time and draws it as milliseconds and frames per second.
 */
#include "game/ui/FPSDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Scene.h"
#include "platform/ui/Gui.h"

namespace game {

// Moves a tenth of the way to the newest frame, starting from 0: steady frames of 0.02 s give
// 0.002, then 0.0038. Unscaled time keeps it running during a pause.
void FPSDisplay::OnFrame() { deltaTime += (GetTime().unscaledDelta - deltaTime) * 0.1f; }

std::string FPSDisplay::Text(float dt) {
  // "{0:0.0} ms ({1:0.} fps)": rounding half away from zero, as the pattern does.
  const double ms = std::round(static_cast<double>(dt) * 1000.0 * 10.0) / 10.0;
  const double fps = dt > 0 ? std::round(1.0 / static_cast<double>(dt)) : 0.0;
  return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::OnGui() {
  const glm::ivec2 screen = GetScene().ScreenSize();
  const int w = screen.x, h = screen.y;
  // Two percent of the screen height, rounded down: 1080 gives 21.
  const int s = h * 2 / 100;
  tl::TextStyle style;
  style.alignment = tl::TextStyle::UpperLeft;
  style.fontSize = s;
  style.color = {0, 0, 0.5f, 1};
  tl::Gui::Label({0, 0, static_cast<float>(w), static_cast<float>(s)}, Text(deltaTime), style);
}

}  // namespace game
