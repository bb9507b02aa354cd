#pragma once
#include <string>

namespace tl {

class SceneObject;
class Component;

// What a behaviour learns of the other side of a physics contact.
struct Contact {
  SceneObject* other = nullptr;  // the other collider's object
  Component* otherCollider = nullptr;
  const std::string& Tag() const;  // the other object's tag
  bool CompareTag(const std::string& tag) const { return Tag() == tag; }
};

}  // namespace tl
