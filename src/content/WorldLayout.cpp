// The world: tree templates, floor and side walls, mountains, cave and gates, the companion,
// coins, the fly cave and the cut scene's ground.
#include "content/AboveCanopy.h"
#include "content/BuildContext.h"
#include "content/FlightScenery.h"
#include "content/Looks.h"
#include "content/Sprites.h"
#include "content/TreeVariation.h"
#include "content/WoodChip.h"
#include "game/bonuses/BonusScript.h"
#include "game/characters/Coin.h"
#include "game/characters/CutSceneScript.h"
#include "game/characters/Dorthy.h"
#include "game/characters/ManScript.h"
#include "game/characters/Player.h"
#include "game/chopping/AnimNames.h"
#include "game/chopping/BrokenModel.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/SceneTags.h"
#include "game/world/Mountain.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SpriteRenderer.h"

namespace content {

namespace {

constexpr int kTreeLayer = 11;  // the layer the man-help tap ray looks for (mask 2048)
// Chopped-off pieces only tumble: no behaviour listens to what they touch, so they report no
// contacts at all, and their overlaps with triggers and trunks cost nothing.
constexpr int kPieceLayer = 12;
constexpr float kPieceMass = 5.6f;

tl::SceneObject* MeshObject(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                            const tl::MeshRef& mesh, glm::vec3 at = glm::vec3(0)) {
  tl::SceneObject* o = scene.CreateObject(name, parent);
  o->SetLocalPosition(at);
  o->Add<tl::MeshRenderer>(mesh);
  return o;
}

tl::BoxCollider* Box(tl::SceneObject* o, glm::vec3 center, glm::vec3 size, bool trigger) {
  auto* b = o->Add<tl::BoxCollider>();
  b->center = center;
  b->size = size;
  b->isTrigger = trigger;
  return b;
}

// A tree template: the whole tree with its trigger (tagged "Tree", on the tap layer) that
// reaches a little beyond its solid trunk, so contact lasts while the player stands against
// it; the broken model (hidden) holds the stump and the pieces.
tl::SceneObject* TreeTemplate(tl::Scene& scene, const TreeTypeConfig& type, glm::vec4& iconColor) {
  const TreeLook look = MakeTreeLook(type.look);
  iconColor = look.iconColor;
  tl::SceneObject* t = scene.CreateTemplate("Tree" + type.color);
  t->SetTag(game::tags::kTree);
  t->SetLayer(kTreeLayer);
  tl::SceneObject* model = scene.CreateObject("Model", t);
  auto* whole = model->Add<tl::MeshRenderer>(look.intact);
  whole->castsBlobShadow = true;
  whole->blobRadius = 0.45f * look.width;
  const float trunk = look.width < 0.8f ? 0.18f : look.width * 0.3f;
  const float reach = trunk + 0.3f;  // past the trunk by less than the gap to the next tree
  Box(t, {0, look.height / 2, 0}, {reach * 2, look.height, reach * 2}, true);
  Box(t, {0, look.height / 2, 0}, {trunk * 2, look.height, trunk * 2}, false);
  auto* tree = t->Add<game::Tree>();
  t->Add<TreeVariation>();
  tree->Health = type.health;
  tree->iconIndex = type.iconIndex;
  tree->SingleRenderer = whole;

  // The broken-up tree is a template of its own, made into a tree's child at its first hit.
  tl::SceneObject* broken = scene.CreateTemplate("Broken");
  broken->SetActive(false);
  MeshObject(scene, broken, "Stump", look.stump);
  tree->BrokenTemplate = broken;
  auto* pieces = broken->Add<game::BrokenModel>();
  for (size_t i = 0; i < look.pieces.size(); ++i) {
    const TreePiece& p = look.pieces[i];
    tl::SceneObject* piece =
        MeshObject(scene, broken, "Piece" + std::to_string(i), p.mesh, p.position);
    piece->SetLayer(kPieceLayer);
    auto* shape = piece->Add<tl::SphereCollider>();
    shape->radius = p.radius;
    auto* body = piece->Add<tl::RigidBody>();
    body->isKinematic = true;
    // The chop's upward impulse of 25 lifts this mass about a metre (v = 25 / m, h = v² / 2g),
    // so pieces hop and fall back by their tree within the two seconds they last.
    body->mass = kPieceMass;
    piece->Add<WoodChip>()->chip = look.chip;
    pieces->Pieces.emplace_back(piece);
  }
  return t;
}

std::shared_ptr<tl::AnimatorController> CompanionController() {
  auto c = std::make_shared<tl::AnimatorController>();
  c->AddFloat(game::anim::kSpeed);
  c->Bind("legR", "LegR", tl::AnimProperty::EulerX);
  c->Bind("legL", "LegL", tl::AnimProperty::EulerX);
  c->Bind("bob", "Body", tl::AnimProperty::PositionY);
  tl::AnimState& stand = c->AddState("Stand", 1.5f, true);
  stand.Curve("bob").AddKey(0, 0).AddKey(0.75f, 0.03f).AddKey(1.5f, 0);
  tl::AnimState& walk = c->AddState("Walk", 0.5f, true);
  walk.Curve("legR").AddKey(0, 30).AddKey(0.25f, -30).AddKey(0.5f, 30);
  walk.Curve("legL").AddKey(0, -30).AddKey(0.25f, 30).AddKey(0.5f, -30);
  walk.Curve("bob")
      .AddKey(0, 0)
      .AddKey(0.125f, 0.05f)
      .AddKey(0.25f, 0)
      .AddKey(0.375f, 0.05f)
      .AddKey(0.5f, 0);
  stand.AddTransition(tl::AnimTransition::To("Walk").IfGreater(game::anim::kSpeed, 0.5f));
  walk.AddTransition(tl::AnimTransition::To("Stand").IfLess(game::anim::kSpeed, 0.5f));
  return c;
}

void BuildCompanion(BuildContext& ctx) {
  tl::Scene& scene = ctx.scene;
  // Where she waits in the rainbow forest; she stands under it until she is met.
  tl::SceneObject* spot = scene.CreateObject("Dorthy");
  spot->SetPosition({2, 0, -1500});
  tl::SceneObject* her = scene.CreateObject("DorthyCharecter", spot);
  her->SetTag(game::tags::kDorthy);
  her->SetLocalEulerAngles({0, 180, 0});
  auto* man = her->Add<game::ManScript>();
  man->SetEnabled(false);
  // Close enough behind the player that the camera, looking down ahead of him, still shows
  // her above the buttons at the bottom of the screen.
  man->minDistance = 3.0f;  // the distance start-up places her at: she stands there
  auto* anim = her->Add<tl::Animator>();
  anim->controller = CompanionController();
  man->Anim = anim;
  her->Add<game::Dorthy>();
  auto* body = her->Add<tl::RigidBody>();
  body->isKinematic = true;
  auto* solid = her->Add<tl::CapsuleCollider>();
  solid->radius = 0.3f;
  solid->height = 1.4f;
  solid->center = {0, 0.7f, 0};
  auto* meet = her->Add<tl::SphereCollider>();
  meet->isTrigger = true;
  meet->radius = 1.0f;
  meet->center = {0, 0.8f, 0};
  const CharacterParts parts = CompanionParts();
  auto* b = MeshObject(scene, her, "Body", parts.body, {0, 0.85f, 0})->Get<tl::MeshRenderer>();
  b->castsBlobShadow = true;
  MeshObject(scene, her, "Head", parts.head, {0, 1.32f, 0});
  MeshObject(scene, her, "ArmR", parts.arm, {0.3f, 1.1f, 0});
  MeshObject(scene, her, "ArmL", parts.arm, {-0.3f, 1.1f, 0});
  MeshObject(scene, her, "LegR", parts.leg, {0.12f, 0.42f, 0});
  MeshObject(scene, her, "LegL", parts.leg, {-0.12f, 0.42f, 0});
  MeshObject(scene, her, "Halo", CompanionHaloMesh());
  her->SetLocalScale(glm::vec3(1.3f));  // a head taller than the trees' lowest branches
  ctx.gm->Dorthy = spot;
  ctx.gm->_DorthyCharecter = her;
  ctx.Refer(spot);
  ctx.Refer(her);
}

}  // namespace

void BuildWorld(BuildContext& ctx) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;

  if (tl::PhysicsWorld* physics = scene.System<tl::PhysicsWorld>())
    for (int layer = 0; layer < 32; ++layer)
      physics->SetLayerContactsReported(kPieceLayer, layer, false);

  tl::SceneObject* treePrefab = scene.CreateTemplate("TreePrefab");  // only its rotation is used
  gm->TreePrefab = treePrefab;
  for (const TreeTypeConfig& type : ctx.config.treeTypes) {
    game::TreeType t;
    t._Color = type.color;
    t._rowCount = type.rowCount;
    t._Cost = type.cost;
    glm::vec4 color;
    t.TreePrefab = TreeTemplate(scene, type, color);
    ctx.treeColors.push_back(color);
    gm->TreeTypes.push_back(t);
  }

  // The floor follows the player's z; two walls on it keep the player on the forest's strip.
  tl::SceneObject* floor = MeshObject(scene, nullptr, "Floor", FloorMesh(), {0, 0, -5});
  for (int side = -1; side <= 1; side += 2) {
    tl::SceneObject* wall = scene.CreateObject(side < 0 ? "WallLeft" : "WallRight", floor);
    wall->SetLocalPosition({static_cast<float>(side) * 7.6f, 1.5f, 0});
    Box(wall, {0, 0, 0}, {1, 3, 240}, false);
  }
  gm->floor = floor;
  ctx.Refer(floor);

  for (int i = 0; i < 5; ++i) {
    tl::SceneObject* m =
        MeshObject(scene, nullptr, "Mountain" + std::to_string(i), MountainMesh(i));
    m->Add<game::Mountain>()->Oder = i;
  }

  // The cave waits off stage until four forest stages have been started.
  tl::SceneObject* cave = MeshObject(scene, nullptr, "CaveEntrance", CaveMesh(), {0, 0, -1000});
  Box(cave, {0, 2.5f, 0}, {4.4f, 5, 3.6f}, false);
  Box(cave, {-6.4f, 2.5f, 0}, {3.2f, 5, 3.6f}, false);
  Box(cave, {6.4f, 2.5f, 0}, {3.2f, 5, 3.6f}, false);
  for (int side = -1; side <= 1; side += 2) {
    tl::SceneObject* door =
        scene.CreateObject(side < 0 ? "RainbowCaveDoor" : "GrassCaveDoor", cave);
    door->SetTag(side < 0 ? game::tags::kRainbowCave : game::tags::kGrassCave);
    door->SetLocalPosition({static_cast<float>(side) * 3.5f, 1.5f, -1.0f});
    Box(door, {0, 0, 0}, {2.4f, 3, 2.5f}, true);
  }
  gm->CaveEntrance = cave;
  tl::SceneObject* rainbowGate =
      MeshObject(scene, nullptr, "RainbowGate2", GateMesh({0.95f, 0.45f, 0.75f, 1}), {0, 0, -1500});
  tl::SceneObject* grassGate =
      MeshObject(scene, nullptr, "GrassGate2", GateMesh({0.95f, 0.8f, 0.3f, 1}), {0, 0, -1500});
  gm->RainbowGate2 = rainbowGate;
  gm->GrassGate2 = grassGate;
  for (tl::SceneObject* o : {cave, rainbowGate, grassGate}) ctx.Refer(o);

  BuildCompanion(ctx);

  tl::SceneObject* coin = scene.CreateTemplate("CoinPrefab");
  tl::SceneObject* coinBody = MeshObject(scene, coin, "Coin", CoinMesh());
  coinBody->Get<tl::MeshRenderer>()->castsBlobShadow = true;
  coinBody->Get<tl::MeshRenderer>()->blobRadius = 0.4f;
  coinBody->SetTag(game::tags::kCoin);
  coinBody->Add<game::Coin>();
  auto* pick = coinBody->Add<tl::SphereCollider>();
  pick->isTrigger = true;
  pick->radius = 0.7f;
  gm->CoinPrefab = coin;
  tl::SceneObject* coins = scene.CreateObject("CoinsContainer");
  gm->CoinsContainer = coins;

  tl::SceneObject* bonusLook = scene.CreateTemplate("BonusSprite");
  bonusLook->SetLocalPosition({0, 1.6f, 0});
  auto* sr = bonusLook->Add<tl::SpriteRenderer>();
  sr->size = {1.4f, 1.4f};
  bonusLook->Add<AboveCanopy>();
  auto* bonusScript = bonusLook->Add<game::BonusScript>();
  bonusScript->_renderer = sr;
  // Sprite index by power index: the speed, saw and power bonuses are mushrooms of their
  // colour; the spin and the flight show their own pictures.
  const glm::vec4 white = palette::kWhite;
  bonusScript->BonusSprites = {
      MakeSprite("icon:mushroom", palette::kGold, white, "bonus-yellow"),
      MakeSprite("icon:mushroom", palette::kGreen, white, "bonus-green"),
      MakeSprite("icon:mushroom", palette::kPurple, white, "bonus-purple"),
      MakeSprite("icon:mushroom", palette::kOrange, white, "bonus-saw"),
      MakeSprite("icon:mushroom", glm::vec4(0.95f, 0.45f, 0.1f, 1), palette::kInk,
                 "bonus-saw-long"),
      MakeSprite("icon:video", palette::kRed, white, "bonus-video-saw"),
      MakeSprite("icon:mushroom", palette::kRed, white, "bonus-power"),
      MakeSprite("icon:spin", glm::vec4(0.95f, 0.4f, 0.75f, 1), white, "bonus-spin"),
      MakeSprite("icon:broom", glm::vec4(0.7f, 0.45f, 0.25f, 1), palette::kGold, "bonus-flight")};
  sr->SetSprite(bonusScript->BonusSprites[0]);
  gm->BonusSprite = bonusLook;

  tl::SceneObject* flyCave = MeshObject(scene, nullptr, "FlyCave", FlyCaveMesh());
  flyCave->SetActive(false);
  gm->FlyCave = flyCave;
  for (tl::SceneObject* o : {coins, flyCave}) ctx.Refer(o);

  // Forest under the flight: hidden on the ground, where the rows themselves are the forest.
  tl::SceneObject* flightScenery = scene.CreateObject("FlightScenery");
  auto* ring = flightScenery->Add<FlightScenery>();
  for (int i = 0; i < 8; ++i) {
    tl::SceneObject* patch = scene.CreateObject("FlightForest" + std::to_string(i));
    patch->Add<tl::MeshRenderer>(FlightForestMesh(i % 4, ring->patchLength));
    patch->SetActive(false);
    ring->patches.emplace_back(patch);
  }

  if (ctx.options.withCutScene) {
    tl::SceneObject* cut =
        MeshObject(scene, nullptr, "CutScene", CutSceneGroundMesh(), {0, 0, -200});
    cut->SetActive(false);
    cut->Add<game::CutSceneScript>();
    gm->CutSceneObject = cut;
    ctx.Refer(cut);
  }
}

}  // namespace content
