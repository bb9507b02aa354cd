#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorRig.h"
#include "platform/core/Component.h"

namespace tl {

class AnimationSystem;

// Plays an AnimatorController on its object: parameters, the current state of each layer,
// events that call methods by name on the object's components, and the pose of the channels
// (also written to bound child objects). Advanced by the scene's AnimationSystem on scaled
// time. Unknown parameter, state and channel names are logged once each and ignored.
class Animator : public Cloneable<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // multiplies every state's speed

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);  // stays set until a transition consumes it
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;

  // Jumps to the state (restarting it if it already plays), at normalizedTime of its clip;
  // the pose blends over the controller's crossfade.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  const std::string& CurrentState(int layer = 0) const;
  // Clip time over clip length; a looping state also counts its completed loops (2.5 = half
  // way through the third pass).
  float NormalizedTime(int layer = 0) const;
  float Channel(const std::string& name) const;  // blended pose value

  // One step of `dt` scaled seconds: time, events, transitions, pose. Called by the system.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;
  void RemapRefs(const CloneMap& map) override { rig_.Remap(map); }
  const char* TypeName() const override { return "Animator"; }

 private:
  struct LayerRun {
    int state = -1;
    float time = 0;
    int loops = 0;
    bool ended = false;       // reached the clip's end in the last advance
    unsigned generation = 0;  // bumped on every state change, so events stop after one
    float fadeLeft = 0, fadeTotal = 0;
    std::vector<float> fadeFrom;  // the layer's pose when the change began; NaN: not moved
    std::vector<float> out;       // the layer's last pose; NaN: not moved
  };
  struct ParamValue {
    float f = 0;
    bool b = false;
  };
  // Registration with the system; a copy starts unregistered.
  struct Registration {
    AnimationSystem* system = nullptr;
    Registration() = default;
    Registration(const Registration&) {}
    Registration& operator=(const Registration&) { return *this; }
  };

  bool Ready() const;  // the controller is set and the tables below are built for it
  void Setup() const;
  int Param(const std::string& name, AnimatorController::ParamType type, const char* use) const;
  void Report(const std::string& key, const std::string& message) const;
  void Enter(int layer, int state, float normalizedTime, float fade);
  void AdvanceLayer(int layer, float dt);
  bool FireEvents(int layer, const AnimState& s, float from, float to, bool inclusiveEnd);
  void CallEvent(const std::string& method);
  bool Holds(const AnimTransition& t, const LayerRun& run, const AnimState& s) const;
  bool TryTransitions(int layer);
  float StateSpeed(const AnimState& s) const;
  void ComputePose();
  const AnimState* StateOf(int layer) const;

  // Built from the controller at first use (mutable: a const getter may be the first use).
  mutable std::shared_ptr<const AnimatorController> built_;  // kept alive for moves_
  mutable std::vector<ParamValue> params_;
  mutable std::vector<LayerRun> layers_;
  mutable std::vector<std::string> channelNames_;
  mutable std::unordered_map<std::string, int> channelIndex_;
  mutable std::vector<float> rest_;
  mutable std::vector<float> channels_;
  // Per layer, per state: the channels its curves move.
  mutable std::vector<std::vector<std::vector<std::pair<int, const AnimCurve*>>>> moves_;
  mutable std::set<std::string> reported_;
  mutable AnimatorRig rig_;  // reset whenever the tables are rebuilt
  Registration registration_;
};

}  // namespace tl
