/*
 * Makes each shape as a temporary mesh in its own frame and passes it to AddPart, which
 * transforms, colours and appends it to mesh_. Flat-sided shapes come from AddFace; round ones
 * hand a profile of rows to Revolve, which sweeps it around the Y axis. Vertices start out white,
 * so the multiplication in AddPart yields the requested colour. The shapes may list triangles in
 * either winding, but their normals must point outwards before AddPart, which turns the triangles
 * to match.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979f;

void AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.colors.emplace_back(1.0f);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// One face of four corners sharing a normal.
void AddFace(Mesh& m, const glm::vec3& n, const glm::vec3& a, const glm::vec3& b,
             const glm::vec3& c, const glm::vec3& d) {
  // Read before the vertices are added, so it is the index of corner a. The corners must go round
  // the edge in order, as both triangles share the diagonal from a to c.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const glm::vec3& p : {a, b, c, d}) AddVertex(m, p, n);
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, int segments, float facing) {
  // The rim has segments + 1 points, the last repeating the first, so the triangles need no
  // wrap-around. With 3 segments, centre 0 and rim 1 to 4, the last triangle is 0, 3, 4.
  const uint32_t centre = static_cast<uint32_t>(m.positions.size());
  const glm::vec3 n(0, facing, 0);
  AddVertex(m, {0, y, 0}, n);
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n);
  }
  for (int i = 0; i < segments; ++i)
    AddTriangle(m, centre, centre + 1 + static_cast<uint32_t>(i),
                centre + 2 + static_cast<uint32_t>(i));
}

}  // namespace

// Takes the part by value, because orienting rewrites its index list. Indices are used unchecked,
// so they must be in range and each vertex needs a normal and a colour.
void MeshBuilder::AddPart(Mesh part, const glm::mat4& transform, const glm::vec4& color,
                          bool orient) {
  // Winding follows the normals, so shapes can be written without caring about vertex order.
  if (orient) {
    std::vector<uint32_t> kept;
    kept.reserve(part.indices.size());
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
      uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
      const glm::vec3 face =
          glm::cross(part.positions[b] - part.positions[a], part.positions[c] - part.positions[a]);
      // The length of `face` is twice the triangle's area, so this drops doubled areas below 1e-7,
      // measured before the transform.
      if (glm::dot(face, face) < 1e-14f) continue;  // pole and apex slivers
      const glm::vec3 n = part.normals[a] + part.normals[b] + part.normals[c];
      // A negative dot product means the triangle faces against its vertex normals; swapping two
      // corners turns it round.
      if (glm::dot(face, n) < 0) std::swap(b, c);
      kept.insert(kept.end(), {a, b, c});
    }
    part.indices.swap(kept);
  }
  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a
  // normal's x is halved while positions double. Only the smooth path uses it.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  // A mirroring transform reverses the winding, so both paths below swap two corners to restore
  // it.
  const bool mirrored = glm::determinant(linear) < 0;
  const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());

  // Each triangle gets three vertices of its own, since a shared vertex could hold only one
  // normal. A box therefore takes 36 vertices instead of 24. The normal comes from the transformed
  // corners, so the part's own normals no longer matter.
  if (flat_) {
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
      uint32_t ids[3] = {part.indices[t], part.indices[t + 1], part.indices[t + 2]};
      if (mirrored) std::swap(ids[1], ids[2]);
      glm::vec3 p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = glm::vec3(transform * glm::vec4(part.positions[ids[k]], 1));
      glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
      const float len = glm::length(n);
      // A triangle flattened by the transform has no direction and would divide by zero.
      if (len < 1e-12f) continue;
      n /= len;
      const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
      for (int k = 0; k < 3; ++k) {
        mesh_.positions.push_back(p[k]);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(part.colors[ids[k]] * color);
      }
      AddTriangle(mesh_, first, first + 1, first + 2);
    }
    return;
  }
  for (size_t i = 0; i < part.positions.size(); ++i) {
    mesh_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1)));
    const glm::vec3 n = normalMatrix * part.normals[i];
    const float len = glm::length(n);
    // A normal of almost no length cannot be normalised, so it becomes straight up.
    mesh_.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
    mesh_.colors.push_back(part.colors[i] * color);
  }
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
    if (mirrored)
      AddTriangle(mesh_, base + a, base + c, base + b);
    else
      AddTriangle(mesh_, base + a, base + b, base + c);
  }
}

MeshBuilder& MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color,
                              const glm::mat4& transform) {
  Mesh m;
  const glm::vec3 h = size * 0.5f;
  const float x = h.x, y = h.y, z = h.z;
  AddFace(m, {1, 0, 0}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z});
  AddFace(m, {-1, 0, 0}, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z});
  AddFace(m, {0, 1, 0}, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z});
  AddFace(m, {0, -1, 0}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z});
  AddFace(m, {0, 0, 1}, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z});
  AddFace(m, {0, 0, -1}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z});
  AddPart(std::move(m), transform, color, true);
  return *this;
}

// A surface of revolution around +Y through rows of (radius, height); normals follow the
// profile so smooth shading looks round.
void MeshBuilder::Revolve(Mesh& m, const float* radii, const float* heights, int rows,
                          int segments) {
  // Rows are appended after whatever the mesh already holds, so indices count from here.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (int r = 0; r < rows; ++r) {
    // Profile normal from the neighbouring rows.
    const int r0 = std::max(r - 1, 0), r1 = std::min(r + 1, rows - 1);
    // Inner rows look at both neighbours; the first and last use themselves for the missing one.
    const float dr = radii[r1] - radii[r0], dy = heights[r1] - heights[r0];
    // This is the profile's direction (dr, dy) turned by a quarter, which points outwards only if
    // rows run from bottom to top. A cone going from radius 1 to 0 over height 1 gives (1, 1):
    // outwards and up.
    glm::vec2 pn(dy, -dr);  // outward in (radial, y)
    // Neighbouring rows that coincide give no direction, so the normal points straight out.
    if (glm::length(pn) < 1e-9f) pn = {1, 0};
    pn = glm::normalize(pn);
    // The extra column repeats the first angle and closes the seam, hence the stride of segments +
    // 1 below.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      AddVertex(m, {c * radii[r], heights[r], sn * radii[r]}, glm::vec3(c * pn.x, pn.y, sn * pn.x));
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // Vertex s of row r; adding the stride reaches the same angle one row up. Where a row has
      // radius zero, one of the two triangles collapses and AddPart drops it.
      const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      AddTriangle(m, a, a + 1, a + stride + 1);
      AddTriangle(m, a, a + stride + 1, a + stride);
    }
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, const glm::vec4& color,
                                   const glm::mat4& transform) {
  return Cone(radius, height, segments, color, transform, radius);
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, const glm::vec4& color,
                               const glm::mat4& transform, float topRadius) {
  // Fewer than three sides would enclose no volume.
  segments = std::max(segments, 3);
  Mesh m;
  const float radii[2] = {radius, topRadius};
  const float heights[2] = {0, height};
  Revolve(m, radii, heights, 2, segments);
  AddCap(m, radius, 0, segments, -1);
  // A pointed tip needs no cap. Caps have their own vertices, so the rim stays a hard edge even
  // with smooth shading.
  if (topRadius > 0) AddCap(m, topRadius, height, segments, 1);
  AddPart(std::move(m), transform, color, true);
  return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, const glm::vec4& color,
                                 const glm::mat4& transform) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<float> radii, heights;
  for (int r = 0; r <= rings; ++r) {
    // The angle runs from the bottom pole to the top one: 2 rings give rows at -radius, 0 and
    // +radius.
    const float a = kPi * static_cast<float>(r) / static_cast<float>(rings);
    radii.push_back(std::sin(a) * radius);
    heights.push_back(-std::cos(a) * radius);
  }
  Mesh m;
  Revolve(m, radii.data(), heights.data(), rings + 1, segments);
  // Round normals come from the centre, not from the coarse profile.
  for (size_t i = 0; i < m.positions.size(); ++i) m.normals[i] = glm::normalize(m.positions[i]);
  AddPart(std::move(m), transform, color, true);
  return *this;
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, const glm::vec4& color,
                                  const glm::mat4& transform) {
  segments = std::max(segments, 3);
  // Leaves room for both caps: radius 1 with height 1 is raised to 2, which makes a sphere.
  height = std::max(height, 2 * radius);
  // 16 segments give 4 rings per cap; below 12 the minimum of 2 applies.
  const int capRings = std::max(2, segments / 4);
  std::vector<float> radii, heights;
  std::vector<glm::vec3> centres;  // per row: the centre its normals point away from
  const float bottom = radius, top = height - radius;
  // The lower cap, from the pole at y = 0 up to full width at y = radius.
  for (int r = 0; r <= capRings; ++r) {
    const float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    radii.push_back(std::sin(a) * radius);
    heights.push_back(bottom - std::cos(a) * radius);
  }
  // The upper cap starts again at full width, so the band between the two widest rows forms the
  // straight side.
  for (int r = 0; r <= capRings; ++r) {
    const float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    radii.push_back(std::cos(a) * radius);
    heights.push_back(top + std::sin(a) * radius);
  }
  Mesh m;
  Revolve(m, radii.data(), heights.data(), static_cast<int>(radii.size()), segments);
  const size_t perRow = static_cast<size_t>(segments + 1);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // The division gives the row. With 8 segments a row has 9 vertices and capRings is 2, so
    // vertices 0 to 26 belong to the lower cap and 27 starts the upper one.
    const bool upper = i / perRow > static_cast<size_t>(capRings);
    const glm::vec3 c(0, upper ? top : bottom, 0);
    m.normals[i] = glm::normalize(m.positions[i] - c);
  }
  AddPart(std::move(m), transform, color, true);
  return *this;
}

MeshBuilder& MeshBuilder::Plane(const glm::vec2& size, const glm::vec4& color,
                                const glm::mat4& transform) {
  Mesh m;
  // size.y is the depth along Z here.
  const float x = size.x * 0.5f, z = size.y * 0.5f;
  AddFace(m, {0, 1, 0}, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
  AddPart(std::move(m), transform, color, true);
  return *this;
}

MeshBuilder& MeshBuilder::Quad(const glm::vec2& size, const glm::vec4& color,
                               const glm::mat4& transform) {
  Mesh m;
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  AddFace(m, {0, 0, 1}, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0});
  AddPart(std::move(m), transform, color, true);
  return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& part, const glm::mat4& transform,
                                 const glm::vec4& color) {
  // Has to come first, because AddPart reads the lists without checking them.
  if (!part.Valid()) {
    Log::Error("MeshBuilder: skipped a part whose vertex lists or indices do not match");
    return *this;
  }
  // The part's own winding is kept. AddPart works on a copy, so even this builder's Current() can
  // be appended.
  AddPart(part, transform, color, false);
  return *this;
}

}  // namespace tl
