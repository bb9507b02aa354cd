/*
 * Checks the geometry a mesh builder produces, without drawing it: winding, normals, bounds and
 * tints. The largest test builds each listed shape under each listed transform, in flat and smooth
 * shading, and passes the mesh to one helper that relies on the shapes being convex. The other
 * tests cover the plane and the quad, which enclose nothing and are checked against a fixed axis,
 * and the appending of one mesh to another.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace tl {
namespace {

struct ShapeCase {
  std::string name;
  std::function<void(MeshBuilder&, const glm::mat4&)> add;
  glm::vec3 centre;  // a point inside the (convex) shape, before the transform
};

// Every face of a convex shape must turn its front (counter-clockwise) side outward, or culling
// eats it; and flat shading must give each corner the face's own normal.
void ExpectOutward(const Mesh& m, const glm::vec3& inside, bool flat, const std::string& what) {
  // A failed ASSERT leaves only this helper, so the caller goes on to the remaining combinations.
  ASSERT_TRUE(m.Valid()) << what;
  // An empty mesh would skip the loop below and pass unchecked.
  ASSERT_GT(m.TriangleCount(), 0u) << what;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const glm::vec3 out = (a + b + c) / 3.0f - inside;
    // The small negative bound leaves room for rounding.
    EXPECT_GT(glm::dot(n, out), -1e-4f) << what << " triangle " << t / 3 << " faces inward";
    if (!flat) continue;
    // A dot product of 0.999 allows about 2.6 degrees between the stored normal and the face's
    // own.
    for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(m.normals[m.indices[t + k]], n), 0.999f) << what;
  }
}

TEST(MeshBuilder, ShapesFaceOutwardUnderAnyTransform) {
  const glm::vec4 c(1);
  const std::vector<ShapeCase> shapes = {
      {"box",
       [&](MeshBuilder& b, const glm::mat4& m) {
         b.Box({1, 2, 3}, c, m);
       },
       {0, 0, 0}},
      {"cylinder",
       [&](MeshBuilder& b, const glm::mat4& m) { b.Cylinder(0.5f, 2, 7, c, m); },
       {0, 1, 0}},
      {"cone", [&](MeshBuilder& b, const glm::mat4& m) { b.Cone(1, 2, 6, c, m); }, {0, 0.5f, 0}},
      {"frustum",
       [&](MeshBuilder& b, const glm::mat4& m) { b.Cone(1, 2, 6, c, m, 0.4f); },
       {0, 1, 0}},
      {"sphere", [&](MeshBuilder& b, const glm::mat4& m) { b.Sphere(1, 8, 6, c, m); }, {0, 0, 0}},
      {"capsule",
       [&](MeshBuilder& b, const glm::mat4& m) { b.Capsule(0.4f, 2, 8, c, m); },
       {0, 1, 0}},
  };
  // Scaling one axis by -1 turns counter-clockwise triangles clockwise, so the builder has to swap
  // the winding back. Under the uneven stretch, a normal carried over by the plain matrix would no
  // longer stand upright on a slanted face.
  const std::vector<std::pair<std::string, glm::mat4>> transforms = {
      {"identity", glm::mat4(1)},
      {"moved, turned, stretched",
       glm::scale(glm::rotate(glm::translate(glm::mat4(1), {3, 1, -2}), 0.7f, {0.3f, 1, 0.2f}),
                  {2, 0.5f, 1})},
      {"mirrored", glm::scale(glm::mat4(1), {-1, 1, 1})},
  };
  for (bool flat : {true, false})
    for (const auto& s : shapes)
      for (const auto& t : transforms) {
        MeshBuilder b(flat);
        s.add(b, t.second);
        // The inner point goes through the same matrix, with w = 1 so that the translation applies
        // to it too.
        ExpectOutward(b.Current(), glm::vec3(t.second * glm::vec4(s.centre, 1)), flat,
                      s.name + " / " + t.first + (flat ? " / flat" : " / smooth"));
      }
}

TEST(MeshBuilder, PlaneAndQuadFaceTheirAxes) {
  MeshBuilder b;
  b.Plane({2, 2}, glm::vec4(1));
  const Mesh plane = b.Build();
  // Empties the builder, so the quad's count of two triangles cannot include the plane's.
  b.Clear();
  b.Quad({2, 2}, glm::vec4(1));
  const Mesh quad = b.Build();
  for (const auto& [mesh, axis] :
       {std::pair{&plane, glm::vec3(0, 1, 0)}, std::pair{&quad, glm::vec3(0, 0, 1)}}) {
    ASSERT_EQ(mesh->TriangleCount(), 2u);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const glm::vec3 a = mesh->positions[mesh->indices[t]],
                      bb = mesh->positions[mesh->indices[t + 1]],
                      c = mesh->positions[mesh->indices[t + 2]];
      // Only the sign matters here, so the normal is left unnormalized.
      EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), axis), 0);
    }
  }
}

TEST(MeshBuilder, AppendTintsAndPlacesPartsAndSkipsBrokenOnes) {
  MeshBuilder part;
  part.Box({1, 1, 1}, {1, 0.5f, 1, 1});
  MeshBuilder whole;
  whole.Append(part.Current(), glm::translate(glm::mat4(1), {0, 5, 0}), {0.5f, 1, 0, 1});
  const Mesh& m = whole.Current();
  ASSERT_EQ(m.VertexCount(), part.Current().VertexCount());
  glm::vec3 lo, hi;
  m.Bounds(lo, hi);
  // The unit box spans -0.5 to 0.5 around its centre, so lifting it by 5 gives 4.5 to 5.5.
  EXPECT_NEAR(lo.y, 4.5f, 1e-5f);
  EXPECT_NEAR(hi.y, 5.5f, 1e-5f);
  // Tints multiply per channel: (1, 0.5, 1, 1) times (0.5, 1, 0, 1) is (0.5, 0.5, 0, 1).
  EXPECT_EQ(m.colors[0], glm::vec4(0.5f, 0.5f, 0, 1));

  Mesh broken = part.Build();
  // Three indices are added, so the list still divides into triangles and the out-of-range 9999 is
  // what breaks the mesh.
  broken.indices.push_back(9999);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  whole.Append(broken, glm::mat4(1));
  EXPECT_EQ(whole.Current().VertexCount(), m.VertexCount());
}

}  // namespace
}  // namespace tl
