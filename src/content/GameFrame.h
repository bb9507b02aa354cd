#pragma once
// One frame of the game, in the one order every caller relies on.

namespace tl {
class Input;
class Prefs;
class Scene;
class SimulatedAdService;
}  // namespace tl

namespace game {
class Autoplayer;
class GameManager;
class InvariantChecker;
}  // namespace game

namespace content {

struct BuiltScene;

// Steps the game a frame: the store's frame opens, the built-in player reads the game and
// presses, input turns what was queued since the last frame into this frame's state, the
// scene steps, the game stands still while an advertisement plays, the store's frame closes
// (all of the frame's changes are saved together) and the invariants are checked on the
// finished frame. The desktop game, the headless runner and the tests all step here, so
// there is no second order to keep in line with this one.
class GameFrame {
 public:
  GameFrame(tl::Scene& scene, const BuiltScene& built);  // a scene the content built
  GameFrame(tl::Scene& scene, tl::Input& input);         // a scene made by hand
  GameFrame(const GameFrame&) = delete;
  GameFrame& operator=(const GameFrame&) = delete;

  // Each may be null (and is until set): that part of the frame is left out.
  void SetStore(tl::Prefs* store) { store_ = store; }
  void SetBot(game::Autoplayer* bot) { bot_ = bot; }
  void SetChecker(game::InvariantChecker* checker) { checker_ = checker; }
  // On by default; off, an advertisement plays while the game runs on (tests that time a
  // walk past a distance mark).
  void SetAdsStopTheGame(bool on) { adsStopTheGame_ = on; }

  // The scene's creation and enabling steps (the first-run wipe with its marker), saved as
  // one frame.
  void Begin();
  void Step(float dt);

 private:
  // While an advertisement plays the game stands still, as a phone suspends it; an
  // interstitial gives the time scale back when it ends (a video's handlers do that).
  void FollowAdvertisement();

  tl::Scene& scene_;
  tl::Input& input_;
  tl::SimulatedAdService* ads_ = nullptr;
  game::GameManager* gameManager_ = nullptr;
  tl::Prefs* store_ = nullptr;
  game::Autoplayer* bot_ = nullptr;
  game::InvariantChecker* checker_ = nullptr;
  bool adsStopTheGame_ = true;
  bool adShowing_ = false;
  bool adWasVideo_ = false;
  float scaleBeforeAd_ = 1;
};

}  // namespace content
