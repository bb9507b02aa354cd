#include "platform/core/CloneMap.h"

#include <cstdint>

#include "platform/core/Component.h"

namespace tl {

namespace detail {
thread_local CloneMap* tCopying = nullptr;
void NoteCopy(void* handle, FixCopy fix) { tCopying->Note(handle, fix); }
void ForgetCopy(void* handle) { tCopying->Forget(handle); }
}  // namespace detail

CloneMap::~CloneMap() { StopNoting(); }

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

void CloneMap::FixNoted() {
  // Fixing assigns handles; with noting stopped that notes nothing more.
  StopNoting();
  std::unordered_map<void*, detail::FixCopy> noted;
  noted.swap(noted_);
  // Each fix only reads the map and writes its own handle, so the order does not matter.
  for (const auto& n : noted) n.second(n.first, *this);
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
