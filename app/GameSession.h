#pragma once
#include <memory>
#include <string>

#include "Options.h"
#include "content/GameFrame.h"
#include "content/SceneBuilder.h"
#include "game/bot/Autoplayer.h"
#include "game/bot/InvariantChecker.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

// One run of the game: the store, the scene with its content, and stepping a frame. Shared
// by the headless runner and the desktop game.
class GameSession {
 public:
  GameSession() = default;
  ~GameSession();  // the scene goes first, then the store stops being the active one
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  // Opens the store and builds the scene. Returns false with a message on bad content or a
  // bad import file.
  bool Start(const Options& options, tl::AudioBackend audio, std::string& error);
  void Step(float dt);  // one frame of the game (content::GameFrame)
  void Finish();        // flushes the store
  tl::Scene& GetScene() { return *scene_; }
  content::BuiltScene& Built() { return built_; }
  tl::Prefs& Store() { return *prefs_; }
  // The built-in player, while it has control (null otherwise).
  game::Autoplayer* Bot() { return bot_.get(); }
  void TakeOverFromBot();  // a real key or touch: the player plays from here
  // Focus lost or window minimised: paused as the pause button does, sound silenced, progress
  // on disk. Resume gives the sound back; the player closes the pause screen.
  void Suspend();
  void Resume();
  // The store as it was before the scene first read it (after an import).
  const nlohmann::json& StoreAtStart() const { return storeAtStart_; }
  // True once a checked invariant broke (the line is in the log); the run should end.
  bool InvariantBroken() const { return checker_ && checker_->Broken(); }

 private:
  std::unique_ptr<tl::Prefs> prefs_;
  nlohmann::json storeAtStart_;
  std::unique_ptr<game::Autoplayer> bot_;
  std::unique_ptr<game::InvariantChecker> checker_;
  std::unique_ptr<tl::Scene> scene_;
  content::BuiltScene built_;
  std::unique_ptr<content::GameFrame> frame_;
};
