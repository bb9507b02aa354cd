#pragma once
#include <string>

#include "platform/core/Routine.h"

namespace game {

class GameManager;
class Tree;
struct TreeType;

// Builds the stages of tree rows ahead of the player: the forest's stages and the special
// lands'. It keeps nothing of its own: everything a stage reads or writes lives on the game
// manager, which starts these routines and is handed in to them.
class StageBuilder {
 public:
  // One stage of forest rows: the current tree type's (persisted felled trees left out), or a
  // random type's with gaps.
  static tl::Routine ForestStage(GameManager& gm, bool randomStage);
  // The rainbow forest or the grass land: its sub-stages between the cave and the land's gate.
  static tl::Routine SpecialLand(GameManager& gm, bool rainbow);

 private:
  static float PlayerObjectZ();
  static Tree* SpawnTree(GameManager& gm, const TreeType& type, float x, float z,
                         const std::string& key);
  static bool SpreadFrame(const GameManager& gm, int r);
  static bool WaitingForPlayer(const GameManager& gm, float rowZ);
  static void AfterDistanceWait(GameManager& gm);
  // A row's waits after it is laid (frame spreading, then the distance wait): true while it
  // must wait one more frame. `phase` starts at 0 and is kept by the caller.
  static bool HoldRow(GameManager& gm, int r, float rowZ, int& phase);
  // Makes a freshly made tree a bonus tree when it is offered, the gate is open and the draw
  // falls below 50.
  static void OfferBonus(GameManager& gm, Tree* tree, bool candidate);
  // Moves the player to `z`, keeping its x and y.
  static void MovePlayerTo(GameManager& gm, float z);
};

}  // namespace game
