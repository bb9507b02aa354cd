#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

namespace tl {

// Maps the objects of a copied hierarchy to their copies, so that references a component
// holds into its own template point into the copy. While it notes, every handle copied on
// this thread is remembered; FixNoted then points those that lead into the original at the
// copy, so no component has to do it by hand.
class CloneMap {
 public:
  CloneMap() = default;
  CloneMap(const CloneMap&) = delete;
  CloneMap& operator=(const CloneMap&) = delete;
  ~CloneMap();

  void Add(const SceneObject* from, SceneObject* to) { map_[from] = to; }
  SceneObject* Find(const SceneObject* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }

  // From StartNoting until FixNoted, handles copied on this thread are noted.
  void StartNoting();
  void FixNoted();
  void Note(void* handle, detail::FixCopy fix) { noted_[handle] = fix; }
  void Forget(void* handle) { noted_.erase(handle); }

  // Kept for components that remap by hand (and do more than remap while at it).
  void Fix(ObjectRef& ref) const {
    if (SceneObject* to = Find(ref.Get())) ref = ObjectRef(to);
  }
  template <class T>
  void Fix(Ref<T>& ref) const {
    T* from = ref.Get();
    if (!from) return;
    const SceneObject* fromObj = &static_cast<const Component*>(from)->Object();
    SceneObject* to = Find(fromObj);
    if (!to) return;
    // Same component slot on the copy.
    const auto& src = fromObj->Components();
    for (size_t i = 0; i < src.size(); ++i) {
      if (src[i].get() == from && i < to->Components().size()) {
        ref = Ref<T>(static_cast<T*>(to->Components()[i].get()));
        return;
      }
    }
  }
  template <class T>
  void Fix(std::vector<T>& refs) const {
    for (auto& r : refs) Fix(r);
  }

 private:
  void StopNoting();
  std::unordered_map<const SceneObject*, SceneObject*> map_;
  std::unordered_map<void*, detail::FixCopy> noted_;
  CloneMap* outer_ = nullptr;
  bool noting_ = false;
};

}  // namespace tl
