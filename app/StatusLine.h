#pragma once
#include <string>

#include "platform/core/Component.h"

class GameSession;

// The demo's caption: one small line at the foot of the screen saying what the built-in player
// is doing ("walking to Cherry", "selling", "flying"); gone once the player takes over. It only
// draws, so the game plays the same with it as without.
class StatusLine : public tl::Cloneable<StatusLine> {
 public:
  explicit StatusLine(GameSession* session = nullptr) : session_(session) {}
  void OnGui() override;
  // The caption for the bot's current doing; empty without a bot.
  static std::string Caption(GameSession& session);

 private:
  GameSession* session_;
};

// Puts the caption on the game's screen.
void AddStatusLine(GameSession& session);
