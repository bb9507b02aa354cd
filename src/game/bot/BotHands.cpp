/*
 * Turns the bot's wishes into input spread over frames. Stick, Press, Tap and Swipe only record
 * what is wanted; nothing reaches the input until Apply, which sends at most one press and one
 * touch step a call. Release drops whatever is still queued.
 */
#include "game/bot/BotHands.h"

#include "platform/input/AxisNames.h"

namespace game {

void BotHands::Stick(float horizontal, float vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void BotHands::Press(const std::string& button) { presses_.push_back(button); }

void BotHands::Tap(glm::vec2 at) {
  touches_.push_back({tl::TouchPhase::Began, at});
  touches_.push_back({tl::TouchPhase::Ended, at});
}

void BotHands::Swipe(glm::vec2 from, glm::vec2 by) {
  touches_.push_back({tl::TouchPhase::Began, from});
  touches_.push_back({tl::TouchPhase::Moved, from + by});
  touches_.push_back({tl::TouchPhase::Ended, from + by});
}

void BotHands::Apply(tl::Input& input) {
  // The axes are held by the input until changed: send them only when they change.
  if (!stickSent_ || horizontal_ != sentH_ || vertical_ != sentV_) {
    input.ScriptSetAxis(tl::axes::kHorizontal, horizontal_);
    input.ScriptSetAxis(tl::axes::kVertical, vertical_);
    sentH_ = horizontal_;
    sentV_ = vertical_;
    stickSent_ = true;
  }
  if (!presses_.empty()) {
    input.ScriptPress(presses_.front());
    presses_.pop_front();
  }
  // Independent of the press above, so a button and a touch step can go out in the same frame.
  if (!touches_.empty()) {
    const TouchStep s = touches_.front();
    touches_.pop_front();
    input.ScriptTouch(s.phase, s.at);
    // Remembers whether the finger is still down and where, so that Release can cancel the touch
    // at that spot.
    touchOpen_ = s.phase == tl::TouchPhase::Began || s.phase == tl::TouchPhase::Moved;
    lastTouch_ = s.at;
  }
}

void BotHands::Release(tl::Input& input) {
  input.ScriptSetAxis(tl::axes::kHorizontal, 0);
  input.ScriptSetAxis(tl::axes::kVertical, 0);
  if (touchOpen_) input.ScriptTouch(tl::TouchPhase::Canceled, lastTouch_);
  touchOpen_ = false;
  presses_.clear();
  touches_.clear();
  horizontal_ = vertical_ = 0;
  // Makes the next Apply send both axes even if they equal sentH_ and sentV_, which still hold the
  // values from before the release.
  stickSent_ = false;
}

}  // namespace game
