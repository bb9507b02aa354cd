/*
 * Runs a controller's layered state machines and applies the blended channels to the object's rig.
 * Ready compares the controller with the one the tables were built from and calls Setup when they
 * differ, so code that uses the tables goes through it first. In a frame, Advance moves a layer's
 * clip, fires its events and tries its transitions, layer by layer, and then ComputePose mixes the
 * layers into channels_. Events run other components' code in the middle of that step and may
 * change the state or the controller, which is why the step checks for both after each call.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

namespace {
constexpr float kMinLength = 1e-3f;  // a clip of no length still takes one step to end
// Bounds the work of one step when a looping clip is tiny and the step is long. Time still left
// after the last allowed wrap is dropped, and the clip stands at 0.
constexpr int kMaxWrapsPerStep = 1000;
// CurrentState returns a reference, so its answer for "no state" needs storage that outlives the
// call.
const std::string kNoState;
}  // namespace

Animator::~Animator() {
  // The system keeps a raw pointer to this animator, which must be gone before the object is.
  if (registration_.system) registration_.system->Unregister(this);
}

void Animator::OnEnable() {
  if (registration_.system) return;
  if (AnimationSystem* s = GetScene().System<AnimationSystem>()) {
    registration_.system = s;
    s->Register(this);
  } else {
    Report("system", "animator on " + Object().Name() + ": the scene has no AnimationSystem");
  }
}

void Animator::OnDisable() {
  if (!registration_.system) return;
  registration_.system->Unregister(this);
  registration_.system = nullptr;
}

// Logs once per key for the animator's lifetime, so a problem met every frame gives a single line.
// Setup does not clear the keys: a name missing again from a later controller stays silent.
void Animator::Report(const std::string& key, const std::string& message) const {
  if (reported_.insert(key).second) Log::Error(message);
}

bool Animator::Ready() const {
  if (!controller) return false;
  // Compares pointers, not contents. A new controller takes effect at the first call that gets
  // here, and parameter values set under the previous one are lost.
  if (built_ != controller) Setup();
  return true;
}

void Animator::Setup() const {
  built_ = controller;
  const AnimatorController& c = *controller;
  params_.clear();
  for (const auto& p : c.Parameters()) params_.push_back({p.defaultFloat, p.defaultBool});

  channelNames_.clear();
  channelIndex_.clear();
  // Gives each distinct name one slot, in order of first use: curves for "a" and "b" and a binding
  // to "b" yield indices 0 and 1. All names must be collected before the per-channel arrays below
  // are sized.
  auto channel = [this](const std::string& name) {
    auto it = channelIndex_.find(name);
    if (it != channelIndex_.end()) return it->second;
    const int i = static_cast<int>(channelNames_.size());
    channelIndex_[name] = i;
    channelNames_.push_back(name);
    return i;
  };
  moves_.assign(static_cast<size_t>(c.LayerCount()), {});
  for (int l = 0; l < c.LayerCount(); ++l) {
    for (const AnimState& s : c.GetLayer(l).states) {
      // The curve pointers lead into the controller's own states; they stay valid because built_
      // shares ownership of it.
      std::vector<std::pair<int, const AnimCurve*>> m;
      for (const auto& [name, curve] : s.curves) m.emplace_back(channel(name), &curve);
      moves_[static_cast<size_t>(l)].push_back(std::move(m));
    }
  }
  for (const AnimBinding& b : c.Bindings()) channel(b.channel);
  rest_.clear();
  for (const std::string& n : channelNames_) rest_.push_back(c.ChannelRest(n));
  channels_ = rest_;

  layers_.assign(static_cast<size_t>(c.LayerCount()), LayerRun{});
  for (int l = 0; l < c.LayerCount(); ++l) {
    LayerRun& run = layers_[static_cast<size_t>(l)];
    const auto& layer = c.GetLayer(l);
    run.state = layer.states.empty()
                    ? -1
                    : std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
    // NAN means "this layer does not move the channel", which ComputePose tells apart from a real
    // value of 0.
    run.out.assign(channelNames_.size(), NAN);
    run.fadeFrom = run.out;
  }
  // The channels have just been renumbered, so Advance has to resolve the bindings again.
  rig_.Reset();
}

// ---- parameters ------------------------------------------------------------------------

int Animator::Param(const std::string& name, AnimatorController::ParamType type,
                    const char* use) const {
  // The result indexes params_, which runs parallel to the controller's parameter list. Without a
  // controller, or for an unknown name or a wrong kind, it is -1, which callers must test before
  // indexing.
  if (!Ready()) {
    Report("controller",
           "animator on " + Object().Name() + ": no controller (" + use + " \"" + name + "\")");
    return -1;
  }
  const int i = built_->FindParameter(name);
  if (i < 0) {
    Report("param:" + name, "animator on " + Object().Name() + ": no parameter \"" + name + "\"");
    return -1;
  }
  if (built_->Parameters()[static_cast<size_t>(i)].type != type) {
    Report("type:" + name, "animator on " + Object().Name() + ": parameter \"" + name +
                               "\" is not of the kind " + use + " expects");
    return -1;
  }
  return i;
}

void Animator::SetFloat(const std::string& name, float value) {
  const int i = Param(name, AnimatorController::ParamType::Float, "SetFloat");
  if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) const {
  const int i = Param(name, AnimatorController::ParamType::Float, "GetFloat");
  return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = Param(name, AnimatorController::ParamType::Bool, "SetBool");
  if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = Param(name, AnimatorController::ParamType::Bool, "GetBool");
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(const std::string& name) {
  const int i = Param(name, AnimatorController::ParamType::Trigger, "SetTrigger");
  // Triggers share the bool slot. One stays set across frames until a transition that tests it is
  // taken, ResetTrigger clears it or Setup rebuilds the parameters.
  if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = Param(name, AnimatorController::ParamType::Trigger, "ResetTrigger");
  if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  const int i = Param(name, AnimatorController::ParamType::Trigger, "GetTrigger");
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

// ---- states ----------------------------------------------------------------------------

const AnimState* Animator::StateOf(int layer) const {
  if (!Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  const int s = layers_[static_cast<size_t>(layer)].state;
  if (s < 0) return nullptr;
  return &built_->GetLayer(layer).states[static_cast<size_t>(s)];
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!Ready()) {
    Report("controller",
           "animator on " + Object().Name() + ": no controller (Play \"" + state + "\")");
    return;
  }
  const int s = built_->FindState(layer, state);
  if (s < 0) {
    Report("state:" + std::to_string(layer) + ":" + state,
           "animator on " + Object().Name() + ": no state \"" + state + "\" on layer " +
               std::to_string(layer));
    return;
  }
  // Bypasses all transition conditions, and starts the state over even when it is already playing.
  Enter(layer, s, normalizedTime, built_->crossfade);
}

// Both indices must be valid here; callers look the state up first.
void Animator::Enter(int layer, int state, float normalizedTime, float fade) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimState& s = built_->GetLayer(layer).states[static_cast<size_t>(state)];
  const float length = std::max(s.length, kMinLength);
  float n = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
  // For a clip of 2 seconds, a normalizedTime of 2.25 starts a looping state at 0.25, or 0.5
  // seconds, with its loop count at 0; a state that does not loop starts at its end, 2 seconds.
  n = s.loop ? n - std::floor(n) : std::min(n, 1.0f);
  run.state = state;
  run.time = n * length;
  run.loops = 0;
  run.ended = false;
  // Lets FireEvents notice a change made by an event handler, even one that re-enters the same
  // state.
  ++run.generation;
  // The fade starts from the layer's last output, not from the old clip, which stops here.
  // Interrupting a fade halfway therefore continues from the half-blended pose without a jump.
  run.fadeFrom = run.out;
  run.fadeTotal = run.fadeLeft = std::max(fade, 0.0f);
}

const std::string& Animator::CurrentState(int layer) const {
  const AnimState* s = StateOf(layer);
  return s ? s->name : kNoState;
}

float Animator::NormalizedTime(int layer) const {
  const AnimState* s = StateOf(layer);
  if (!s) return 0;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Whole loops plus the fraction of the current one: 2 loops and 0.5 seconds into a 2-second clip
  // give 2.25.
  return static_cast<float>(run.loops) + run.time / std::max(s->length, kMinLength);
}

float Animator::Channel(const std::string& name) const {
  if (!Ready()) return 0;
  auto it = channelIndex_.find(name);
  if (it == channelIndex_.end()) {
    Report("channel:" + name, "animator on " + Object().Name() + ": no channel \"" + name + "\"");
    return 0;
  }
  return channels_[static_cast<size_t>(it->second)];
}

// ---- the step --------------------------------------------------------------------------

float Animator::StateSpeed(const AnimState& s) const {
  // The factors multiply: state speed 2, animator speed 0.5 and an unmapped parameter of 3 give 3.
  // A parameter that cannot be found is left out of the product.
  float k = s.speed * speed;
  if (!s.speedParameter.empty()) {
    const int i = Param(s.speedParameter, AnimatorController::ParamType::Float, "a state speed");
    if (i >= 0) {
      const float v = params_[static_cast<size_t>(i)].f;
      k *= s.speedFromParam ? s.speedFromParam(v) : v;
    }
  }
  // AdvanceLayer relies on a finite speed that is not negative; at 0 the clip stands still.
  return std::isfinite(k) && k > 0 ? k : 0.0f;
}

void Animator::Advance(float dt) {
  if (!Ready()) return;
  // Events may replace `controller`; what this step reads must outlive them.
  const std::shared_ptr<const AnimatorController> keep = built_;
  if (!rig_.Resolved()) {
    rig_.Resolve(Object(), keep->Bindings(), [this](const std::string& n) {
      auto it = channelIndex_.find(n);
      return it == channelIndex_.end() ? -1 : it->second;
    });
  }
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    AdvanceLayer(l, dt);
    if (built_ != keep) return;  // an event swapped the controller: start over next frame
    // A state entered here is posed at its start this frame and begins to advance in the next.
    TryTransitions(l);
  }
  ComputePose();
  rig_.Apply(channels_);
}

void Animator::AdvanceLayer(int layer, float dt) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Fades run on the frame time alone, unaffected by the state's or the animator's speed.
  run.fadeLeft = std::max(0.0f, run.fadeLeft - dt);
  const AnimState* s = StateOf(layer);
  run.ended = false;
  if (!s) return;
  const float length = std::max(s->length, kMinLength);
  if (!s->loop && run.time >= length) {
    run.ended = true;  // holds its last frame; nothing left to fire
    return;
  }
  float from = run.time;
  float left = dt * StateSpeed(*s);
  // Each pass covers the time up to the clip's end or the end of the step. A looping 1-second clip
  // at 0.8 that moves by 0.5 first fires [0.8, 1], counts a loop, then fires [0, 0.3) and stops at
  // 0.3.
  for (int wraps = 0; wraps <= kMaxWrapsPerStep; ++wraps) {
    const float to = from + left;
    if (to < length) {
      run.time = to;
      FireEvents(layer, *s, from, to, false);
      return;
    }
    // Time and end flag are stored before the events fire, since a handler may call Play and a
    // later write would overwrite the new state. After a false result `run` must not be touched:
    // Setup may have rebuilt layers_.
    run.time = s->loop ? 0 : length;
    run.ended = true;
    if (!FireEvents(layer, *s, from, length, true)) return;
    if (!s->loop) return;
    ++run.loops;
    left = to - length;
    from = 0;
  }
}

// Fires the events in [from, to) (or [from, to]) in time order; false when one of them
// changed the layer's state (or the controller), which ends the old state's step.
bool Animator::FireEvents(int layer, const AnimState& s, float from, float to, bool inclusiveEnd) {
  // The address is a sound identity because Advance holds the old controller alive, so a new one
  // cannot reuse it.
  const AnimatorController* tables = built_.get();
  const unsigned generation = layers_[static_cast<size_t>(layer)].generation;
  for (size_t i = 0; i < s.events.size(); ++i) {
    const AnimState::Event& e = s.events[i];
    // The open end leaves an event exactly at `to` for the next step, which starts there, so it
    // fires once. At the clip's end there may be no next step, hence inclusiveEnd.
    if (e.time < from || e.time > to || (!inclusiveEnd && e.time >= to)) continue;
    CallEvent(e.method);
    // Has to come before the generation test, as the new controller may have fewer layers and the
    // index could be out of range.
    if (built_.get() != tables) return false;  // the layer tables were rebuilt
    if (layers_[static_cast<size_t>(layer)].generation != generation) return false;
  }
  return true;
}

void Animator::CallEvent(const std::string& method) {
  // The first component that accepts the call ends the search; later ones are not asked.
  SceneObject& o = Object();
  // Index loop: a handler may add components.
  for (size_t i = 0; i < o.Components().size(); ++i)
    if (o.Components()[i]->CallMethod(method)) return;
  Report("event:" + method,
         "animation event \"" + method + "\" on " + o.Name() + ": no component has that method");
}

bool Animator::Holds(const AnimTransition& t, const LayerRun& run, const AnimState& s) const {
  if (t.conditions.empty()) return false;
  for (const auto& c : t.conditions) {
    using W = AnimTransition::When;
    using P = AnimatorController::ParamType;
    switch (c.when) {
      case W::ClipEnd:
        // `ended` covers the frame in which a loop wraps; the second test covers a clip that does
        // not loop and is already standing at its end.
        if (!(run.ended || (!s.loop && run.time >= std::max(s.length, kMinLength)))) return false;
        break;
      case W::Trigger: {
        const int i = Param(c.parameter, P::Trigger, "a trigger condition");
        // Only tests the trigger. TryTransitions clears it once every condition holds, so a
        // trigger waiting for another condition is not lost.
        if (i < 0 || !params_[static_cast<size_t>(i)].b) return false;
        break;
      }
      case W::BoolEquals: {
        const int i = Param(c.parameter, P::Bool, "a bool condition");
        if (i < 0 || params_[static_cast<size_t>(i)].b != c.boolValue) return false;
        break;
      }
      case W::FloatGreater:
      case W::FloatLess: {
        const int i = Param(c.parameter, P::Float, "a float condition");
        if (i < 0) return false;
        const float v = params_[static_cast<size_t>(i)].f;
        // Written as negated comparisons so that a NaN parameter fails both kinds.
        if (c.when == W::FloatGreater ? !(v > c.threshold) : !(v < c.threshold)) return false;
        break;
      }
    }
  }
  return true;
}

bool Animator::TryTransitions(int layer) {
  const AnimState* s = StateOf(layer);
  if (!s) return false;
  const auto& layerData = built_->GetLayer(layer);
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  auto take = [&](const AnimTransition& t, bool fromAny) {
    const int target = built_->FindState(layer, t.to);
    if (target < 0) {
      Report("state:" + std::to_string(layer) + ":" + t.to,
             "animator on " + Object().Name() + ": transition to unknown state \"" + t.to + "\"");
      return false;
    }
    if (!Holds(t, run, *s)) return false;
    for (const auto& c : t.conditions)
      if (c.when == AnimTransition::When::Trigger)
        params_[static_cast<size_t>(built_->FindParameter(c.parameter))].b = false;
    // Returning true ends the search with the current state playing on, its triggers already
    // consumed.
    if (fromAny && target == run.state && !t.restart) return true;
    Enter(layer, target, 0, t.crossfade >= 0 ? t.crossfade : built_->crossfade);
    return true;
  };
  // The state's own transitions come before those from any state, and within a list the first that
  // holds wins. At most one is taken per call.
  for (const auto& t : s->transitions)
    if (take(t, false)) return true;
  for (const auto& t : layerData.anyState)
    if (take(t, true)) return true;
  return false;
}

void Animator::ComputePose() {
  const size_t n = channelNames_.size();
  // Layers are applied in index order on top of the rest values, so a later layer overrides an
  // earlier one on the channels it moves.
  channels_ = rest_;
  std::vector<float> to(n);
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    std::fill(to.begin(), to.end(), NAN);
    if (run.state >= 0)
      for (const auto& [c, curve] : moves_[l][static_cast<size_t>(run.state)])
        to[static_cast<size_t>(c)] = curve->Evaluate(run.time);
    // The weight of the new state: with 0.05 of a 0.2-second fade left it is 0.75.
    const float w = run.fadeTotal > 0 ? 1.0f - run.fadeLeft / run.fadeTotal : 1.0f;
    for (size_t c = 0; c < n; ++c) {
      // A side that does not move the channel stands where the layers below put it.
      const float base = channels_[c];
      const float from = run.fadeFrom[c], target = to[c];
      float out = NAN;
      if (w >= 1.0f) {
        // Once the fade is over, a channel the state does not move becomes NAN and falls through
        // to the layers below.
        out = target;
      } else if (!std::isnan(from) || !std::isnan(target)) {
        const float a = std::isnan(from) ? base : from;
        const float b = std::isnan(target) ? base : target;
        // Fading out of a channel from 10 while the layers below hold it at 4 gives 10 + (4 - 10)
        // * 0.75 = 5.5 at weight 0.75.
        out = a + (b - a) * w;
      }
      // Stored even when NAN, because Enter takes this array as the start of the next fade.
      run.out[c] = out;
      if (!std::isnan(out)) channels_[c] = out;
    }
  }
}

}  // namespace tl
