#pragma once

namespace game {

class GameManager;

// The game's start: the first-run wipe of the store, the opening cut scene or not, and the one
// restore of the saved progress into the scene. Held by value in the game manager, which it is
// handed on each call.
class StartUp {
 public:
  // A fresh install, or a store that lost its marker, starts empty.
  static void WipeOnFirstRun();
  // The first frame: plays the cut scene on a first run, restores at once otherwise.
  void FirstFrame(GameManager& gm);
  // The cut scene has handed over: the start-up finishes.
  void AfterCutScene(GameManager& gm);
  bool Done() const { return restoreDone_; }

 private:
  void RestoreProgress(GameManager& gm);

  bool restoreDone_ = false;
};

}  // namespace game
