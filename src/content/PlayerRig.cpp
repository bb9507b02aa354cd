// The player: a moving root with the motor, the action controller and the trigger handler;
// its model with the animator, the tools and the broom; the tool's hit box.
#include <glm/gtc/matrix_transform.hpp>

#include "content/BuildContext.h"
#include "content/Looks.h"
#include "game/characters/Player.h"
#include "game/chopping/AnimNames.h"
#include "game/chopping/Axe.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/SceneTags.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/character/MotionFeeder.h"
#include "platform/character/TwinStickMotor.h"
#include "platform/input/AxisNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

using tl::AnimProperty;
using tl::AnimTransition;

// The chop's playing speed by the "CutSpeed" value the bonuses pass: 0 normal (1×), the three
// speed bonuses 1.5×, 2× and 2.5×, the dizzy spell (−1) a slow 0.5×.
float ChopSpeed(float cutSpeed) {
  // Tested from the highest threshold down, so the first match is the fastest step reached: 2
  // skips the >= 3 test and gives 2.0, while 0.4 passes every test and gives 1.0.
  if (cutSpeed < 0) return 0.5f;
  if (cutSpeed >= 3) return 2.5f;
  if (cutSpeed >= 2) return 2.0f;
  if (cutSpeed >= 1) return 1.5f;
  return 1.0f;
}

// Builds the player's state machine in order: parameters, channel bindings, states with their
// curves, then transitions. No transition here leads into "Action" or "Spin", so those two have to
// be started by name from code; the transitions only bring them back to "Idle".
std::shared_ptr<tl::AnimatorController> PlayerController() {
  auto c = std::make_shared<tl::AnimatorController>();
  c->AddFloat(game::anim::kSpeed);
  c->AddFloat(tl::axes::kVertical);
  c->AddFloat(tl::axes::kHorizontal);
  c->AddFloat(game::anim::kRunType);
  c->AddFloat(game::anim::kCutSpeed);
  c->AddBool(game::anim::kIsSpin);
  c->AddTrigger("Idle");
  // The first name is the channel the curves below write to, the second the object it moves. The
  // object names must match those BuildPlayer gives the parts, or a curve has nothing to drive.
  c->Bind("armR", "ArmR", AnimProperty::EulerX);
  c->Bind("armRz", "ArmR", AnimProperty::EulerZ);
  c->Bind("armL", "ArmL", AnimProperty::EulerX);
  c->Bind("legR", "LegR", AnimProperty::EulerX);
  c->Bind("legL", "LegL", AnimProperty::EulerX);
  c->Bind("bob", "Body", AnimProperty::PositionY);
  c->Bind("lean", "Body", AnimProperty::EulerX);
  c->Bind("headBob", "Head", AnimProperty::PositionY);

  tl::AnimState& idle = c->AddState("Idle", 2.0f, true);
  // The first and last keys of each looping curve are equal, so the pose does not jump when the
  // loop wraps.
  idle.Curve("bob").AddKey(0, 0).AddKey(1, 0.03f).AddKey(2, 0);
  idle.Curve("headBob").AddKey(0, 0).AddKey(1, 0.03f).AddKey(2, 0);
  idle.Curve("armR").AddKey(0, -20).AddKey(1, -25).AddKey(2, -20);
  idle.Curve("armL").AddKey(0, 5).AddKey(1, 8).AddKey(2, 5);

  tl::AnimState& run = c->AddState("Run", 0.5f, true);
  // The steps lie 0.25 s apart, half of the 0.5 s loop, so the spacing stays even across the wrap:
  // 0.12, 0.37, then 0.62.
  run.AddEvent(0.12f, game::anim::kStep).AddEvent(0.37f, game::anim::kStep);
  run.Curve("legR").AddKey(0, 35).AddKey(0.25f, -35).AddKey(0.5f, 35);
  run.Curve("legL").AddKey(0, -35).AddKey(0.25f, 35).AddKey(0.5f, -35);
  run.Curve("armL").AddKey(0, 30).AddKey(0.25f, -30).AddKey(0.5f, 30);
  // The tool arm swings only between -40 and -10, while the free arm covers the full -30 to 30 in
  // time with the right leg.
  run.Curve("armR").AddKey(0, -40).AddKey(0.25f, -10).AddKey(0.5f, -40);
  run.Curve("bob")
      .AddKey(0, 0)
      .AddKey(0.125f, 0.06f)
      .AddKey(0.25f, 0)
      .AddKey(0.375f, 0.06f)
      .AddKey(0.5f, 0);
  run.Curve("lean").AddKey(0, 8).AddKey(0.5f, 8);

  tl::AnimState& sawRun = c->AddState("SawRun", 0.5f, true);
  sawRun.AddEvent(0.12f, game::anim::kStep).AddEvent(0.37f, game::anim::kStep);
  sawRun.Curve("legR").AddKey(0, 30).AddKey(0.25f, -30).AddKey(0.5f, 30);
  sawRun.Curve("legL").AddKey(0, -30).AddKey(0.25f, 30).AddKey(0.5f, -30);
  sawRun.Curve("armR").AddKey(0, -80).AddKey(0.25f, -75).AddKey(0.5f, -80);
  sawRun.Curve("armL").AddKey(0, -70).AddKey(0.5f, -70);
  sawRun.Curve("bob").AddKey(0, 0).AddKey(0.25f, 0.05f).AddKey(0.5f, 0);

  tl::AnimState& fly = c->AddState("Fly", 1.0f, true);
  // Two equal keys hold a limb still for the whole state; only the bob moves while flying.
  fly.Curve("legR").AddKey(0, -80).AddKey(1, -80);
  fly.Curve("legL").AddKey(0, -80).AddKey(1, -80);
  fly.Curve("armR").AddKey(0, -70).AddKey(1, -70);
  fly.Curve("armL").AddKey(0, -70).AddKey(1, -70);
  fly.Curve("bob").AddKey(0, -0.35f).AddKey(0.5f, -0.3f).AddKey(1, -0.35f);

  // The chop: wind up, swing down through the tree, follow through.
  tl::AnimState& chop = c->AddState("Action", 0.5f, false);
  // The state's rate is ChopSpeed of the current "CutSpeed": a value of 2 plays the 0.5 s swing in
  // 0.25 s.
  chop.SpeedFrom(game::anim::kCutSpeed, ChopSpeed);
  // The start event falls between the top of the wind-up (0.15) and the bottom of the swing
  // (0.26). The completed event comes before the clip's end at 0.5, where the state leaves for
  // "Idle".
  chop.AddEvent(0.2f, game::anim::kActionStarted).AddEvent(0.42f, game::anim::kActionCompleted);
  chop.Curve("armR").AddKey(0, -30).AddKey(0.15f, -170).AddKey(0.26f, -20).AddKey(0.5f, -30);
  chop.Curve("armRz").AddKey(0, 0).AddKey(0.15f, -15).AddKey(0.26f, 10).AddKey(0.5f, 0);
  chop.Curve("lean").AddKey(0, 0).AddKey(0.15f, -8).AddKey(0.26f, 14).AddKey(0.5f, 0);
  chop.Curve("armL").AddKey(0, 0).AddKey(0.26f, -30).AddKey(0.5f, 0);

  // The spin is played from its start every frame while it runs, so its event sits at the
  // first instant: any later one would never be reached. The spin's end switches the tool off.
  tl::AnimState& spin = c->AddState("Spin", 0.3f, false);
  spin.AddEvent(0, game::anim::kActionStarted);
  spin.Curve("armR").AddKey(0, -90).AddKey(0.3f, -90);
  spin.Curve("armL").AddKey(0, -90).AddKey(0.3f, -90);
  spin.Curve("armRz").AddKey(0, 80).AddKey(0.3f, 80);

  // Locomotion picks run, saw-run and fly poses by "RunType" and "Speed".
  for (tl::AnimState* state : {&idle, &run, &sawRun, &fly}) {
    tl::AnimState& s = *state;
    const std::string name = s.name;
    // Each state gets transitions to the other three but none to itself. With "Speed" 3, a
    // "RunType" of 0 leads to "Run" and 1 to "SawRun".
    if (name != "Run")
      s.AddTransition(AnimTransition::To("Run")
                          .IfGreater(game::anim::kSpeed, 0.1f)
                          .IfLess(game::anim::kRunType, 0.5f));
    if (name != "SawRun")
      s.AddTransition(AnimTransition::To("SawRun")
                          .IfGreater(game::anim::kSpeed, 0.1f)
                          .IfGreater(game::anim::kRunType, 0.5f)
                          .IfLess(game::anim::kRunType, 1.5f));
    // Speed is not asked for here: a "RunType" of 2 leads to "Fly" even when standing still.
    if (name != "Fly")
      s.AddTransition(AnimTransition::To("Fly").IfGreater(game::anim::kRunType, 1.5f));
    // The "RunType" limit keeps a motionless flyer in "Fly"; without it, low speed alone would
    // pull the player back to "Idle".
    if (name != "Idle")
      s.AddTransition(AnimTransition::To("Idle")
                          .IfLess(game::anim::kSpeed, 0.1f)
                          .IfLess(game::anim::kRunType, 1.5f));
  }
  // The swing does not react to "Speed", so moving does not cut it short. A running player passes
  // through "Idle" first and goes on to a run state from there.
  chop.AddTransition(AnimTransition::To("Idle").AtEnd());
  // Both conditions must hold, so the end of the clip does not end the spin while the bool is
  // still set.
  spin.AddTransition(AnimTransition::To("Idle").AtEnd().IfBool(game::anim::kIsSpin, false));
  // Works from "Action" and "Spin" as well, which makes this trigger the way to break off either
  // before its end.
  c->AddAnyStateTransition(AnimTransition::To("Idle").OnTrigger("Idle"));
  c->SetDefaultState("Idle");
  return c;
}

// The position is local to the parent. An empty mesh gives an object without a renderer, so
// callers that fetch the renderer need a real mesh.
tl::SceneObject* Part(tl::Scene& scene, tl::SceneObject* parent, const char* name, glm::vec3 at,
                      const tl::MeshRef& mesh) {
  tl::SceneObject* o = scene.CreateObject(name, parent);
  o->SetLocalPosition(at);
  if (mesh) o->Add<tl::MeshRenderer>(mesh);
  return o;
}

}  // namespace

// Needs the camera object and the game manager already in the context. The root carries movement
// and collision, its child model carries everything seen, and the behaviours are wired together
// once both exist.
void BuildPlayer(BuildContext& ctx) {
  tl::Scene& scene = ctx.scene;
  tl::SceneObject* root = scene.CreateObject("Player");
  root->SetTag(game::tags::kPlayer);
  root->SetPosition({0, 0, -5});
  auto* cc = root->Add<tl::CharacterController>();
  cc->radius = 0.4f;
  cc->height = 1.8f;
  // Half of the 1.8 height, so the shape spans 0 to 1.8 and the root's origin lies at the feet.
  cc->center = {0, 0.9f, 0};
  auto* motor = root->Add<tl::TwinStickMotor>();
  motor->cameraTransform = ctx.cameraObject;
  auto* feeder = root->Add<tl::MotionFeeder>();
  auto* action = root->Add<game::CharacterAction>();
  action->FlyYPos = ctx.config.flyYPos;
  action->flySpeed = ctx.config.flySpeed;
  root->Add<game::Player>();

  tl::SceneObject* model = scene.CreateObject("PlayerModel", root);
  // The animator sits on the parent of the parts, above all the objects the controller's bindings
  // name.
  auto* animator = model->Add<tl::Animator>();
  animator->controller = PlayerController();
  auto* pas = model->Add<game::PlayerAnimaterScript>();
  feeder->animator = animator;
  feeder->motor = motor;
  action->animator = animator;

  const CharacterParts parts = PlayerParts();
  tl::SceneObject* body = Part(scene, model, "Body", {0, 1.0f, 0}, parts.body);
  body->Get<tl::MeshRenderer>()->castsBlobShadow = true;
  body->Get<tl::MeshRenderer>()->blobRadius = 0.55f;
  Part(scene, model, "Head", {0, 1.62f, 0}, parts.head);
  tl::SceneObject* armR = Part(scene, model, "ArmR", {0.4f, 1.32f, 0.02f}, parts.arm);
  Part(scene, model, "ArmL", {-0.4f, 1.32f, 0.02f}, parts.arm);
  Part(scene, model, "LegR", {0.15f, 0.55f, 0}, parts.leg);
  Part(scene, model, "LegL", {-0.15f, 0.55f, 0}, parts.leg);

  // Tools sit in the right hand, pointing forward from the fist.
  tl::SceneObject* hand = scene.CreateObject("Hand", armR);
  // The hand is a child of the right arm, so whichever tool is active follows the arm's curves.
  hand->SetLocalPosition({0, -0.48f, 0.05f});
  hand->SetLocalEulerAngles({40, 0, 0});
  tl::SceneObject* axe = Part(scene, hand, "Axe", {0, -0.3f, 0}, AxeMesh());
  tl::SceneObject* scythe = Part(scene, hand, "Scythe", {0, -0.4f, 0}, ScytheMesh());
  tl::SceneObject* saw = Part(scene, hand, "ChainSaw", {0, 0, 0}, ChainSawMesh());
  tl::SceneObject* mower = Part(scene, hand, "GrassMover", {0, 0, 0}, GrassMowerMesh());
  // The axe alone starts active; the other tools share the same hand and would overlap it.
  scythe->SetActive(false);
  saw->SetActive(false);
  mower->SetActive(false);
  // Hangs from the model instead of the hand, so arm movement leaves it in place.
  tl::SceneObject* broom = Part(scene, model, "BroomStick", {0, 0.55f, 0.2f}, BroomMesh());
  broom->SetActive(false);

  // The tool's hit box, in front of the model so it turns with it toward the tree.
  tl::SceneObject* hit = scene.CreateObject("AxeCollider", model);
  hit->SetTag(game::tags::kAxe);
  // With the size below, the box reaches from 0.2 to 1.8 in height and from 0.3 to 1.1 ahead of
  // the model.
  hit->SetLocalPosition({0, 1.0f, 0.7f});
  auto* box = hit->Add<tl::BoxCollider>();
  box->isTrigger = true;
  box->size = {0.6f, 1.6f, 0.8f};  // narrower than a row gap: a swing hits the tree in front
  // Starts off, and the action controller receives the box below to work with.
  box->SetEnabled(false);
  auto* axeScript = hit->Add<game::Axe>();
  action->AxeColider = box;

  pas->_ActionScript = action;
  pas->Axe = axe;
  pas->ChainSaw = saw;
  pas->Scythe = scythe;
  pas->GrassMover = mower;
  pas->BroomStick = broom;
  pas->_S1 = feeder;
  pas->_S2 = motor;

  game::GameManager* gm = ctx.gm;
  gm->_Player = root;
  gm->_AxeScript = axeScript;
  gm->AxeTrans = axe;
  gm->ScytheTrans = scythe;
  for (tl::SceneObject* o : {root, model, axe, scythe, saw, mower, broom, hit}) ctx.Refer(o);
  // BuildScene reads this pointer right after the build steps to aim and place the camera.
  ctx.out.player = root;
  ctx.out.playerModel = model;
}

}  // namespace content
