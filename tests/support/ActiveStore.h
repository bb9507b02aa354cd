#pragma once
// The store the game reaches through tl::Prefs::Active(), for as long as this lives.
#include <memory>

#include "platform/prefs/Prefs.h"

namespace testsupport {

struct ActiveStore {
  // `external` (kept by the caller) or, when null, a memory store of its own.
  explicit ActiveStore(tl::Prefs* external = nullptr)
      : owned(external ? nullptr : tl::Prefs::InMemory()),
        prefs(external ? external : owned.get()) {
    tl::Prefs::SetActive(prefs);
  }
  ActiveStore(const ActiveStore&) = delete;
  ActiveStore& operator=(const ActiveStore&) = delete;
  ~ActiveStore() { tl::Prefs::SetActive(nullptr); }
  std::unique_ptr<tl::Prefs> owned;
  tl::Prefs* prefs;
  tl::Prefs& operator*() { return *prefs; }
  tl::Prefs* operator->() { return prefs; }
};

}  // namespace testsupport
