#pragma once
// The fixture of the forest-loop suites that the real game cannot give: a small hand-built
// world (a game manager, a player rig and plain tree templates) for the cases that need exact
// control over what stands where. The real game is support/RealGame.h.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameFrame.h"
#include "game/chopping/Axe.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "support/ActiveStore.h"
#include "support/RealGame.h"

namespace looptest {

using testsupport::kFrame;

// A small world built by hand: the engine services, a game manager (disabled, so its main
// loop starts no stage on its own: tests start what they need), a player root with the action
// controller, its model with the animation script and the tool's hit box.
struct MiniWorld {
  MiniWorld() {
    tl::Log::SetEcho(false);
    tl::Random::Global().Seed(7);
    store->SetInt("PlayingFirstTime", 1);
    input = scene.AddSystem<tl::Input>();
    physics = scene.AddSystem<tl::PhysicsWorld>();
    scene.AddSystem<tl::AnimationSystem>();
    scene.AddSystem<tl::TweenSystem>();
    gmObject = scene.CreateObject("GameManager");
    gm = gmObject->Add<game::GameManager>();
    gm->SetEnabled(false);
    gm->TreePrefab = scene.CreateTemplate("TreePrefab");

    player = scene.CreateObject("Player");
    action = player->Add<game::CharacterAction>();
    model = scene.CreateObject("PlayerModel", player);
    animScript = model->Add<game::PlayerAnimaterScript>();
    animScript->_ActionScript = action;
    tool = scene.CreateObject("AxeCollider", model);
    tool->SetTag("Axe");
    tool->SetLocalPosition({0, 1, 0.75f});
    toolBox = tool->Add<tl::BoxCollider>();
    toolBox->isTrigger = true;
    toolBox->SetEnabled(false);
    axe = tool->Add<game::Axe>();
    action->AxeColider = toolBox;
    gm->_Player = player;
    gm->_AxeScript = axe;
    frame = std::make_unique<content::GameFrame>(scene, *input);
  }

  // A tree type whose template is a tree with `pieces` broken pieces and `health`.
  game::TreeType& AddType(const std::string& color, int rows, float health = 100, int pieces = 4) {
    tl::SceneObject* t = scene.CreateTemplate("Tree" + color);
    t->SetTag("Tree");
    auto* tree = t->Add<game::Tree>();
    tree->Health = health;
    tl::SceneObject* whole = scene.CreateObject("Model", t);
    tree->SingleRenderer = whole->Add<tl::MeshRenderer>();
    tl::SceneObject* broken = scene.CreateObject("Broken", t);
    broken->SetActive(false);
    tree->BrokenObject = broken;
    for (int i = 0; i < pieces; ++i) {
      tl::SceneObject* p = scene.CreateObject("Piece" + std::to_string(i), broken);
      p->SetLocalPosition({0, 0.5f + 0.6f * static_cast<float>(i), 0});
      p->Add<tl::SphereCollider>()->radius = 0.2f;
      p->Add<tl::RigidBody>()->isKinematic = true;
      tree->BrokenParts.emplace_back(p);
    }
    game::TreeType type;
    type._Color = color;
    type._rowCount = rows;
    type.TreePrefab = t;
    gm->TreeTypes.push_back(type);
    return gm->TreeTypes.back();
  }

  // A live tree of the first type at `at`, outside any stage.
  game::Tree* PlantTree(glm::vec3 at, const std::string& key = "K") {
    tl::SceneObject* o =
        scene.Instantiate(*gm->TreeTypes.at(0).TreePrefab.Get(), at, glm::quat(1, 0, 0, 0));
    auto* tree = o->Get<game::Tree>();
    tree->Key = key;
    tree->_TypeName = gm->TreeTypes.at(0)._Color;
    return tree;
  }

  void PlacePlayer(float z) { player->SetPosition({0, 0, z}); }
  void Begin() { scene.Begin(); }
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) frame->Step(dt);
  }
  // A contact as a behaviour receives it, from the other side `other`.
  static tl::Contact From(tl::SceneObject* other) {
    tl::Contact c;
    c.other = other;
    return c;
  }

  testsupport::ActiveStore store;
  tl::Scene scene;
  tl::Input* input = nullptr;
  tl::PhysicsWorld* physics = nullptr;
  tl::SceneObject* gmObject = nullptr;
  game::GameManager* gm = nullptr;
  tl::SceneObject* player = nullptr;
  game::CharacterAction* action = nullptr;
  tl::SceneObject* model = nullptr;
  game::PlayerAnimaterScript* animScript = nullptr;
  tl::SceneObject* tool = nullptr;
  tl::BoxCollider* toolBox = nullptr;
  game::Axe* axe = nullptr;
  std::unique_ptr<content::GameFrame> frame;
};

}  // namespace looptest
