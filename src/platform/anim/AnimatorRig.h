#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimBinding.h"
#include "platform/core/ObjectRef.h"

namespace tl {

class CloneMap;
class SceneObject;

// The objects an animator's bindings drive, each with the pose it had when first found.
class AnimatorRig {
 public:
  // Finds every bound object under `root` (a missing path is logged and its binding skipped).
  void Resolve(SceneObject& root, const std::vector<AnimBinding>& bindings,
               const std::function<int(const std::string&)>& channelIndex);
  bool Resolved() const { return resolved_; }
  void Reset();  // found again at the next use
  // Writes the driven properties; a property is only written when its value changed.
  void Apply(const std::vector<float>& channels);
  // A copied animator drives the copies of its objects, keeping the original bind pose.
  void Remap(const CloneMap& map);

 private:
  struct Target {
    ObjectRef object;
    glm::vec3 bindPosition{0};
    glm::vec3 bindEuler{0};
    glm::vec3 bindScale{1};
    bool rotates = false, moves = false, scales = false;
    glm::vec3 lastEuler{NAN}, lastPosition{NAN}, lastScale{NAN};
  };
  struct Drive {
    size_t target;
    int channel;
    AnimProperty property;
  };

  std::vector<Target> targets_;
  std::vector<Drive> drives_;
  bool resolved_ = false;
};

}  // namespace tl
