/*
 * Links the animation clips to the chopping state in CharacterAction. Clip events and the delayed
 * call arrive by name in CallMethod: ActionStarted switches the hit box on, ActionCompleted
 * switches it off, and CutDelay then clears IsTreeNear so that the next tree contact can arm
 * another chop. OnFrame turns the model separately from these events.
 */
#include "game/chopping/PlayerAnimaterScript.h"

#include <algorithm>

#include "game/chopping/AnimNames.h"
#include "game/chopping/CharacterAction.h"
#include "game/core/CallNames.h"
#include "game/core/Shown.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Scene.h"
#include "platform/input/AxisNames.h"
#include "platform/physics/Collider.h"

namespace game {

PlayerAnimaterScript* PlayerAnimaterScript::Instance = nullptr;

void PlayerAnimaterScript::OnCreate() { Instance = this; }
void PlayerAnimaterScript::OnTeardown() {
  // A newer instance stays registered when an older one is torn down.
  if (Instance == this) Instance = nullptr;
}

void PlayerAnimaterScript::ActionStarted() {
  // While IsSharpning is set a swing plays without its hit box, so it cuts nothing.
  if (!_ActionScript || _ActionScript->IsSharpning) return;
  if (_ActionScript->AxeColider) _ActionScript->AxeColider->SetEnabled(true);
}

void PlayerAnimaterScript::ActionCompleted() {
  if (_ActionScript && _ActionScript->AxeColider) _ActionScript->AxeColider->SetEnabled(false);
  // IsTreeNear is cleared slightly after the hit box goes off, not in the same call.
  Invoke(calls::kCutDelay, 0.01f);
}

void PlayerAnimaterScript::CutDelay() {
  if (_ActionScript) _ActionScript->IsTreeNear = false;
}

void PlayerAnimaterScript::Step() {
  if (SoundManager* s = SoundManager::Instance) SoundManager::PlayOnce(s->StepSource, s->stepclip);
}

// The four conditions exclude each other, so exactly one model is picked for any pair of flags:
// saw on in the grass gives GrassMover alone.
void PlayerAnimaterScript::ShowTools(bool sawOn, bool grass) {
  SetShown(GrassMover, sawOn && grass);
  SetShown(Axe, !sawOn && !grass);
  SetShown(Scythe, !sawOn && grass);
  SetShown(ChainSaw, sawOn && !grass);
}

bool PlayerAnimaterScript::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name,
                      {{anim::kActionStarted, &PlayerAnimaterScript::ActionStarted},
                       {anim::kActionCompleted, &PlayerAnimaterScript::ActionCompleted},
                       {calls::kCutDelay, &PlayerAnimaterScript::CutDelay},
                       {anim::kStep, &PlayerAnimaterScript::Step}});
}

void PlayerAnimaterScript::OnFrame() {
  if (!_ActionScript) return;
  tl::SceneObject& model = Object();
  if (_ActionScript->IsSpinOn) {
    // 150 degrees per frame, whatever the frame rate: the spin is a frame effect.
    model.SetLocalEulerAngles(model.LocalEulerAngles() - glm::vec3(0, 150, 0));
    // Leaves before the straightening below, which would pull the yaw back toward zero during the
    // spin.
    return;
  }
  tl::Input* input = GetScene().System<tl::Input>();
  const bool moving = input && (input->GetAxis(tl::axes::kHorizontal) != 0 ||
                                input->GetAxis(tl::axes::kVertical) != 0);
  // In a flight CharacterAction sets the model's angles itself, so they are left alone here.
  if (moving && !_ActionScript->IsFlyMoodOn) {
    // Component-wise on the reported 0..360 angles: a yaw of 300 comes down through 150.
    const float t = std::clamp(20.0f * GetTime().delta, 0.0f, 1.0f);
    // At 60 frames per second t is a third, so a yaw of 90 goes to 60, then 40.
    const glm::vec3 e = model.LocalEulerAngles();
    model.SetLocalEulerAngles(e + (glm::vec3(0) - e) * t);
  }
}

}  // namespace game
