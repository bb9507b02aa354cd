// The timed bonuses: what each switches on, and its clock routine that counts it down and
// switches it off again.
#include "game/bonuses/BonusClock.h"
#include "game/characters/PlayerAction.h"
#include "game/chopping/CharacterAction.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"

namespace game {

// The three speed bonuses use clocks 0, 1 and 2 with cut speeds 1, 2 and 3; their durations come
// from BonusTimers.
void GameManager::ActivateYellowBonus() { StartRoutine(SpeedBonusRutine(0, 1.0f)); }
void GameManager::ActivateGreenBonus() { StartRoutine(SpeedBonusRutine(1, 2.0f)); }
void GameManager::ActivatePurpleBonus() { StartRoutine(SpeedBonusRutine(2, 3.0f)); }

void GameManager::ActivateElectricBonus(int bonusIndex, int lastTime) {
  if (IsElectricSawEnabled) return;  // a running saw is neither extended nor restarted
  // DisableElectric is an ordinary function that returns a routine, so its body sets
  // IsElectricSawEnabled during this call. A second grant in the same frame is therefore already
  // refused.
  StartRoutine(DisableElectric(BonusCountdowns::Label(*this, bonusIndex), lastTime));
}

// Unlike the saw, a repeated grant is accepted: it sets the multiplier anew and its 15 seconds
// replace what was left on the clock.
void GameManager::ActivatePowerMultiplierBonus(int bonusIndex, int multiplier) {
  AxePowerMultiplier = multiplier;
  StartRoutine(DisablePowerMultiplier(BonusCountdowns::Label(*this, bonusIndex), 15));
}

void GameManager::ActivateManHelpBonus(int bonusIndex, int lastTime) {
  IsManHelpEnabled = true;
  StartRoutine(DisableManHelp(BonusCountdowns::Label(*this, bonusIndex), lastTime));
}

void GameManager::ActivateDizzyPlayerBonus(int bonusIndex) {
  IsPlayerDizzy = true;
  // The dizzy state marks cutting with -1; EndDizzy puts it back to 0 when the 60 seconds pass or
  // the player is woken.
  if (CharacterAction* a = PlayerAction()) a->CutSpeed = -1;
  StartRoutine(DisablePlayerDizzy(BonusCountdowns::Label(*this, bonusIndex), 60));
}

void GameManager::StartSpin(int bonusIndex, int lastTime) {
  if (CharacterAction* a = PlayerAction()) a->IsSpinOn = true;
  StartRoutine(DisableSpin(BonusCountdowns::Label(*this, bonusIndex), lastTime));
}

// A true coroutine, unlike the Disable functions below: it waits one frame, then hands the work to
// a second routine.
tl::Routine GameManager::SpeedBonusRutine(int bonusIndex, float cutSpeed) {
  co_await tl::WaitFrame{};
  const size_t i = static_cast<size_t>(bonusIndex);
  BonusCountdowns::Spec spec;
  // The speed changes once the clock is up, and returns to 0 only after the clock is hidden. A run
  // replaced by a newer grant skips that reset, so the newer bonus keeps its speed.
  spec.afterLaunch = [cutSpeed] {
    if (CharacterAction* a = PlayerAction()) a->CutSpeed = cutSpeed;
  };
  spec.afterHide = [] {
    if (CharacterAction* a = PlayerAction()) a->CutSpeed = 0;
  };
  // An index beyond the timers gives 0 seconds: Run then switches the speed on and off again
  // without counting a frame.
  const float seconds = i < BonusTimers.size() ? BonusTimers[i] : 0.0f;
  tl::Routine count =
      countdowns_.Run(*this, BonusCountdowns::Label(*this, bonusIndex), seconds, spec);
  // The countdown takes over from here in this same frame.
  StartRoutine(std::move(count));
}

tl::Routine GameManager::DisableElectric(tl::Ref<tl::UiText> Text, int lastTime) {
  // Set before the countdown starts, as this flag is what ActivateElectricBonus tests to refuse
  // another saw.
  IsElectricSawEnabled = true;
  if (CharacterAction* a = PlayerAction()) a->IsElectricSawOn = true;
  BonusCountdowns::Spec spec;
  spec.toolSwitch = true;
  // Clearing the flag lets the next saw be granted. The player's action is freed too, and the tool
  // model goes back to the normal one.
  spec.beforeHide = [this] {
    IsElectricSawEnabled = false;
    if (CharacterAction* a = PlayerAction()) {
      a->CanDoAction = true;
      a->IsElectricSawOn = false;
    }
    clock::ShowSawTools(false);
  };
  return countdowns_.Run(*this, Text, static_cast<float>(lastTime), spec);
}

// The multiplier was already set by the caller; this only arranges its return to 1 when the time
// is up.
tl::Routine GameManager::DisablePowerMultiplier(tl::Ref<tl::UiText> Text, int lastTime) {
  BonusCountdowns::Spec spec;
  spec.beforeHide = [this] { AxePowerMultiplier = 1; };
  return countdowns_.Run(*this, Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisableManHelp(tl::Ref<tl::UiText> Text, int lastTime) {
  BonusCountdowns::Spec spec;
  spec.holder = 1;  // this clock keeps its icon holder second
  spec.firstMove = 0.1f;
  spec.beforeHide = [this] { IsManHelpEnabled = false; };
  return countdowns_.Run(*this, Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisableSpin(tl::Ref<tl::UiText> Text, int lastTime) {
  BonusCountdowns::Spec spec;
  // The action is looked up when the bonus ends, not captured now, because the player may have
  // changed or gone by then.
  spec.beforeHide = [] {
    if (CharacterAction* a = PlayerAction()) a->IsSpinOn = false;
  };
  return countdowns_.Run(*this, Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisablePlayerDizzy(tl::Ref<tl::UiText> Text, int lastTime) {
  BonusCountdowns::Spec spec;
  // Tested before each frame's count, so clearing IsPlayerDizzy ends the run on its next turn and
  // still passes through beforeHide, just as running out of time does.
  spec.keepGoing = [this] { return IsPlayerDizzy; };  // the wake-up reward ends it early
  spec.beforeHide = [this] { BonusCountdowns::EndDizzy(*this); };
  return countdowns_.Run(*this, Text, static_cast<float>(lastTime), spec);
}

}  // namespace game
