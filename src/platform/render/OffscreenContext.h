#pragma once
#include <string>

namespace tl {

// A GL ES 3 context with no window and no display server (EGL's surfaceless platform), drawing
// into its own framebuffer object of colour and depth renderbuffers. For tests, screenshots and
// the headless runner. Not copyable: it owns the context.
class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context current with the framebuffer bound; false with a one-line reason.
  bool Create(int width, int height, std::string* error);
  void Destroy();
  bool MakeCurrent();  // makes it current again and binds the framebuffer
  bool Valid() const { return context_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned Framebuffer() const { return fbo_; }
  // "OpenGL ES 3.2 Mesa ..." and the renderer's name.
  std::string Description() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace tl
