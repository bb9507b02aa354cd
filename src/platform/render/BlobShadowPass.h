#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"

namespace tl {

class MeshRenderer;
class Scene;

// Soft dark discs on the ground (y = 0.01) under objects whose MeshRenderer asks for one; all of
// them in one instanced draw. Higher objects get a fainter disc.
class BlobShadowPass {
 public:
  bool Init(std::string* error);
  void Release();
  void Gather(const std::vector<MeshRenderer*>& renderers);
  void Draw(const glm::mat4& viewProj, const RenderSettings& s, RenderStats& stats);

 private:
  GlProgram program_;
  GLuint vao_ = 0, quad_ = 0, instances_ = 0;
  std::vector<glm::vec4> blobs_;  // x, z, radius, opacity
};

}  // namespace tl
