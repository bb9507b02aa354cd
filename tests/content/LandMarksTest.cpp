// What the player can read from the game's camera, which looks down on the path: each cave
// mouth is marked on the ground before it in its own land's colours, and a gate has posts on
// the path, not only a bar overhead.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/Looks.h"

namespace {

using Colour = std::tuple<int, int, int>;

// Colours of the mesh's flat ground markings (at most a few centimetres high) in a box of x, z.
std::set<Colour> GroundColours(const tl::Mesh& m, float x0, float x1, float z0, float z1) {
  std::set<Colour> out;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3 p = m.positions[i];
    if (p.y > 0.06f || p.x < x0 || p.x > x1 || p.z < z0 || p.z > z1) continue;
    const glm::vec4 c = m.colors[i] * 255.0f;
    out.insert({static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)});
  }
  return out;
}

TEST(LandMarks, EachCaveMouthIsMarkedOnTheGroundBeforeIt) {
  const tl::MeshRef cave = content::CaveMesh();
  // The player walks in from lower z; the mouths are at x -3.5 and +3.5.
  const std::set<Colour> rainbow = GroundColours(*cave, -5, -2, -9, -2.5f);
  const std::set<Colour> grass = GroundColours(*cave, 2, 5, -9, -2.5f);
  EXPECT_GE(rainbow.size(), 4u) << "the rainbow mouth has the rainbow's bands before it";
  EXPECT_FALSE(grass.empty()) << "the grass mouth has its field before it";
  for (const Colour& c : grass) EXPECT_EQ(rainbow.count(c), 0u) << "the two mouths look alike";
}

TEST(LandMarks, AGateHasPostsWhereTheCameraSeesThePath) {
  const tl::MeshRef gate = content::GateMesh({0.9f, 0.5f, 0.7f, 1});
  int left = 0, right = 0;
  for (const glm::vec3& p : gate->positions) {
    if (std::abs(p.x) > 6.2f || p.y < 1 || p.y > 4) continue;  // post height, not the bar
    (p.x < 0 ? left : right)++;
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
