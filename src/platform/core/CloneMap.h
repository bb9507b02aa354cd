#pragma once
#include <cstdint>
#include <utility>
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
  CloneMap();
  CloneMap(const CloneMap&) = delete;
  CloneMap& operator=(const CloneMap&) = delete;
  ~CloneMap();

  // An object is added once per copy.
  void Add(const SceneObject* from, SceneObject* to) {
    map_.emplace_back(from, to);
    sorted_ = map_.size() <= kScanned;
  }
  SceneObject* Find(const SceneObject* from) const;

  // From StartNoting until FixNoted, handles copied on this thread are noted. A handle noted
  // again is fixed by its latest note only.
  void StartNoting();
  void FixNoted();
  void Note(void* handle, detail::FixCopy fix) {
    // The usual repeat is at once (a handle inside a handle, noted by both in turn).
    if (!noted_.empty() && noted_.back().handle == handle)
      noted_.back().fix = fix;
    else
      noted_.push_back({handle, fix});
  }
  void Forget(void* handle);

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
  // Flat lists, not hash maps: a copy of a template is a handful of objects and handles, and
  // making one must not cost an allocation per entry. Up to kScanned objects are searched in
  // a row; past that the list is sorted once and searched by halves.
  static constexpr size_t kScanned = 16;
  struct Noted {
    void* handle;
    detail::FixCopy fix;
    size_t order = 0;  // its place among the notes, so the latest of a handle is known
  };
  using Pairs = std::vector<std::pair<const SceneObject*, SceneObject*>>;
  void StopNoting();
  // The lists of the last map, kept for the next: a row of copies then pays no allocation
  // for its bookkeeping. A map made while another lives starts with empty ones.
  static thread_local Pairs spareMap_;
  static thread_local std::vector<Noted> spareNoted_;
  mutable Pairs map_;
  mutable bool sorted_ = true;
  std::vector<Noted> noted_;
  CloneMap* outer_ = nullptr;
  bool noting_ = false;
};

}  // namespace tl
