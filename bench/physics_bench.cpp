// Cost of one fixed physics step in the forest: 800 resting tree triggers, the player walking
// through them with its tool, and broken pieces flying off and being cleared after 2 s.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFixedStep = tl::Time::kFixedStep;
constexpr int kColumns = 10;
constexpr int kRows = 80;
constexpr float kSpacing = 1.2f;
constexpr float kWalkSpeed = 10;  // units per second

// The world with a stopwatch on its step: only physics is timed, not the rest of the frame.
class TimedWorld : public tl::PhysicsWorld {
 public:
  void PhysicsStep(tl::Scene& scene, float step) override {
    const auto t0 = Clock::now();
    PhysicsWorld::PhysicsStep(scene, step);
    spent += Clock::now() - t0;
  }
  Clock::duration spent{0};
};

// Walks the player forward through the forest every physics step, wrapping at the far end.
class Walker : public tl::Cloneable<Walker> {
 public:
  TimedWorld* world = nullptr;
  void OnPhysicsStep() override {
    auto* cc = Object().Get<tl::CharacterController>();
    if (Object().Position().z > kRows * kSpacing) Object().SetPosition({0, 0, -2});
    const auto t0 = Clock::now();
    cc->Move({0, -2 * kFixedStep, kWalkSpeed * kFixedStep});
    world->spent += Clock::now() - t0;
  }
};

// Breaks pieces off at the rate that keeps `alive` of them in the air, each living 2 s.
class PieceThrower : public tl::Cloneable<PieceThrower> {
 public:
  const tl::SceneObject* piece = nullptr;
  const tl::SceneObject* player = nullptr;
  int alive = 0;
  void OnFrame() override {
    due_ += alive * GetTime().delta / 2.0f;
    tl::Random& rng = tl::Random::Global();
    for (; due_ >= 1; due_ -= 1) {
      const glm::vec3 at = player->Position() + glm::vec3(rng.Range(-2.f, 2.f), 2, 1.5f);
      tl::SceneObject* p = GetScene().Instantiate(*piece, at, glm::quat(1, 0, 0, 0));
      auto* body = p->Get<tl::RigidBody>();
      body->SetKinematic(false);
      body->AddForce({0, 25, 0}, tl::ForceMode::Impulse);
      body->AddTorque(glm::vec3(rng.Range(0, 350), rng.Range(0, 350), rng.Range(0, 350)) * 50.f,
                      tl::ForceMode::Impulse);
      GetScene().Destroy(p, 2);
    }
  }

 private:
  float due_ = 0;
};

void ForestStep(benchmark::State& state) {
  tl::Log::SetEcho(false);
  tl::Random::Global().Seed(7);
  tl::Scene scene;
  auto* world = scene.AddSystem<TimedWorld>();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      tl::SceneObject* tree = scene.CreateObject("tree");
      tree->SetTag("Tree");
      tree->SetPosition({(col - (kColumns - 1) / 2.0f) * kSpacing, 1, row * kSpacing});
      auto* trigger = tree->Add<tl::BoxCollider>();
      trigger->size = {0.8f, 2, 0.8f};
      trigger->isTrigger = true;
    }
  }
  tl::SceneObject* player = scene.CreateObject("player");
  player->Add<tl::CharacterController>();
  player->Add<Walker>()->world = world;
  tl::SceneObject* tool = scene.CreateObject("tool", player);
  tool->SetTag("Axe");
  tool->SetLocalPosition({0, 1, 0.8f});
  auto* blade = tool->Add<tl::BoxCollider>();
  blade->size = {0.3f, 0.3f, 0.8f};
  blade->isTrigger = true;

  tl::SceneObject* piece = scene.CreateTemplate("piece");
  piece->Add<tl::BoxCollider>()->size = glm::vec3(0.3f);
  piece->Add<tl::RigidBody>()->isKinematic = true;
  auto* thrower = scene.CreateObject("thrower")->Add<PieceThrower>();
  thrower->piece = piece;
  thrower->player = player;
  thrower->alive = static_cast<int>(state.range(0));

  for (int i = 0; i < 200; ++i) scene.Step(kFixedStep);  // the pieces reach their steady count
  for (auto _ : state) {
    world->spent = Clock::duration{0};
    scene.Step(kFixedStep);
    state.SetIterationTime(std::chrono::duration<double>(world->spent).count());
  }
  state.counters["bodies"] = static_cast<double>(scene.FindAll<tl::RigidBody>().size());
  state.counters["colliders"] = static_cast<double>(world->ColliderCount());
}

}  // namespace

BENCHMARK(ForestStep)->Arg(0)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
