#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "game/bot/BotHands.h"
#include "platform/core/Random.h"

namespace tl {
class Input;
class Scene;
}  // namespace tl

namespace game {

// A player that plays like a person, through the same named buttons, axes and touches the
// player has. It reads the game's state and never changes it; its choices depend only on its
// seed and that state, so a seed replays the same session bit for bit.
class Autoplayer {
 public:
  explicit Autoplayer(uint64_t seed);

  // Decides this frame's input and queues it; call before the input's frame begins.
  void Feed(tl::Scene& scene, tl::Input& input);
  // Hands control back: the stick rests and an open touch ends.
  void Release(tl::Input& input) { hands_.Release(input); }

  // What it is doing, in a few words ("walking", "chopping", "selling", ...).
  const std::string& Doing() const { return doing_; }
  // Tallies of what it has done, for tests and reports.
  struct Tally {
    int sales = 0, upgrades = 0, pauses = 0, videos = 0, adsClosed = 0, taps = 0, swipes = 0;
    int cavesRainbow = 0, cavesGrass = 0;
  };
  const Tally& Done() const { return tally_; }

 private:
  enum class Mode { Walk, Chop, Sidestep };
  struct View;  // the state read this frame

  bool HandleAdvertisement(const View& v);
  bool HandlePause(const View& v);
  void MaybePause(const View& v);
  void Trade(const View& v);
  void WatchVideos(const View& v);
  void Fly(const View& v);
  void TapTrees(const View& v);
  void Move(const View& v);
  void Say(const char* what) { doing_ = what; }
  int Frames(float lo, float hi);  // a random number of frames between lo and hi seconds

  tl::Random rng_;
  BotHands hands_;
  std::string doing_ = "starting";
  Tally tally_;
  long frame_ = 0;

  Mode mode_ = Mode::Walk;
  long modeUntil_ = 0;
  float laneX_ = 0;
  long laneUntil_ = 0;
  float sideDir_ = 1;
  glm::vec3 lastPos_{0};
  long stillSince_ = 0;

  long adSeenSince_ = -1;
  long adCloseAt_ = 0;
  long pauseEndsAt_ = -1;
  long nextPauseAt_ = 0;
  long nextVideoAt_ = 0;
  long nextTapAt_ = 0;
  long nextTradeAt_ = 0;
  float sellWorth_ = 0;  // stock value worth a trip to the sell button
  bool wentRainbowLast_ = false;
  bool caveChoiceMade_ = false;
  bool goRainbow_ = false;
  bool awakeAsked_ = false;
  bool wasInSpecialLand_ = false;
  bool caveWaiting_ = false;  // a cave has stood ahead since the last land
};

}  // namespace game
