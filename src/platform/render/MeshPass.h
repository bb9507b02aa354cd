#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/MeshCache.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"

namespace tl {

class MeshRenderer;
class Scene;

// The lit, fogged meshes: gathers every enabled MeshRenderer on an active object, groups them
// by mesh and draws each group with one instanced call (opaque first, see-through last).
class MeshPass {
 public:
  struct View {
    glm::mat4 viewProj;
    glm::vec3 cameraPos;
  };

  bool Init(std::string* error);
  void Release();
  // Collects what is drawn this frame; instances wholly outside the view are left out, and
  // the opaque ones go nearest first so hidden pixels are not shaded.
  void Gather(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProj,
              const glm::vec3& cameraPos);
  void DrawOpaque(const View& view, const RenderSettings& s, RenderStats& stats);
  void DrawTranslucent(const View& view, const RenderSettings& s, RenderStats& stats);

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
  };
  struct Group {
    MeshRef mesh;
    glm::vec3 center{0};  // bounding sphere of the mesh, in its own space
    float radius = -1;    // below 0 until measured
    std::vector<Instance> opaque, translucent;
    size_t opaqueOffset = 0, translucentOffset = 0;  // bytes into the instance buffer
    float nearest = 0;  // squared distance of its nearest opaque instance to the camera
  };
  void Upload();
  void Setup(const View& view, const RenderSettings& s);
  void DrawList(bool translucent, RenderStats& stats);

  GlProgram program_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  MeshCache cache_;
  std::unordered_map<const Mesh*, Group> groups_;
  // Groups by their nearest opaque instance, so across meshes too the nearest is drawn first
  // and what it hides is never shaded (the rasteriser's cost is the pixels it shades).
  std::vector<Group*> order_;
  std::vector<Group*> blendOrder_;
  std::vector<Instance> staging_;
  int frames_ = 0;
};

}  // namespace tl
