#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace tl {

// Builds procedural models out of simple shapes, each with a colour and a transform, into one
// mesh. Boxes, spheres and planes are centred on the origin; cylinders, cones and capsules stand
// on it (base at y = 0, axis +Y), which suits trunks, crowns and characters. With flat shading
// (the default) every triangle gets its own face normal: the faceted low-poly look.
class MeshBuilder {
 public:
  explicit MeshBuilder(bool flatShading = true) : flat_(flatShading) {}

  void SetFlatShading(bool flat) { flat_ = flat; }  // applies to shapes added afterwards
  bool FlatShading() const { return flat_; }

  MeshBuilder& Box(const glm::vec3& size, const glm::vec4& color,
                   const glm::mat4& transform = glm::mat4(1));
  MeshBuilder& Cylinder(float radius, float height, int segments, const glm::vec4& color,
                        const glm::mat4& transform = glm::mat4(1));
  // Cone with an optional flat top (topRadius > 0 gives a frustum).
  MeshBuilder& Cone(float radius, float height, int segments, const glm::vec4& color,
                    const glm::mat4& transform = glm::mat4(1), float topRadius = 0);
  MeshBuilder& Sphere(float radius, int segments, int rings, const glm::vec4& color,
                      const glm::mat4& transform = glm::mat4(1));
  // `height` is the whole height, caps included (at least 2 * radius).
  MeshBuilder& Capsule(float radius, float height, int segments, const glm::vec4& color,
                       const glm::mat4& transform = glm::mat4(1));
  MeshBuilder& Plane(const glm::vec2& size, const glm::vec4& color,
                     const glm::mat4& transform = glm::mat4(1));  // XZ, facing +Y
  MeshBuilder& Quad(const glm::vec2& size, const glm::vec4& color,
                    const glm::mat4& transform = glm::mat4(1));  // XY, facing +Z
  // Adds a finished part; its vertex colours are multiplied by `color`. Its normals are kept
  // (transformed) unless flat shading is on.
  MeshBuilder& Append(const Mesh& part, const glm::mat4& transform,
                      const glm::vec4& color = glm::vec4(1));

  const Mesh& Current() const { return mesh_; }
  Mesh Build() const { return mesh_; }
  MeshRef BuildShared() const { return std::make_shared<const Mesh>(mesh_); }
  void Clear() { mesh_ = Mesh(); }

 private:
  // Adds a part made in its own frame: applies transform and colour, fixes the winding so faces
  // point along their normals, and facets it when flat shading is on.
  void AddPart(Mesh part, const glm::mat4& transform, const glm::vec4& color, bool orient);
  static void Revolve(Mesh& m, const float* radii, const float* heights, int rows, int segments);

  Mesh mesh_;
  bool flat_;
};

}  // namespace tl
