#pragma once
#include <deque>
#include <string>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace game {

// What the autoplayer's hands do, one gesture step a frame: it holds the stick and queues
// presses and touch steps the way a person's fingers arrive, never two taps in one frame.
class BotHands {
 public:
  void Stick(float horizontal, float vertical);
  void Press(const std::string& button);  // queued; one press a frame
  // A tap: down this frame, up the next.
  void Tap(glm::vec2 at);
  // A swipe: down, one move by `by` pixels, up; one step a frame.
  void Swipe(glm::vec2 from, glm::vec2 by);
  bool Busy() const { return !presses_.empty() || !touches_.empty(); }
  bool Touching() const { return !touches_.empty(); }
  // Feeds this frame's share into the input; call before the input's frame begins.
  void Apply(tl::Input& input);
  // Lets go of everything: the stick back to rest and an open touch ended.
  void Release(tl::Input& input);

 private:
  struct TouchStep {
    tl::TouchPhase phase;
    glm::vec2 at;
  };
  float horizontal_ = 0, vertical_ = 0;
  bool stickSent_ = false;
  float sentH_ = 0, sentV_ = 0;
  std::deque<std::string> presses_;
  std::deque<TouchStep> touches_;
  bool touchOpen_ = false;
  glm::vec2 lastTouch_{0};
};

}  // namespace game
