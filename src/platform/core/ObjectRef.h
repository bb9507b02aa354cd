#pragma once
#include <cstdint>

namespace tl {

class Scene;
class SceneObject;

// A handle to a scene object. It never dangles: once the object has been destroyed it tests
// as not live and Get() returns nullptr.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* object);  // NOLINT: a raw object converts implicitly
  ObjectRef(std::nullptr_t) {}     // NOLINT

  SceneObject* Get() const;
  bool Live() const { return Get() != nullptr; }
  explicit operator bool() const { return Live(); }
  SceneObject* operator->() const;  // the object; aborts with a message when not live
  SceneObject& operator*() const { return *operator->(); }
  bool operator==(const ObjectRef& o) const {
    return scene_ == o.scene_ && index_ == o.index_ && generation_ == o.generation_;
  }
  bool operator!=(const ObjectRef& o) const { return !(*this == o); }
  bool IsNull() const { return scene_ == nullptr; }

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A handle to a component of type T on a scene object; not live once its object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* component);      // NOLINT
  T* Get() const { return object_.Live() ? ptr_ : nullptr; }
  bool Live() const { return Get() != nullptr; }
  explicit operator bool() const { return Live(); }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  const ObjectRef& Object() const { return object_; }
  bool operator==(const Ref& o) const { return object_ == o.object_ && ptr_ == o.ptr_; }

 private:
  friend class CloneMap;
  ObjectRef object_;
  T* ptr_ = nullptr;
};

}  // namespace tl
