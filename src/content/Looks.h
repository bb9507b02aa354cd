#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace content {

// One piece that breaks off a tree: its mesh, centred on its own origin, and where it sits.
struct TreePiece {
  tl::MeshRef mesh;
  glm::vec3 position{0};
  float radius = 0.2f;
};

// The models of one tree type: the whole tree, the stump that stays, and the pieces.
struct TreeLook {
  tl::MeshRef intact;
  tl::MeshRef stump;
  std::vector<TreePiece> pieces;  // 6 to 10; the last one stays with the tree
  tl::MeshRef chip;               // what a piece looks like once it is chopped off: wood
  float height = 3;
  float width = 1;  // footprint, for the colliders
  glm::vec4 iconColor{1};
};

TreeLook MakeTreeLook(const std::string& look);  // an unknown look gets the plain round tree
bool IsTreeLook(const std::string& look);        // the look has a recipe of its own

// Other models of the world.
tl::MeshRef FloorMesh();
tl::MeshRef MountainMesh(int variant);
tl::MeshRef CaveMesh();
tl::MeshRef GateMesh(const glm::vec4& color);
tl::MeshRef CoinMesh();
tl::MeshRef FlyCaveMesh();
tl::MeshRef CutSceneGroundMesh();
// A patch of low forest, `length` long from its origin, seen under a flight.
tl::MeshRef FlightForestMesh(int variant, float length);

// The player and the companion, part by part (each centred at its joint).
struct CharacterParts {
  tl::MeshRef body, head, arm, leg;
};
CharacterParts PlayerParts();
CharacterParts CompanionParts();
tl::MeshRef CompanionHaloMesh();  // the bright ring she stands on
tl::MeshRef AxeMesh();
tl::MeshRef ScytheMesh();
tl::MeshRef ChainSawMesh();
tl::MeshRef GrassMowerMesh();
tl::MeshRef BroomMesh();

}  // namespace content
