#pragma once
#include "platform/character/MotionFeeder.h"
#include "platform/character/TwinStickMotor.h"
#include "platform/core/Component.h"

namespace game {

class CharacterAction;

// Sits on the player's model beside the animator: receives the swing and footstep events,
// turns the model during the spin and straightens it while running, and holds the tool models
// and movement components that other parts switch. Its object stands for the player.
class PlayerAnimaterScript : public tl::Cloneable<PlayerAnimaterScript> {
 public:
  static PlayerAnimaterScript* Instance;

  tl::Ref<CharacterAction> _ActionScript;
  tl::ObjectRef Axe;
  tl::ObjectRef ChainSaw;
  tl::ObjectRef Scythe;
  tl::ObjectRef GrassMover;
  tl::ObjectRef BroomStick;
  tl::Ref<tl::MotionFeeder> _S1;
  tl::Ref<tl::TwinStickMotor> _S2;

  void OnCreate() override;
  void OnTeardown() override;
  void OnFrame() override;

  void ActionStarted();
  void ActionCompleted();
  void CutDelay();
  void Step();
  // The one tool model of the land in hand: the saw (the mower in the grass land) while the
  // saw runs, else the axe or the scythe.
  void ShowTools(bool sawOn, bool grass);
  bool CallMethod(std::string_view name) override;
  const char* TypeName() const override { return "PlayerAnimaterScript"; }
};

}  // namespace game
