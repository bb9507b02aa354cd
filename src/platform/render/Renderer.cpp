/*
 * Runs the render passes in a fixed order over one scene and collects their costs in the frame's
 * statistics. Init builds the passes and Render does nothing until that has succeeded. The mesh
 * and shadow passes gather from the same renderer list before either draws, and the sprite batch
 * is shared by the world sprites and the HUD.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadowPass.h"
#include "platform/render/HudPass.h"
#include "platform/render/MeshPass.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkyPass.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/WorldSpritePass.h"

namespace tl {

struct Renderer::Passes {
  SkyPass sky;
  MeshPass meshes;
  BlobShadowPass shadows;
  SpriteBatch sprites;
  WorldSpritePass world;
  HudPass hud;
};

Renderer::Renderer() = default;

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string* error) {
  // Starting from nothing lets Init be called again without leaking the earlier passes.
  Shutdown();
  passes_ = std::make_unique<Passes>();
  std::string why;
  if (!passes_->sky.Init(&why) || !passes_->meshes.Init(&why) || !passes_->shadows.Init(&why) ||
      !passes_->sprites.Init(&why)) {
    if (error) *error = "renderer: " + why;
    Shutdown();
    return false;
  }
  ready_ = true;
  return true;
}

void Renderer::Shutdown() {
  // The passes are gone after a first call, so a repeated Shutdown or the destructor finds nothing
  // to free.
  if (passes_) {
    passes_->sky.Release();
    passes_->meshes.Release();
    passes_->shadows.Release();
    passes_->sprites.Release();
    passes_->hud.Release();
  }
  passes_.reset();
  ready_ = false;
}

void Renderer::Render(Scene& scene) {
  stats_ = RenderStats();
  if (!ready_) return;
  Passes& p = *passes_;
  const glm::ivec2 screen = scene.ScreenSize();
  glViewport(0, 0, screen.x, screen.y);
  // glClear obeys the depth mask, so with writes off the old depth would survive.
  glDepthMask(GL_TRUE);
  glClearColor(settings.skyBottom.r, settings.skyBottom.g, settings.skyBottom.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Camera* camera = scene.MainCamera();
  const bool hasCamera = camera && camera->Enabled() && camera->Object().ActiveInHierarchy();
  // Without a usable camera the meshes, shadows and world sprites are skipped, while the HUD is
  // still drawn.
  if (!hasCamera) {
    p.sky.Draw(glm::mat4(1), false, settings, stats_);
  } else {
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 viewProj = camera->ProjectionMatrix() * view;
    const MeshPass::View v{viewProj, camera->Object().Position()};
    // One walk over the scene serves both passes.
    const std::vector<MeshRenderer*> renderers = scene.FindAll<MeshRenderer>();
    p.meshes.Gather(renderers, viewProj, v.cameraPos);
    p.shadows.Gather(renderers);
    p.meshes.DrawOpaque(v, settings, stats_);
    // The sky follows the opaque meshes to fill only uncovered pixels, and precedes everything
    // blended, which needs the finished background beneath it.
    p.sky.Draw(glm::inverse(viewProj), true, settings, stats_);
    p.shadows.Draw(viewProj, settings, stats_);
    p.meshes.DrawTranslucent(v, settings, stats_);
    p.world.Draw(scene, view, viewProj, p.sprites, stats_);
  }
  p.hud.Draw(scene, p.sprites, stats_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace tl
