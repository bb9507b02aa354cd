/*
 * Turns pose channel values into transforms on scene objects. Resolve looks up each binding's
 * path, records the object's pose at that moment and links a channel index to it; Apply then
 * combines the channels per object and adds or multiplies the result onto the recorded pose. Since
 * the result starts from the recorded pose and not from the current one, repeated calls do not
 * accumulate. Remap moves the links to a copied hierarchy, or drops them so that Resolve has to
 * run again.
 */
#include "platform/anim/AnimatorRig.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace tl {

namespace {

// Walks one name at a time: "Body/Arm" looks up "Body" from 0 to 4, then "Arm" from 5 to 8. Empty
// parts are skipped, so an empty path gives the root itself and "Body//Arm" equals "Body/Arm".
SceneObject* FindPath(SceneObject& root, const std::string& path) {
  SceneObject* o = &root;
  size_t begin = 0;
  while (o && begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) o = o->FindChild(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return o;
}

}  // namespace

void AnimatorRig::Reset() {
  targets_.clear();
  drives_.clear();
  resolved_ = false;
}

void AnimatorRig::Resolve(SceneObject& root, const std::vector<AnimBinding>& bindings,
                          const std::function<int(const std::string&)>& channelIndex) {
  Reset();
  // Set even if some paths turn out to be missing, so a caller that checks Resolved() does not
  // repeat the search and its log lines.
  resolved_ = true;
  for (const AnimBinding& b : bindings) {
    SceneObject* o = FindPath(root, b.path);
    if (!o) {
      Log::Error("animator on " + root.Name() + ": no object \"" + b.path + "\" to bind \"" +
                 b.channel + "\" to");
      continue;
    }
    // Bindings on the same object share one target, so their channels are combined before a single
    // write instead of overwriting each other.
    size_t t = 0;
    while (t < targets_.size() && targets_[t].object.Get() != o) ++t;
    if (t == targets_.size()) {
      Target target;
      target.object = ObjectRef(o);
      target.bindPosition = o->LocalPosition();
      target.bindEuler = o->LocalEulerAngles();
      target.bindScale = o->LocalScale();
      targets_.push_back(target);
    }
    Target& target = targets_[t];
    switch (b.property) {
      case AnimProperty::EulerX:
      case AnimProperty::EulerY:
      case AnimProperty::EulerZ: target.rotates = true; break;
      case AnimProperty::PositionX:
      case AnimProperty::PositionY:
      case AnimProperty::PositionZ: target.moves = true; break;
      case AnimProperty::Scale: target.scales = true; break;
    }
    drives_.push_back({t, channelIndex(b.channel), b.property});
  }
}

void AnimatorRig::Apply(const std::vector<float>& channels) {
  struct Sum {
    glm::vec3 euler{0}, position{0};
    float scale = 1;
  };
  // Each sum starts neutral, 0 for adding and 1 for multiplying. With a bind scale of 2, scale
  // channels of 0.5 and 1.5 give 2 * 0.75 = 1.5.
  std::vector<Sum> sums(targets_.size());
  for (const Drive& d : drives_) {
    if (d.channel < 0 || static_cast<size_t>(d.channel) >= channels.size()) continue;
    const float v = channels[static_cast<size_t>(d.channel)];
    Sum& s = sums[d.target];
    switch (d.property) {
      case AnimProperty::EulerX: s.euler.x += v; break;
      case AnimProperty::EulerY: s.euler.y += v; break;
      case AnimProperty::EulerZ: s.euler.z += v; break;
      case AnimProperty::PositionX: s.position.x += v; break;
      case AnimProperty::PositionY: s.position.y += v; break;
      case AnimProperty::PositionZ: s.position.z += v; break;
      case AnimProperty::Scale: s.scale *= v; break;
    }
  }
  for (size_t i = 0; i < targets_.size(); ++i) {
    Target& t = targets_[i];
    SceneObject* o = t.object.Get();
    if (!o) continue;
    if (t.rotates) {
      const glm::vec3 e = t.bindEuler + sums[i].euler;
      // Compares with the value last written here, not with the object's present one, so a change
      // made elsewhere stays until the animated value changes. The initial NAN equals nothing,
      // which forces the first write.
      if (e != t.lastEuler) o->SetLocalEulerAngles(e);
      t.lastEuler = e;
    }
    if (t.moves) {
      const glm::vec3 p = t.bindPosition + sums[i].position;
      if (p != t.lastPosition) o->SetLocalPosition(p);
      t.lastPosition = p;
    }
    if (t.scales) {
      const glm::vec3 s = t.bindScale * sums[i].scale;
      if (s != t.lastScale) o->SetLocalScale(s);
      t.lastScale = s;
    }
  }
}

void AnimatorRig::Remap(const CloneMap& map) {
  for (Target& t : targets_) {
    SceneObject* to = map.Find(t.object.Get());
    if (!to) {
      // Reset empties the vector this loop walks, so the return must follow at once; targets
      // already remapped are dropped too.
      Reset();  // not inside the copy: look the paths up again under the copy
      return;
    }
    t.object = ObjectRef(to);
    // NAN makes the next Apply write to the copy even if the pose is unchanged.
    t.lastEuler = t.lastPosition = t.lastScale = glm::vec3(NAN);
  }
}

}  // namespace tl
