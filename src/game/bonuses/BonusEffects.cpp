// The timed bonuses: what each switches on, and its clock routine that counts it down and
// switches it off again.
#include "game/bonuses/BonusClock.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"

namespace game {

namespace {

CharacterAction* Action() {
  auto* p = PlayerAnimaterScript::Instance;
  return p ? p->_ActionScript.Get() : nullptr;
}

tl::SceneObject* ClockObject(const tl::Ref<tl::UiText>& text) {
  return text ? text->Object().Parent() : nullptr;
}

}  // namespace

void GameManager::ActivateYellowBonus() { StartRoutine(SpeedBonusRutine(0, 1.0f)); }
void GameManager::ActivateGreenBonus() { StartRoutine(SpeedBonusRutine(1, 2.0f)); }
void GameManager::ActivatePurpleBonus() { StartRoutine(SpeedBonusRutine(2, 3.0f)); }

void GameManager::ActivateElectricBonus(int bonusIndex, int lastTime) {
  if (IsElectricSawEnabled) return;  // a running saw is neither extended nor restarted
  StartRoutine(DisableElectric(ClockLabel(bonusIndex), lastTime));
}

void GameManager::ActivatePowerMultiplierBonus(int bonusIndex, int multiplier) {
  AxePowerMultiplier = multiplier;
  StartRoutine(DisablePowerMultiplier(ClockLabel(bonusIndex), 15));
}

void GameManager::ActivateManHelpBonus(int bonusIndex, int lastTime) {
  IsManHelpEnabled = true;
  StartRoutine(DisableManHelp(ClockLabel(bonusIndex), lastTime));
}

void GameManager::ActivateDizzyPlayerBonus(int bonusIndex) {
  IsPlayerDizzy = true;
  if (CharacterAction* a = Action()) a->CutSpeed = -1;
  StartRoutine(DisablePlayerDizzy(ClockLabel(bonusIndex), 60));
}

void GameManager::StartSpin(int bonusIndex, int lastTime) {
  if (CharacterAction* a = Action()) a->IsSpinOn = true;
  StartRoutine(DisableSpin(ClockLabel(bonusIndex), lastTime));
}

tl::Ref<tl::UiText> GameManager::ClockLabel(int bonusIndex) const {
  if (bonusIndex < 0 || bonusIndex >= static_cast<int>(BonusClocks.size())) return {};
  return BonusClocks[static_cast<size_t>(bonusIndex)];
}

tl::Routine GameManager::ClockRoutine(tl::Ref<tl::UiText> Text, float seconds, ClockSpec spec) {
  const tl::UiText* label = Text.Get();
  const unsigned run = label ? ++clockRuns_[label] : 0;
  // Still the latest grant on this clock? A newer one counts its own time and ends the bonus.
  auto latest = [this, label, run] { return !label || clockRuns_[label] == run; };
  if (SceneObject* c = ClockObject(Text)) {
    c->SetActive(true);
    clock::LaunchIcon(*c, spec.holder, spec.firstMove, spec.toolSwitch);
  }
  if (spec.afterLaunch) spec.afterLaunch();
  float remaining = seconds;
  while (remaining > 0 && (!spec.keepGoing || spec.keepGoing())) {
    if (!latest()) co_return;
    if (Text) Text->SetText(clock::Text(remaining));
    remaining -= GetTime().delta;
    co_await tl::WaitFrame{};
  }
  if (!latest()) co_return;
  if (label) clockRuns_.erase(label);
  if (spec.beforeHide) spec.beforeHide();
  if (SceneObject* c = ClockObject(Text)) c->SetActive(false);
  if (spec.afterHide) spec.afterHide();
}

tl::Routine GameManager::SpeedBonusRutine(int bonusIndex, float cutSpeed) {
  co_await tl::WaitFrame{};
  const size_t i = static_cast<size_t>(bonusIndex);
  ClockSpec spec;
  spec.afterLaunch = [cutSpeed] {
    if (CharacterAction* a = Action()) a->CutSpeed = cutSpeed;
  };
  spec.afterHide = [] {
    if (CharacterAction* a = Action()) a->CutSpeed = 0;
  };
  tl::Routine count = ClockRoutine(ClockLabel(bonusIndex), i < BonusTimers.size() ? BonusTimers[i] : 0.0f, spec);
  // The countdown takes over from here in this same frame.
  StartRoutine(std::move(count));
}

tl::Routine GameManager::DisableElectric(tl::Ref<tl::UiText> Text, int lastTime) {
  IsElectricSawEnabled = true;
  if (CharacterAction* a = Action()) a->IsElectricSawOn = true;
  ClockSpec spec;
  spec.toolSwitch = true;
  spec.beforeHide = [this] {
    IsElectricSawEnabled = false;
    if (CharacterAction* a = Action()) {
      a->CanDoAction = true;
      a->IsElectricSawOn = false;
    }
    clock::ShowSawTools(false);
  };
  return ClockRoutine(Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisablePowerMultiplier(tl::Ref<tl::UiText> Text, int lastTime) {
  ClockSpec spec;
  spec.beforeHide = [this] { AxePowerMultiplier = 1; };
  return ClockRoutine(Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisableManHelp(tl::Ref<tl::UiText> Text, int lastTime) {
  ClockSpec spec;
  spec.holder = 1;  // this clock keeps its icon holder second
  spec.firstMove = 0.1f;
  spec.beforeHide = [this] { IsManHelpEnabled = false; };
  return ClockRoutine(Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisableSpin(tl::Ref<tl::UiText> Text, int lastTime) {
  ClockSpec spec;
  spec.beforeHide = [] {
    if (CharacterAction* a = Action()) a->IsSpinOn = false;
  };
  return ClockRoutine(Text, static_cast<float>(lastTime), spec);
}

tl::Routine GameManager::DisablePlayerDizzy(tl::Ref<tl::UiText> Text, int lastTime) {
  ClockSpec spec;
  spec.keepGoing = [this] { return IsPlayerDizzy; };  // the wake-up reward ends it early
  spec.beforeHide = [this] { EndDizzy(); };
  return ClockRoutine(Text, static_cast<float>(lastTime), spec);
}

void GameManager::EndDizzy() {
  if (CharacterAction* a = Action()) {
    a->CutSpeed = 0;
    a->IsSharpning = false;
    a->CanDoAction = true;
  }
  IsPlayerDizzy = false;
}

}  // namespace game
