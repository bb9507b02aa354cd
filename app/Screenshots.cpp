/*
 * Renders a scene into an offscreen context and saves the result as a PNG; Create must succeed
 * before Capture is called.
 */
#include "Screenshots.h"

#include "platform/core/Scene.h"
#include "platform/render/Screenshot.h"

bool OffscreenShot::Create(int width, int height, std::string& error) {
  width_ = width;
  height_ = height;
  if (!context_.Create(width, height, &error)) return false;
  return renderer_.Init(&error);
}

bool OffscreenShot::Capture(tl::Scene& scene, const std::string& path, std::string& error) {
  // Drawing goes to whichever context is current, and that may be another by now.
  context_.MakeCurrent();
  renderer_.Render(scene);
  return tl::WritePng(path, width_, height_, &error);
}
