/*
 * Fills and searches the description that an Animator plays. Adding a parameter or state appends
 * it to a sequence and stores its position under its name in a hash map, so later code can work
 * with ints, and the Find methods turn a name into that int or -1. States must be added before
 * SetDefaultState can name them. A setup call with a bad layer or name is logged and then ignored
 * or redirected, so building carries on.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace tl {

// Layer 0 has to exist before a state is added: the default layer arguments and the fallback in
// AddState both rely on it.
AnimatorController::AnimatorController() { AddLayer("Base"); }

// A redeclared parameter keeps its old slot, so an index handed out earlier still means the same
// name, while its type and default are replaced.
int AnimatorController::AddParameter(Parameter p) {
  auto it = parameterIndex_.find(p.name);
  if (it != parameterIndex_.end()) {
    parameters_[static_cast<size_t>(it->second)] = std::move(p);  // redeclared: last one wins
    return it->second;
  }
  const int i = static_cast<int>(parameters_.size());
  parameterIndex_[p.name] = i;
  parameters_.push_back(std::move(p));
  return i;
}

void AnimatorController::AddFloat(const std::string& name, float value) {
  AddParameter({name, ParamType::Float, value, false});
}
void AnimatorController::AddBool(const std::string& name, bool value) {
  AddParameter({name, ParamType::Bool, 0, value});
}
void AnimatorController::AddTrigger(const std::string& name) {
  AddParameter({name, ParamType::Trigger, 0, false});
}

int AnimatorController::AddLayer(const std::string& name) {
  layers_.push_back(Layer{});
  layers_.back().name = name;
  return static_cast<int>(layers_.size()) - 1;
}

AnimState& AnimatorController::AddState(const std::string& name, float length, bool loop,
                                        int layer) {
  if (layer < 0 || layer >= LayerCount()) {
    Log::Error("animator controller: no layer " + std::to_string(layer) + " for state \"" + name +
               "\"; added to layer 0");
    layer = 0;
  }
  Layer& l = layers_[static_cast<size_t>(layer)];
  // A repeated name returns the existing state and discards the new length and loop, so the caller
  // still gets a valid reference.
  auto it = l.index.find(name);
  if (it != l.index.end()) {
    Log::Error("animator controller: state \"" + name + "\" added twice; keeping the first");
    return l.states[static_cast<size_t>(it->second)];
  }
  // The size before the append is the new index: with two states present, the third gets 2.
  l.index[name] = static_cast<int>(l.states.size());
  l.states.emplace_back();
  AnimState& s = l.states.back();
  s.name = name;
  s.length = length;
  s.loop = loop;
  return s;
}

void AnimatorController::AddAnyStateTransition(AnimTransition transition, int layer) {
  if (layer < 0 || layer >= LayerCount()) {
    Log::Error("animator controller: no layer " + std::to_string(layer) + " for a transition");
    return;
  }
  layers_[static_cast<size_t>(layer)].anyState.push_back(std::move(transition));
}

void AnimatorController::SetDefaultState(const std::string& name, int layer) {
  // FindState also returns -1 for a layer out of range, so this one check covers the layer index
  // used below.
  const int s = FindState(layer, name);
  if (s < 0) {
    Log::Error("animator controller: no state \"" + name + "\" to start in");
    return;
  }
  layers_[static_cast<size_t>(layer)].defaultState = s;
}

void AnimatorController::Bind(const std::string& channel, const std::string& path,
                              AnimProperty property) {
  bindings_.push_back({channel, path, property});
  // Scale channels are multiplied in AnimatorRig::Apply, so a rest of 0 would collapse the object.
  // A rest set earlier is kept, and a later SetChannelRest still replaces this 1.
  if (property == AnimProperty::Scale && rest_.find(channel) == rest_.end()) rest_[channel] = 1;
}

void AnimatorController::SetChannelRest(const std::string& channel, float value) {
  rest_[channel] = value;
}

int AnimatorController::FindParameter(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int layer, const std::string& name) const {
  if (layer < 0 || layer >= LayerCount()) return -1;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  auto it = l.index.find(name);
  return it == l.index.end() ? -1 : it->second;
}

float AnimatorController::ChannelRest(const std::string& channel) const {
  auto it = rest_.find(channel);
  return it == rest_.end() ? 0.0f : it->second;
}

}  // namespace tl
