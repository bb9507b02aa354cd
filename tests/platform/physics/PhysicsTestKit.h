#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace tl::testkit {

constexpr float kStep = 0.02f;  // one frame of exactly one fixed step

// Writes every contact it receives as "<own object>:<kind>:<other object>" into a shared log.
class ContactLog : public Cloneable<ContactLog> {
 public:
  explicit ContactLog(std::vector<std::string>* out = nullptr) : out_(out) {}
  void OnTriggerBegin(const Contact& c) override { Write("begin", c); }
  void OnTriggerLast(const Contact& c) override { Write("last", c); }
  void OnCollisionBegin(const Contact& c) override { Write("hit", c); }
  std::vector<Contact> seen;

 private:
  void Write(const char* kind, const Contact& c) {
    seen.push_back(c);
    if (out_) out_->push_back(Object().Name() + ":" + kind + ":" + c.other->Name());
  }
  std::vector<std::string>* out_;
};

// An object of its own holding one box collider, a trigger or a solid.
inline SceneObject* MakeBox(Scene& scene, const std::string& name, glm::vec3 pos, glm::vec3 size,
                            bool trigger) {
  SceneObject* o = scene.CreateObject(name);
  o->SetPosition(pos);
  auto* b = o->Add<BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return o;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  SceneObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger) {
    return MakeBox(scene, name, pos, size, trigger);
  }
  // A kinematic capsule, 2 high, standing on its centre.
  SceneObject* Mover(const std::string& name, glm::vec3 pos) {
    SceneObject* o = scene.CreateObject(name);
    o->SetPosition(pos);
    o->Add<RigidBody>()->isKinematic = true;
    o->Add<CapsuleCollider>();
    return o;
  }
  ContactLog* Listen(SceneObject* o) { return o->Add<ContactLog>(&log); }
  // Steps one fixed step and returns what was reported in it.
  std::vector<std::string> StepLog() {
    log.clear();
    scene.Step(kStep);
    return log;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) scene.Step(kStep);
  }

  Scene scene;
  PhysicsWorld* world = scene.AddSystem<PhysicsWorld>();
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace tl::testkit
