#pragma once
#include <memory>
#include <string>

#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

namespace tl {
class Scene;
}

// Draws the scene offscreen (no display needed) and writes it as a PNG.
class OffscreenShot {
 public:
  bool Create(int width, int height, std::string& error);
  bool Capture(tl::Scene& scene, const std::string& path, std::string& error);

 private:
  tl::OffscreenContext context_;
  tl::Renderer renderer_;
  int width_ = 0, height_ = 0;
};
