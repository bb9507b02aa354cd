#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace tl {

// Draws a mesh at its object's world transform. Switching the component off hides only the
// mesh; the object keeps running. Copies share the mesh (it is immutable), never GPU state:
// the renderer keeps that per mesh.
class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshRef m, const glm::vec4& t = glm::vec4(1))
      : mesh(std::move(m)), tint(t) {}

  MeshRef mesh;
  glm::vec4 tint{1};             // multiplies the vertex colours; alpha < 1 draws see-through
  bool castsBlobShadow = false;  // a soft dark disc on the ground under the object
  float blobRadius = 0.5f;       // world units, scaled with the object

  const char* TypeName() const override { return "MeshRenderer"; }
};

}  // namespace tl
