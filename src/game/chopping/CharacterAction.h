#pragma once
#include <string>

#include <glm/glm.hpp>

#include "game/ui/ButtonNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

namespace game {

// Decides, frame by frame, what the character does with its tool: a chop when standing still
// at a tree, the saw's running cut, the spin, or the fly mode that carries it forward.
class CharacterAction : public tl::Cloneable<CharacterAction> {
 public:
  std::string actionButonName = buttons::kJump;
  std::string actionAnimatorTrigger = "Action";
  tl::Ref<tl::Animator> animator;
  bool CanDoAction = false;
  bool CanBeIdle = true;
  tl::Ref<tl::BoxCollider> AxeColider;
  bool IsTreeNear = false;
  bool isGetNewLook = false;
  glm::vec3 targetLook{0, 0, 0};
  float CutSpeed = 0;
  bool IsElectricSawOn = false;
  bool IsSpinOn = false;
  bool IsFlyMoodOn = false;

 private:
  glm::vec3 lastPos{0, 0, 0};

 public:
  float currentSwipeValue = 0;

 private:
  tl::Touch theTouch{};
  [[maybe_unused]] float targetX = 0;

 public:
  float flySpeed = 100;
  float FlyYPos = 6;
  float MaxFlyTime = 10;
  float currentFlyTime = 0;
  bool IsSharpning = false;

  void OnEnable() override;
  void OnFrame() override;
  void OnTriggerLast(const tl::Contact& c) override;
  void PerformAction();
  const char* TypeName() const override { return "CharacterAction"; }

 private:
  void FlyStep();
  void GroundStep();
  bool Moving() const;
  tl::SceneObject* Model() const;

  bool spunLastFrame_ = false;  // the spin ran in the last ground step
};

}  // namespace game
