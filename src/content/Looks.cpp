/*
 * Builds the game's meshes in code from coloured primitives, so shapes and colours are numbers in
 * these functions. For trees and crops, a look's name selects a Recipe, and MakeTreeLook turns it
 * into a stump, loose pieces, one merged mesh for the untouched tree and, for trees, a chip. The
 * other functions each return a finished scenery piece, character part set or tool. They share the
 * small matrix and colour helpers at the top and keep no state between calls.
 */
#include "content/Looks.h"

#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace content {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

mat4 At(vec3 p) { return glm::translate(mat4(1), p); }
mat4 AtScaled(vec3 p, vec3 s) { return glm::scale(glm::translate(mat4(1), p), s); }
// The matrices multiply as move × yaw × pitch, so a shape is first pitched about x, then turned
// about y, then moved. A pitch of 90 lays an upright cylinder along z; a yaw of 90 on top of that
// lays it along x.
mat4 AtTurned(vec3 p, float yawDeg, float pitchDeg = 0) {
  return glm::rotate(glm::rotate(glm::translate(mat4(1), p), glm::radians(yawDeg), vec3(0, 1, 0)),
                     glm::radians(pitchDeg), vec3(1, 0, 0));
}
vec4 Rgb(int r, int g, int b) { return vec4(glm::vec3(r, g, b) / 255.0f, 1); }
// Factors above 1 brighten, and nothing is clamped here, so a channel can pass 1. Alpha is left as
// it is.
vec4 Shade(vec4 c, float f) { return vec4(glm::vec3(c) * f, c.a); }

// The defaults are the plain round tree, and a look names just the fields it changes. Designated
// initialisers must follow the order of declaration, so moving a field here means reordering the
// table below.
struct Recipe {
  vec4 trunk = Rgb(120, 80, 45);
  vec4 leaf = Rgb(70, 170, 70);
  vec4 leaf2 = Rgb(95, 195, 80);
  float trunkHeight = 1.2f, trunkRadius = 0.14f;
  enum Shape { Round, Pine, Tall, Wide, Crop, Pumpkin, Crystal } shape = Round;
  // Must be at least 2 for Pine, which divides by pieces - 1.
  int pieces = 8;
  // Scales the layers of a pine and the leaves and head of a crop, and sets the stalk height of
  // crops.
  float size = 1.0f;
};

// The recipe of a look; false for a name that has none ("round" is the plain recipe).
bool FindRecipe(const std::string& look, Recipe& r) {
  // What each look changes from the plain recipe.
  static const std::pair<const char*, Recipe> kLooks[] = {
      {"round", {}},
      {"pine",
       {.leaf = Rgb(30, 120, 75), .leaf2 = Rgb(45, 145, 90), .shape = Recipe::Pine, .pieces = 7}},
      {"birch",
       {.trunk = Rgb(235, 235, 225),
        .leaf = Rgb(150, 205, 70),
        .leaf2 = Rgb(180, 220, 90),
        .shape = Recipe::Tall,
        .pieces = 8}},
      {"autumn", {.leaf = Rgb(235, 120, 40), .leaf2 = Rgb(250, 175, 50), .pieces = 9}},
      {"cherry",
       {.trunk = Rgb(95, 60, 50),
        .leaf = Rgb(245, 150, 185),
        .leaf2 = Rgb(255, 195, 215),
        .pieces = 10}},
      {"candy",
       {.trunk = Rgb(250, 240, 250),
        .leaf = Rgb(255, 105, 180),
        .leaf2 = Rgb(255, 160, 90),
        .pieces = 8}},
      {"swirl",
       {.trunk = Rgb(255, 220, 120),
        .leaf = Rgb(150, 90, 240),
        .leaf2 = Rgb(90, 200, 255),
        .shape = Recipe::Pine,
        .pieces = 7}},
      {"wide",
       {.trunk = Rgb(150, 90, 220),
        .leaf = Rgb(255, 205, 40),
        .leaf2 = Rgb(255, 120, 200),
        .trunkRadius = 0.25f,
        .shape = Recipe::Wide,
        .pieces = 10,
        .size = 1.8f}},
      {"crystal",
       {.trunk = Rgb(80, 110, 200),
        .leaf = Rgb(90, 225, 255),
        .leaf2 = Rgb(160, 255, 200),
        .shape = Recipe::Crystal,
        .pieces = 8}},
      {"wheat",
       {.trunk = Rgb(200, 175, 80),
        .leaf = Rgb(230, 200, 90),
        .leaf2 = Rgb(245, 220, 120),
        .shape = Recipe::Crop,
        .pieces = 6,
        .size = 0.45f}},
      {"corn",
       {.trunk = Rgb(120, 170, 70),
        .leaf = Rgb(110, 180, 60),
        .leaf2 = Rgb(250, 215, 60),
        .shape = Recipe::Crop,
        .pieces = 6,
        .size = 0.55f}},
      {"sunflower",
       {.trunk = Rgb(80, 160, 60),
        .leaf = Rgb(255, 210, 30),
        .leaf2 = Rgb(120, 80, 30),
        .shape = Recipe::Crop,
        .pieces = 7,
        .size = 0.55f}},
      {"carrot",
       {.trunk = Rgb(250, 130, 40),
        .leaf = Rgb(90, 190, 70),
        .leaf2 = Rgb(250, 130, 40),
        .shape = Recipe::Crop,
        .pieces = 6,
        .size = 0.4f}},
      {"pumpkin",
       {.trunk = Rgb(90, 140, 50),
        .leaf = Rgb(245, 140, 30),
        .leaf2 = Rgb(80, 150, 60),
        .shape = Recipe::Pumpkin,
        .pieces = 6,
        .size = 0.5f}},
      {"lavender",
       {.trunk = Rgb(100, 150, 90),
        .leaf = Rgb(160, 120, 220),
        .leaf2 = Rgb(190, 150, 240),
        .shape = Recipe::Crop,
        .pieces = 6,
        .size = 0.4f}},
  };
  for (const auto& [name, recipe] : kLooks)
    if (look == name) {
      r = recipe;
      return true;
    }
  // A miss still fills r with the plain recipe, so the caller gets usable values together with the
  // false.
  r = Recipe();
  return false;
}

// An unknown look becomes the plain round tree instead of an error. Use IsTreeLook to tell a wrong
// name from "round", which gives the same values.
Recipe RecipeFor(const std::string& look) {
  Recipe r;
  if (!FindRecipe(look, r)) r = Recipe();
  return r;
}

}  // namespace

bool IsTreeLook(const std::string& look) {
  Recipe r;
  return FindRecipe(look, r);
}

// Builds the stump first, then the pieces twice: finely for out.pieces, coarsely for the merged
// out.intact. Both come from the same lambda, so the positions agree and a tree keeps its layout
// when the merged mesh gives way to loose pieces.
TreeLook MakeTreeLook(const std::string& look) {
  const Recipe r = RecipeFor(look);
  TreeLook out;
  tl::MeshBuilder stump;
  const bool crop = r.shape == Recipe::Crop || r.shape == Recipe::Pumpkin;
  // For crops this comes down to the size itself: wheat at 0.45 gets a stalk of 0.45. A Tall trunk
  // is 1.2 × 1.3 = 1.56, and other trees keep 1.2.
  const float th =
      crop ? 0.5f * r.size / 0.5f : r.trunkHeight * (r.shape == Recipe::Tall ? 1.3f : 1.0f);
  const float tr = crop ? 0.04f : r.trunkRadius;
  // Cylinders are centred on their origin, so lifting by half the height stands the trunk on the
  // ground. A pumpkin has no stalk and leaves this builder empty.
  if (r.shape != Recipe::Pumpkin) stump.Cylinder(tr, th, 5, r.trunk, At({0, th / 2, 0}));
  if (r.shape == Recipe::Tall) {
    // Dark marks at heights 0.3, 0.7 and 1.1, all below the 1.56 of a Tall trunk. They are set
    // forward in z and slightly wider than the trunk, so they show on its front.
    for (int i = 0; i < 3; ++i)
      stump.Box({tr * 2.05f, 0.05f, tr * 0.8f}, Rgb(40, 40, 40),
                At({0, 0.3f + 0.4f * static_cast<float>(i), tr * 0.4f}));
  }
  out.stump = stump.BuildShared();

  // Pieces: the canopy (or crop head) cut into chunks. The whole tree is drawn from the same
  // layout at a coarser grain: most trees stand untouched, and they are most of the picture.
  const int n = r.pieces;
  auto makePieces = [&](bool coarse) {
    // The coarse grain reaches the pine cones and the ball clusters. Crystals, crops and pumpkins
    // use fixed counts and come out the same both times.
    const int seg = coarse ? 5 : 6, rings = coarse ? 3 : 4;
    std::vector<TreePiece> pieces;
    for (int i = 0; i < n; ++i) {
      tl::MeshBuilder piece;
      // Runs from 0 up to but not including 1, so as an angle the last piece does not land on the
      // first: eight pieces stand 45 degrees apart.
      const float t = static_cast<float>(i) / static_cast<float>(n);
      const vec4 c = (i % 2 == 0) ? r.leaf : r.leaf2;
      TreePiece p;
      switch (r.shape) {
        case Recipe::Pine: {
          // Divided by n - 1 so that the top layer reaches exactly 1. With 7 layers at size 1 the
          // radius shrinks from 0.75 to 0.25, while the height rises from th + 0.1 to th + 1.7.
          const float layer = static_cast<float>(i) / static_cast<float>(n - 1);
          const float rad = (0.75f - 0.5f * layer) * r.size;
          const float h = 0.55f * r.size;
          // A cone stands on its origin, so moving it down by half its height puts the origin of
          // the piece at mid-height.
          piece.Cone(rad, h, seg, c, At({0, -h / 2, 0}));
          p.position = {0, th + 0.1f + layer * 1.6f * r.size, 0};
          p.radius = rad * 0.8f;
          break;
        }
        case Recipe::Crystal: {
          const float a = t * 6.2831853f;
          // Lengths vary round the ring: with 8 pieces, piece 0 is 0.9 long, piece 1 about 1.11
          // and piece 2 is 0.6.
          const float h = 0.9f + 0.3f * std::sin(a * 3);
          piece.Cone(0.18f, h, 4, c, At({0, -h / 2, 0}));
          // A short cone turned upside down on the same base closes the crystal with a second
          // point.
          piece.Cone(0.18f, 0.25f, 4, c, AtTurned({0, -h / 2, 0}, 0, 180));
          p.position = {0.35f * std::cos(a), th + 0.4f + 0.2f * static_cast<float>(i % 3),
                        0.35f * std::sin(a)};
          p.radius = 0.2f;
          break;
        }
        case Recipe::Crop: {
          const float a = t * 6.2831853f;
          const float s = r.size;
          // The last piece is the head on top of the stalk, in leaf2 whatever the alternating
          // colour says. The others are leaves at 0.7 of the stalk height, tilted by 35 degrees.
          // Sizes are written for a size of 0.5, hence the division: at 0.45 the head radius is
          // 0.16 × 0.9 = 0.144.
          if (i == n - 1) {
            piece.Sphere(0.16f * s / 0.5f, 6, 4, r.leaf2, mat4(1));
            p.position = {0, th + 0.05f, 0};
          } else {
            piece.Box({0.08f * s / 0.5f, 0.3f * s / 0.5f, 0.05f}, c,
                      AtTurned({0, 0, 0}, glm::degrees(a), 35));
            p.position = {0.08f * std::cos(a), th * 0.7f, 0.08f * std::sin(a)};
          }
          p.radius = 0.08f;
          break;
        }
        case Recipe::Pumpkin: {
          const float a = t * 6.2831853f;
          // The last piece is the stem, in the trunk colour. The others are balls squeezed to 0.7
          // in x and set in a ring that together makes the fruit.
          if (i == n - 1) {
            piece.Cylinder(0.04f, 0.18f, 5, r.trunk, mat4(1));
            p.position = {0, 0.42f, 0};
          } else {
            piece.Sphere(0.17f, 6, 5, c, AtScaled({0, 0, 0}, {0.7f, 1.0f, 1.0f}));
            p.position = {0.14f * std::cos(a), 0.2f, 0.14f * std::sin(a)};
          }
          p.radius = 0.12f;
          break;
        }
        default: {  // Round, Tall, Wide: a cluster of balls
          const float a = t * 6.2831853f;
          const float ring = r.shape == Recipe::Wide ? 0.75f : 0.42f;
          const float rad =
              (r.shape == Recipe::Tall ? 0.3f : 0.4f) * (r.shape == Recipe::Wide ? 1.3f : 1.0f);
          piece.Sphere(rad, seg, rings, c, mat4(1));
          // The last ball goes to the middle and 0.55 higher, to close the crown. For "round",
          // with 8 pieces, it has i = 7 and so also the odd lift of 0.35: y = 1.2 + 0.35 + 0.35 +
          // 0.55 = 2.45.
          const float top = (i == n - 1) ? 0.55f : 0.0f;
          const float rr = (i == n - 1) ? 0.0f : ring;
          const float lift = static_cast<float>(i % 2) * 0.35f;
          p.position = {rr * std::cos(a), th + 0.35f + lift + top, rr * std::sin(a)};
          p.radius = rad * 0.7f;
          break;
        }
      }
      // The mesh is built round its own origin and the place is kept apart in position, so a piece
      // can move on its own.
      p.mesh = piece.BuildShared();
      pieces.push_back(p);
    }
    return pieces;
  };
  out.pieces = makePieces(false);

  tl::MeshBuilder whole;
  whole.Append(*out.stump, mat4(1));
  float top = th;
  // The temporary vector lives until the loop ends, and Append takes in the geometry, so the
  // coarse pieces need not be kept. Their positions must be applied here, since the meshes do not
  // contain them.
  for (const TreePiece& p : makePieces(true)) {
    whole.Append(*p.mesh, At(p.position));
    // The height uses the piece's radius field, which for balls is 0.7 of the drawn one: "round"
    // ends at 2.45 + 0.28 = 2.73.
    top = std::max(top, p.position.y + p.radius);
  }
  out.intact = whole.BuildShared();
  // A chip of the trunk: bark round the outside, the inner wood at its cut ends. Crops shed
  // their own stalks and leaves instead.
  if (crop) {
    // A crop has no chip, so code that throws chips has to test for null.
    out.chip = nullptr;
  } else {
    tl::MeshBuilder chip;
    const vec4 inner = Rgb(235, 200, 140);
    chip.Cylinder(0.11f, 0.34f, 6, r.trunk, AtTurned({0, 0, 0}, 0, 90));
    // Thinner than the bark but 0.02 longer, so the light wood sticks out by 0.01 at both ends and
    // stays hidden along the sides.
    chip.Cylinder(0.085f, 0.36f, 6, inner, AtTurned({0, 0, 0}, 0, 90));
    out.chip = chip.BuildShared();
  }
  out.height = top;
  // A set width per shape, not measured from the pieces as the height is.
  out.width = crop ? 0.5f : (r.shape == Recipe::Wide ? 2.0f : 1.0f);
  out.iconColor = r.leaf;
  return out;
}

// The path lies 0.005 above the grass so that the two planes do not flicker through each other.
tl::MeshRef FloorMesh() {
  tl::MeshBuilder b;
  b.Plane({60, 260}, Rgb(120, 200, 95), At({0, 0, 0}));
  // A lighter path down the middle where the rows are chopped free.
  b.Plane({13, 260}, Rgb(140, 212, 105), At({0, 0.005f, 0}));
  return b.BuildShared();
}

// Builds the hills on both sides by mirroring x with side = -1 and 1. The variant changes rock
// colour by parity and distance and height by its remainder of 3, so the looks repeat after six.
// Variant 4 has the even colour, hills 29 out and a height of 14 + 4 × (28 % 3) = 18.
tl::MeshRef MountainMesh(int variant) {
  tl::MeshBuilder b;
  const vec4 rock = variant % 2 ? Rgb(120, 150, 175) : Rgb(105, 140, 160);
  const vec4 snow = Rgb(245, 250, 255);
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * (26.0f + 3.0f * static_cast<float>(variant % 3));
    const float h = 14.0f + 4.0f * static_cast<float>((variant * 7) % 3);
    b.Cone(9, h, 7, rock, At({x, 0, 0}));
    // The cap starts at 0.66 of the height and is 0.34 tall, so both tips meet. At that height the
    // rock is 9 × 0.34 = 3.06 wide in radius, and 3.2 just covers it.
    b.Cone(3.2f, h * 0.34f, 7, snow, At({x, h * 0.66f, 0}));
    b.Cone(6, h * 0.7f, 6, Shade(rock, 0.9f), At({x + static_cast<float>(side) * 7.0f, 0, 6}));
    // Pines at the foot of the hills.
    for (int i = 0; i < 4; ++i) {
      const float px = static_cast<float>(side) * (14.0f + 2.5f * static_cast<float>(i));
      b.Cylinder(0.25f, 1.0f, 5, Rgb(110, 75, 45),
                 At({px, 0.5f, -6.0f + 4.0f * static_cast<float>(i)}));
      b.Cone(1.3f, 3.2f, 7, Rgb(40, 130, 80), At({px, 1.0f, -6.0f + 4.0f * static_cast<float>(i)}));
    }
  }
  return b.BuildShared();
}

// The front faces -z. The rock ends at z = -2, the dark mouths are centred at -2.05, the signs at
// -2.15 and the frames at -2.3, so each layer stands before the last. Both entrances are centred
// on x = -3.5 and 3.5, and their parts must move together.
tl::MeshRef CaveMesh() {
  tl::MeshBuilder b;
  const vec4 rock = Rgb(125, 115, 105), dark = Rgb(40, 30, 35);
  b.Box({16, 5, 4}, rock, At({0, 2.5f, 0}));
  b.Sphere(3.2f, 8, 5, Shade(rock, 1.1f), AtScaled({-4.5f, 4.5f, 0}, {1.4f, 0.8f, 1}));
  b.Sphere(3.2f, 8, 5, Shade(rock, 1.05f), AtScaled({4.5f, 4.5f, 0}, {1.4f, 0.8f, 1}));
  b.Box({2.6f, 3.2f, 0.2f}, dark, At({-3.5f, 1.6f, -2.05f}));
  b.Box({2.6f, 3.2f, 0.2f}, dark, At({3.5f, 1.6f, -2.05f}));
  // Signs over the entrances: a rainbow arch on the left, a crop on the right.
  const vec4 bands[] = {Rgb(255, 80, 80), Rgb(255, 180, 60), Rgb(250, 240, 90), Rgb(90, 210, 110),
                        Rgb(90, 160, 255)};
  for (int i = 0; i < 5; ++i)
    b.Box({2.8f - 0.3f * static_cast<float>(i), 0.16f, 0.1f}, bands[i],
          At({-3.5f, 3.7f + 0.17f * static_cast<float>(i), -2.15f}));
  b.Box({2.6f, 0.9f, 0.1f}, Rgb(240, 200, 80), At({3.5f, 4.0f, -2.15f}));
  // The camera looks down on the path, so each mouth also says where it leads on the ground
  // before it and in its frame: a rainbow arch and a rainbow path into the left one, a wheat
  // frame and a field of sprouts before the right one.
  for (int i = 0; i < 5; ++i) {
    // The frames nest: going inwards, a band is 0.2 narrower and 0.1 lower than the one before, so
    // the outermost is 3.6 by 3.7 and the innermost 2.8 by 3.3.
    const float w = 3.6f - 0.2f * static_cast<float>(i), h = 3.7f - 0.1f * static_cast<float>(i);
    b.Box({w, 0.18f, 0.3f}, bands[i], At({-3.5f, h, -2.3f}));
    b.Box({0.18f, h, 0.3f}, bands[i], At({-3.5f - w / 2, h / 2, -2.3f}));
    b.Box({0.18f, h, 0.3f}, bands[i], At({-3.5f + w / 2, h / 2, -2.3f}));
    // Five stripes 0.5 wide, centred from -4.5 to -2.5, lie edge to edge and make a path 2.5 wide,
    // centred on the left mouth.
    b.Box({0.5f, 0.02f, 6}, bands[i], At({-4.5f + 0.5f * static_cast<float>(i), 0.02f, -5.3f}));
  }
  const vec4 wheat = Rgb(240, 200, 80), sprout = Rgb(120, 190, 60);
  b.Box({3.4f, 0.3f, 0.3f}, wheat, At({3.5f, 3.5f, -2.3f}));
  b.Box({0.3f, 3.5f, 0.3f}, wheat, At({1.8f, 1.75f, -2.3f}));
  b.Box({0.3f, 3.5f, 0.3f}, wheat, At({5.2f, 1.75f, -2.3f}));
  b.Box({2.6f, 0.02f, 6}, Rgb(200, 160, 80), At({3.5f, 0.02f, -5.3f}));
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col)
      b.Cone(0.18f, 0.5f, 4, (row + col) % 2 ? sprout : wheat,
             At({2.6f + 0.9f * static_cast<float>(col), 0.02f,
                 -3.0f - 1.1f * static_cast<float>(row)}));
  return b.BuildShared();
}

// The whole gate takes its tint from one colour: darker for the post feet and the threshold,
// brighter for the bar. The balls on the posts stay yellow whatever the colour.
tl::MeshRef GateMesh(const vec4& color) {
  tl::MeshBuilder b;
  // Seen from above a gate is its posts and the threshold between them: both stand inside the
  // part of the strip the camera shows.
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * 5.6f;
    b.Box({1.0f, 0.4f, 1.0f}, Shade(color, 0.7f), At({x, 0.2f, 0}));
    b.Cylinder(0.45f, 3.4f, 8, color, At({x, 1.7f, 0}));
    b.Sphere(0.7f, 8, 6, Rgb(255, 230, 120), At({x, 3.8f, 0}));
  }
  b.Box({12.0f, 0.6f, 0.6f}, Shade(color, 1.15f), At({0, 3.4f, 0}));
  b.Box({10.8f, 0.03f, 1.2f}, Shade(color, 0.85f), At({0, 0.02f, 0}));
  return b.BuildShared();
}

tl::MeshRef CoinMesh() {
  tl::MeshBuilder b;
  b.Cylinder(0.45f, 0.1f, 14, Rgb(255, 200, 40), AtTurned({0, 0, 0}, 0, 90));
  // Narrower but 0.02 thicker than the rim disc, so the lighter middle stands out by 0.01 on both
  // faces. The pitch of 90 stands the coin on its edge.
  b.Cylinder(0.3f, 0.12f, 14, Rgb(255, 225, 90), AtTurned({0, 0, 0}, 0, 90));
  return b.BuildShared();
}

// Two cones of radius 4 at x = -5 and 5 leave an opening 2 wide at the ground, which widens with
// height: halfway up it is 6 wide.
tl::MeshRef FlyCaveMesh() {
  tl::MeshBuilder b;
  b.Cone(4, 6, 8, Rgb(110, 100, 95), At({-5, 0, 0}));
  b.Cone(4, 6, 8, Rgb(110, 100, 95), At({5, 0, 0}));
  b.Box({6, 1.2f, 3}, Rgb(100, 90, 90), At({0, 5, 0}));
  return b.BuildShared();
}

tl::MeshRef CutSceneGroundMesh() {
  tl::MeshBuilder b;
  b.Plane({30, 40}, Rgb(170, 215, 120), At({0, 0.01f, 10}));
  // Six pairs of bushes at z = 2, 7 and so on up to 27. The colours shift with i and stay in
  // range: the highest values are 220 and 210.
  for (int i = 0; i < 6; ++i) {
    const float z = 2.0f + 5.0f * static_cast<float>(i);
    b.Sphere(0.5f, 6, 4, Rgb(255, 120 + 20 * i, 160), At({-4.5f, 0.3f, z}));
    b.Sphere(0.5f, 6, 4, Rgb(120, 160 + 10 * i, 255), At({4.5f, 0.3f, z}));
  }
  return b.BuildShared();
}

// Arm and leg are built hanging down from their origin, so turning the part swings it from the
// shoulder or hip. Both are symmetric in x, so one mesh fits either side. The face, cap peak and
// shoes point to +z.
CharacterParts PlayerParts() {
  CharacterParts p;
  tl::MeshBuilder body;
  body.Capsule(0.32f, 0.75f, 10, Rgb(220, 60, 50), At({0, 0, 0}));            // red shirt
  body.Box({0.66f, 0.12f, 0.42f}, Rgb(60, 45, 35), At({0, -0.22f, 0}));       // belt
  body.Box({0.2f, 0.5f, 0.05f}, Rgb(40, 60, 140), At({-0.12f, 0.1f, 0.3f}));  // braces
  body.Box({0.2f, 0.5f, 0.05f}, Rgb(40, 60, 140), At({0.12f, 0.1f, 0.3f}));
  p.body = body.BuildShared();
  tl::MeshBuilder head;
  head.Sphere(0.27f, 10, 7, Rgb(250, 205, 160), mat4(1));
  head.Sphere(0.25f, 10, 6, Rgb(150, 85, 40),
              AtScaled({0, -0.12f, 0.1f}, {1.0f, 0.6f, 0.9f}));             // beard
  head.Cone(0.3f, 0.18f, 10, Rgb(40, 90, 170), At({0, 0.16f, 0}));          // cap
  head.Box({0.36f, 0.05f, 0.2f}, Rgb(40, 90, 170), At({0, 0.17f, 0.22f}));  // peak
  head.Box({0.06f, 0.06f, 0.04f}, Rgb(30, 30, 30), At({-0.09f, 0.04f, 0.25f}));
  head.Box({0.06f, 0.06f, 0.04f}, Rgb(30, 30, 30), At({0.09f, 0.04f, 0.25f}));
  p.head = head.BuildShared();
  tl::MeshBuilder arm;
  arm.Capsule(0.09f, 0.45f, 6, Rgb(220, 60, 50), At({0, -0.2f, 0}));
  arm.Sphere(0.1f, 6, 4, Rgb(250, 205, 160), At({0, -0.46f, 0}));
  p.arm = arm.BuildShared();
  tl::MeshBuilder leg;
  leg.Capsule(0.11f, 0.45f, 6, Rgb(50, 70, 150), At({0, -0.22f, 0}));
  leg.Box({0.18f, 0.1f, 0.28f}, Rgb(70, 45, 30), At({0, -0.47f, 0.05f}));
  p.leg = leg.BuildShared();
  return p;
}

CharacterParts CompanionParts() {
  CharacterParts p;
  tl::MeshBuilder body;
  // A bright dress over a dark hem, so she stands out against grass and canopies alike.
  body.Cone(0.42f, 0.85f, 10, Rgb(240, 60, 170), At({0, -0.45f, 0}), 0.2f);  // dress
  body.Cylinder(0.44f, 0.08f, 10, Rgb(70, 20, 60), At({0, -0.42f, 0}));      // hem
  p.body = body.BuildShared();
  tl::MeshBuilder head;
  head.Sphere(0.25f, 10, 7, Rgb(250, 215, 175), mat4(1));
  // The hair is larger than the head but set back by 0.05, so its front at z = 0.22 stays behind
  // the face at 0.25.
  head.Sphere(0.27f, 10, 6, Rgb(250, 200, 60),
              AtScaled({0, 0.06f, -0.05f}, {1.05f, 0.9f, 1.0f}));  // hair
  head.Box({0.06f, 0.06f, 0.04f}, Rgb(30, 30, 30), At({-0.08f, 0.02f, 0.23f}));
  head.Box({0.06f, 0.06f, 0.04f}, Rgb(30, 30, 30), At({0.08f, 0.02f, 0.23f}));
  p.head = head.BuildShared();
  tl::MeshBuilder arm;
  arm.Capsule(0.07f, 0.4f, 6, Rgb(250, 215, 175), At({0, -0.18f, 0}));
  p.arm = arm.BuildShared();
  tl::MeshBuilder leg;
  leg.Capsule(0.08f, 0.35f, 6, Rgb(250, 215, 175), At({0, -0.18f, 0}));
  leg.Box({0.14f, 0.08f, 0.22f}, Rgb(230, 80, 120), At({0, -0.38f, 0.04f}));
  p.leg = leg.BuildShared();
  return p;
}

tl::MeshRef CompanionHaloMesh() {
  tl::MeshBuilder b;
  b.Cylinder(0.75f, 0.02f, 16, Rgb(255, 235, 110), At({0, 0.01f, 0}));
  // Both discs rest on height 0, and the inner one is 0.01 thicker, so its pale top shows above
  // the outer ring.
  b.Cylinder(0.55f, 0.03f, 16, Rgb(255, 250, 215), At({0, 0.015f, 0}));
  return b.BuildShared();
}

// The handle runs from y = -0.1 to 0.8, so the origin is the grip near its lower end. The blade
// points to +z, as the character's face does. The scythe is laid out the same way.
tl::MeshRef AxeMesh() {
  tl::MeshBuilder b;
  b.Cylinder(0.04f, 0.9f, 6, Rgb(140, 95, 55), At({0, 0.35f, 0}));
  b.Box({0.08f, 0.26f, 0.34f}, Rgb(200, 205, 215), At({0, 0.72f, 0.14f}));
  b.Box({0.09f, 0.26f, 0.05f}, Rgb(240, 240, 245), At({0, 0.72f, 0.32f}));
  return b.BuildShared();
}

tl::MeshRef ScytheMesh() {
  tl::MeshBuilder b;
  b.Cylinder(0.035f, 1.2f, 6, Rgb(150, 105, 60), At({0, 0.5f, 0}));
  b.Box({0.05f, 0.08f, 0.7f}, Rgb(215, 220, 230), AtTurned({0, 1.05f, 0.32f}, 0, -15));
  return b.BuildShared();
}

tl::MeshRef ChainSawMesh() {
  tl::MeshBuilder b;
  b.Box({0.22f, 0.25f, 0.35f}, Rgb(245, 130, 30), At({0, 0.1f, 0}));
  b.Box({0.05f, 0.12f, 0.8f}, Rgb(190, 195, 205), At({0, 0.1f, 0.55f}));
  // Yaw and pitch of 90 together lay the handle across the saw, along x.
  b.Cylinder(0.03f, 0.2f, 6, Rgb(40, 40, 40), AtTurned({0, 0.28f, -0.05f}, 90, 90));
  return b.BuildShared();
}

// The mower hangs below and ahead of its origin, with the rod sloping up from it, so the origin is
// the holding point, not the ground.
tl::MeshRef GrassMowerMesh() {
  tl::MeshBuilder b;
  b.Box({0.55f, 0.2f, 0.5f}, Rgb(60, 170, 70), At({0, -0.7f, 0.6f}));
  b.Cylinder(0.1f, 0.08f, 8, Rgb(40, 40, 40), AtTurned({-0.3f, -0.8f, 0.4f}, 0, 0));
  b.Cylinder(0.03f, 0.9f, 6, Rgb(90, 90, 95), AtTurned({0, -0.25f, 0.3f}, 0, 35));
  return b.BuildShared();
}

// The stick lies along z with the bristles at the -z end, so the broom points to +z.
tl::MeshRef BroomMesh() {
  tl::MeshBuilder b;
  b.Cylinder(0.05f, 2.0f, 6, Rgb(150, 100, 60), AtTurned({0, 0, 0}, 0, 90));
  b.Cone(0.25f, 0.6f, 8, Rgb(230, 190, 90), AtTurned({0, 0, -1.1f}, 0, -90));
  return b.BuildShared();
}

}  // namespace content
