#pragma once
#include <cstddef>
#include <cstdint>

namespace tl {

class CloneMap;
class Scene;
class SceneObject;

namespace detail {
// While an object is being copied, every handle copied along with its components is noted,
// so that once the whole copy exists the handles that point into the original are pointed at
// the copy: a component never has to list its handle fields for that to happen.
// constinit: a plain thread-local read, with no initialising call behind it.
extern constinit thread_local CloneMap* tCopying;
using FixCopy = void (*)(void* handle, const CloneMap& map);
void NoteCopy(void* handle, FixCopy fix);
void ForgetCopy(void* handle);
}  // namespace detail

// A handle to a scene object. It never dangles: once the object has been destroyed it tests
// as not live and Get() returns nullptr.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* object);  // NOLINT: a raw object converts implicitly
  ObjectRef(std::nullptr_t) {}     // NOLINT
  ObjectRef(const ObjectRef& o) : scene_(o.scene_), index_(o.index_), generation_(o.generation_) {
    if (detail::tCopying) detail::NoteCopy(this, &FixCopy);
  }
  ObjectRef& operator=(const ObjectRef& o) {
    scene_ = o.scene_;
    index_ = o.index_;
    generation_ = o.generation_;
    if (detail::tCopying) detail::NoteCopy(this, &FixCopy);
    return *this;
  }
  ~ObjectRef() {
    if (detail::tCopying) detail::ForgetCopy(this);
  }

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
  static void FixCopy(void* handle, const CloneMap& map);
  Scene* scene_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

namespace detail {
// What a Ref<T> holds, with the type left out so that a copy can be pointed at the copied
// component even where T is only declared.
class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(SceneObject* o, void* c) : object(o), component(c) {}
  ComponentHandle(const ComponentHandle& o) : object(o.object), component(o.component) {
    if (tCopying) NoteCopy(&object, &FixCopy);
  }
  ComponentHandle& operator=(const ComponentHandle& o) {
    object = o.object;
    component = o.component;
    if (tCopying) NoteCopy(&object, &FixCopy);
    return *this;
  }
  ~ComponentHandle() {
    if (tCopying) ForgetCopy(&object);
  }

  // First, so that its address is the handle's: the note for the whole handle replaces the
  // one its object handle made for itself.
  ObjectRef object;
  void* component = nullptr;  // the T* of the Ref, stored untyped

 private:
  static void FixCopy(void* handle, const CloneMap& map);
};
}  // namespace detail

// A handle to a component of type T on a scene object; not live once its object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* component);      // NOLINT
  T* Get() const { return h_.object.Live() ? static_cast<T*>(h_.component) : nullptr; }
  bool Live() const { return Get() != nullptr; }
  explicit operator bool() const { return Live(); }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  const ObjectRef& Object() const { return h_.object; }
  bool operator==(const Ref& o) const {
    return h_.object == o.h_.object && h_.component == o.h_.component;
  }

 private:
  detail::ComponentHandle h_;
};

}  // namespace tl
