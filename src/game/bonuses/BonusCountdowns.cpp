/*
 * Runs the shared countdown of the timed bonuses. Run shows the clock, launches its icon, switches
 * the effect on, counts down frame by frame and then undoes it through the callbacks in its Spec.
 * A run number per label decides which of several overlapping runs may end the bonus.
 */
#include "game/bonuses/BonusCountdowns.h"

#include "game/bonuses/BonusClock.h"
#include "game/characters/PlayerAction.h"
#include "game/chopping/CharacterAction.h"
#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {

tl::SceneObject* ClockObject(const tl::Ref<tl::UiText>& text) {
  return text ? text->Object().Parent() : nullptr;
}

}  // namespace

tl::Ref<tl::UiText> BonusCountdowns::Label(const GameManager& gm, int bonusIndex) {
  if (bonusIndex < 0 || bonusIndex >= static_cast<int>(gm.BonusClocks.size())) return {};
  return gm.BonusClocks[static_cast<size_t>(bonusIndex)];
}

// An empty label still counts the time and runs the callbacks, just with no clock to show. Text
// and spec are taken by value so they last across the frame waits.
tl::Routine BonusCountdowns::Run(GameManager& gm, tl::Ref<tl::UiText> Text, float seconds,
                                 Spec spec) {
  const tl::UiText* label = Text.Get();
  const unsigned run = label ? ++runs_[label] : 0;
  // Still the latest grant on this clock? A newer one counts its own time and ends the bonus.
  auto latest = [this, label, run] { return !label || runs_[label] == run; };
  if (tl::SceneObject* c = ClockObject(Text)) {
    c->SetActive(true);
    clock::LaunchIcon(*c, spec.holder, spec.firstMove, spec.toolSwitch);
  }
  if (spec.afterLaunch) spec.afterLaunch();
  float remaining = seconds;
  while (remaining > 0 && (!spec.keepGoing || spec.keepGoing())) {
    // A replaced run leaves without its ending callbacks. With 15 seconds granted at 0 and again
    // at 10, the first run stops and the second ends the bonus at 25.
    if (!latest()) co_return;
    if (Text) Text->SetText(clock::Text(remaining));
    remaining -= gm.GetTime().delta;
    co_await tl::WaitFrame{};
  }
  // Checked again because a new grant may arrive during the last wait, when the loop ends without
  // reaching its own check.
  if (!latest()) co_return;
  if (label) runs_.erase(label);
  if (spec.beforeHide) spec.beforeHide();
  if (tl::SceneObject* c = ClockObject(Text)) c->SetActive(false);
  if (spec.afterHide) spec.afterHide();
}

void BonusCountdowns::EndDizzy(GameManager& gm) {
  if (CharacterAction* a = PlayerAction()) {
    a->CutSpeed = 0;
    a->IsSharpning = false;
    a->CanDoAction = true;
  }
  gm.IsPlayerDizzy = false;
}

}  // namespace game
