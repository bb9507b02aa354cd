#include "platform/core/CloneMap.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"

namespace tl {

namespace detail {
constinit thread_local CloneMap* tCopying = nullptr;
void NoteCopy(void* handle, FixCopy fix) { tCopying->Note(handle, fix); }
void ForgetCopy(void* handle) { tCopying->Forget(handle); }
}  // namespace detail

thread_local CloneMap::Pairs CloneMap::spareMap_;
thread_local std::vector<CloneMap::Noted> CloneMap::spareNoted_;

CloneMap::CloneMap() {
  map_.swap(spareMap_);
  noted_.swap(spareNoted_);
}

CloneMap::~CloneMap() {
  StopNoting();
  map_.clear();
  noted_.clear();
  if (map_.capacity() > spareMap_.capacity()) map_.swap(spareMap_);
  if (noted_.capacity() > spareNoted_.capacity()) noted_.swap(spareNoted_);
}

void CloneMap::StartNoting() {
  if (noting_) return;
  noting_ = true;
  outer_ = detail::tCopying;
  detail::tCopying = this;
}

void CloneMap::StopNoting() {
  if (!noting_) return;
  noting_ = false;
  detail::tCopying = outer_;
  outer_ = nullptr;
}

SceneObject* CloneMap::Find(const SceneObject* from) const {
  if (map_.size() <= kScanned) {
    for (const auto& e : map_)
      if (e.first == from) return e.second;
    return nullptr;
  }
  if (!sorted_) {
    std::sort(map_.begin(), map_.end(), [](const auto& a, const auto& b) {
      return std::less<const SceneObject*>()(a.first, b.first);
    });
    sorted_ = true;
  }
  auto at =
      std::lower_bound(map_.begin(), map_.end(), from, [](const auto& e, const SceneObject* key) {
        return std::less<const SceneObject*>()(e.first, key);
      });
  return at != map_.end() && at->first == from ? at->second : nullptr;
}

void CloneMap::Forget(void* handle) {
  for (Noted& n : noted_)
    if (n.handle == handle) n.handle = nullptr;
}

void CloneMap::FixNoted() {
  // Fixing assigns handles; with noting stopped that notes nothing more.
  StopNoting();
  std::vector<Noted> noted;
  noted.swap(noted_);
  // The latest note of a handle says what it is (the whole component handle, not the object
  // handle inside it), so each handle is fixed once, by its last note. Each fix only reads
  // the map and writes its own handle, so the order of handles does not matter.
  // (A plain sort with the noting order as the tie-break: a stable sort takes a buffer.)
  for (size_t i = 0; i < noted.size(); ++i) noted[i].order = i;
  std::sort(noted.begin(), noted.end(), [](const Noted& a, const Noted& b) {
    const auto ha = reinterpret_cast<std::uintptr_t>(a.handle);
    const auto hb = reinterpret_cast<std::uintptr_t>(b.handle);
    return ha != hb ? ha < hb : a.order < b.order;
  });
  for (size_t i = 0; i < noted.size(); ++i) {
    const bool last = i + 1 == noted.size() || noted[i + 1].handle != noted[i].handle;
    if (noted[i].handle && last) noted[i].fix(noted[i].handle, *this);
  }
  // The room goes back, for the next copy to note into.
  noted.clear();
  if (noted.capacity() > noted_.capacity()) noted_.swap(noted);
}

void ObjectRef::FixCopy(void* handle, const CloneMap& map) {
  auto& ref = *static_cast<ObjectRef*>(handle);
  if (SceneObject* to = map.Find(ref.Get())) ref = ObjectRef(to);
}

void detail::ComponentHandle::FixCopy(void* handle, const CloneMap& map) {
  auto& h = *static_cast<ComponentHandle*>(handle);
  const SceneObject* from = h.object.Get();
  if (!from || !h.component) return;
  SceneObject* to = map.Find(from);
  if (!to) return;
  // The handle holds the component as some class of it, so find the component by address:
  // it is the one on the original whose start is the nearest at or below the held address.
  // The copy has the same class, so the held part sits at the same distance from its start.
  const auto held = reinterpret_cast<std::uintptr_t>(h.component);
  const auto& src = from->Components();
  size_t slot = src.size();
  std::uintptr_t start = 0;
  for (size_t i = 0; i < src.size(); ++i) {
    const auto s = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(src[i].get()));
    if (s <= held && (slot == src.size() || s > start)) {
      slot = i;
      start = s;
    }
  }
  if (slot == src.size() || slot >= to->Components().size()) return;
  auto* base = static_cast<char*>(dynamic_cast<void*>(to->Components()[slot].get()));
  h.object = ObjectRef(to);
  h.component = base + (held - start);
}

}  // namespace tl
