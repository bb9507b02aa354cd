#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"

namespace tl {

// The background: a vertical gradient by view direction, horizon colour at and below the horizon
// so distant fogged meshes melt into it.
class SkyPass {
 public:
  bool Init(std::string* error);
  void Release();
  // With no camera (invViewProj = identity) the gradient runs up the screen.
  void Draw(const glm::mat4& invViewProj, bool hasCamera, const RenderSettings& s,
            RenderStats& stats);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
};

}  // namespace tl
