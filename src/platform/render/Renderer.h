#pragma once
#include <memory>
#include <string>

#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"

namespace tl {

class Scene;

// Draws a scene as its main camera sees it into the bound framebuffer, viewport = the scene's
// screen size: sky, instanced lit meshes (one draw per mesh), blob shadows, see-through meshes,
// world sprites, then the HUD and the GUI labels. Create and use it with a GL context current.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false with the reason (the shader log) when the context cannot.
  bool Init(std::string* error);
  bool Ready() const { return ready_; }
  void Render(Scene& scene);
  // Frees every GL object; call while the context is still current (the destructor does too).
  void Shutdown();

  RenderSettings settings;
  const RenderStats& Stats() const { return stats_; }

 private:
  struct Passes;
  std::unique_ptr<Passes> passes_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace tl
