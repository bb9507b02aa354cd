#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimBinding.h"
#include "platform/anim/AnimState.h"
#include "platform/anim/AnimTransition.h"

namespace tl {

// What an animator plays: its parameters, its layers of states and the bindings of pose
// channels to child objects. Built once, then shared read-only by every animator that uses
// it (changes after an animator has started using it are not picked up).
class AnimatorController {
 public:
  enum class ParamType { Float, Bool, Trigger };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
  };
  struct Layer {
    std::string name;
    std::deque<AnimState> states;          // a deque, so references from AddState stay valid
    std::vector<AnimTransition> anyState;  // checked after the current state's own
    int defaultState = 0;                  // the first state added, unless set
    std::unordered_map<std::string, int> index;
  };

  AnimatorController();

  float crossfade = 0.1f;  // pose blending of Play and of transitions that set none

  void AddFloat(const std::string& name, float value = 0);
  void AddBool(const std::string& name, bool value = false);
  void AddTrigger(const std::string& name);

  int AddLayer(const std::string& name);  // layer 0 ("Base") exists from the start
  AnimState& AddState(const std::string& name, float length, bool loop = false, int layer = 0);
  void AddAnyStateTransition(AnimTransition transition, int layer = 0);
  void SetDefaultState(const std::string& name, int layer = 0);

  // A channel drives `property` of the object at `path` under the animator's object.
  void Bind(const std::string& channel, const std::string& path, AnimProperty property);
  // The value of a channel while no state moves it (0 unless set; 1 for scale bindings).
  void SetChannelRest(const std::string& channel, float value);

  int FindParameter(const std::string& name) const;  // -1 when unknown
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const Layer& GetLayer(int layer) const { return layers_[static_cast<size_t>(layer)]; }
  int FindState(int layer, const std::string& name) const;  // -1 when unknown
  const std::vector<AnimBinding>& Bindings() const { return bindings_; }
  float ChannelRest(const std::string& channel) const;

 private:
  int AddParameter(Parameter p);

  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<Layer> layers_;
  std::vector<AnimBinding> bindings_;
  std::unordered_map<std::string, float> rest_;
};

}  // namespace tl
