#pragma once
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

namespace game {

// Shows or hides an object the scene may already have destroyed: a gone object is left alone.
inline void SetShown(const tl::ObjectRef& o, bool shown) {
  if (tl::SceneObject* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace game
