#pragma once

namespace tl {

class Scene;
class SceneObject;

// An engine service that the frame loop drives (physics, tweens, animation, drawing).
// The game never derives from this; engine modules do.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After every behaviour's physics step, once per fixed step: step the world and deliver
  // contacts.
  virtual void PhysicsStep(Scene&, float /*step*/) {}
  // Frame step 5: tweens and animation advance.
  virtual void AnimatePhase(Scene&) {}
  // Called just before an object (and each of its descendants) is freed.
  virtual void ObjectDestroyed(SceneObject&) {}
};

}  // namespace tl
