#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Contact.h"
#include "platform/core/Contract.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace tl {

class CloneMap;
class Scene;
class SceneObject;

// The hooks the scene keeps a list of listeners for, so that a pass costs in proportion to the
// components that override the hook, not to all that exist.
enum class Hook : uint8_t { PhysicsStep, Frame, LateFrame, Gui, FirstFrame, Contacts };
using HookSet = uint8_t;
constexpr HookSet HookBit(Hook h) { return static_cast<HookSet>(1u << static_cast<unsigned>(h)); }
constexpr HookSet kAllHooks = 0x3f;

// Everything that sits on a scene object: engine parts (colliders, labels, sources) and the
// game's behaviours. The scene calls the hooks at fixed moments of the frame (DESIGN.md).
class Component {
 public:
  Component() = default;
  // A copy (object templates) keeps the settings and the enabled flag, never the lifecycle.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerBegin(const Contact&) {}
  virtual void OnTriggerLast(const Contact&) {}
  virtual void OnCollisionBegin(const Contact&) {}
  virtual void OnGui() {}
  virtual void OnTeardown() {}

  // Timed routines belong to the component that starts them and stop when its object goes.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Calls after delay by method name (also used by animation events). The name must be one
  // that CallMethod knows; an unknown name is logged as an error when it falls due.
  void Invoke(const std::string& method, float delaySeconds);
  void CancelInvoke();
  // Runs a named method now; false when this component has no method of that name.
  virtual bool CallMethod(std::string_view name) {
    (void)name;
    return false;
  }

  // Object templates: a copy of this component. Every handle (ObjectRef, Ref<T>) the copy
  // holds into the copied hierarchy is pointed inside the copy by the scene, whatever field
  // or container it sits in. RemapRefs is only for a component that keeps more than handles
  // about the hierarchy (caches, raw lookups); it runs before the handles are fixed.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void RemapRefs(const CloneMap&) {}

  virtual const char* TypeName() const { return "Component"; }
  // The hooks this class overrides. Cloneable works it out; a class without it gets every one.
  virtual HookSet Hooks() const { return kAllHooks; }
  bool Listens(Hook h) const { return (hooks_ & HookBit(h)) != 0; }
  // Unique in its scene and in creation order: a stable key where pointers are not (the order
  // of addresses changes from run to run, and runs must replay exactly).
  uint64_t Id() const { return id_; }
  // Its class, numbered by its scene from 0 as classes first appear: lets a system learn a
  // fact about a class once instead of casting every component.
  uint32_t ClassNumber() const { return typeNumber_; }

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // OnCreate has run
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;        // OnFirstFrame has run
  bool queuedStart_ = false;
  bool freeing_ = false;       // its object is being freed: no pass reaches it any more
  HookSet hooks_ = kAllHooks;  // Hooks(), read once when the scene registers it
  HookSet listed_ = 0;         // the scene's hook lists it is on
  uint32_t typeNumber_ = 0;    // its class, numbered by the scene for the type indexes
  size_t regIndex_ = 0;        // slot in the scene's component list
  uint64_t id_ = 0;
};

// Whether T (or a class between it and Component) overrides a hook: the hook's address through
// T still names Component's own function when it does not. A hook T hides from view (declared
// private) counts as overridden, which only costs a call that does nothing.
#define TL_HOOK_TRAIT(Trait, Hook, Signature)                                      \
  template <class T, class = void>                                                 \
  struct Trait : std::true_type {};                                                \
  template <class T>                                                               \
  struct Trait<T, std::enable_if_t<std::is_same_v<decltype(&T::Hook), Signature>>> \
      : std::false_type {};
TL_HOOK_TRAIT(OverridesPhysicsStep, OnPhysicsStep, void (Component::*)())
TL_HOOK_TRAIT(OverridesFrame, OnFrame, void (Component::*)())
TL_HOOK_TRAIT(OverridesLateFrame, OnLateFrame, void (Component::*)())
TL_HOOK_TRAIT(OverridesGui, OnGui, void (Component::*)())
TL_HOOK_TRAIT(OverridesFirstFrame, OnFirstFrame, void (Component::*)())
TL_HOOK_TRAIT(OverridesTriggerBegin, OnTriggerBegin, void (Component::*)(const Contact&))
TL_HOOK_TRAIT(OverridesTriggerLast, OnTriggerLast, void (Component::*)(const Contact&))
TL_HOOK_TRAIT(OverridesCollisionBegin, OnCollisionBegin, void (Component::*)(const Contact&))
#undef TL_HOOK_TRAIT

// Which of the listed hooks T overrides.
template <class T>
constexpr HookSet HooksOf() {
  HookSet m = 0;
  if (OverridesPhysicsStep<T>::value) m |= HookBit(Hook::PhysicsStep);
  if (OverridesFrame<T>::value) m |= HookBit(Hook::Frame);
  if (OverridesLateFrame<T>::value) m |= HookBit(Hook::LateFrame);
  if (OverridesGui<T>::value) m |= HookBit(Hook::Gui);
  if (OverridesFirstFrame<T>::value) m |= HookBit(Hook::FirstFrame);
  if (OverridesTriggerBegin<T>::value || OverridesTriggerLast<T>::value ||
      OverridesCollisionBegin<T>::value)
    m |= HookBit(Hook::Contacts);
  return m;
}

// Gives a component class its Clone(): a plain copy of every field.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  HookSet Hooks() const override { return HooksOf<Derived>(); }
};

// Dispatch table for CallMethod: `return CallFrom(this, name, {{"Dis", &T::Dis}});`
template <class T>
bool CallFrom(T* self, std::string_view name,
              std::initializer_list<std::pair<std::string_view, void (T::*)()>> methods) {
  for (const auto& m : methods) {
    if (m.first == name) {
      (self->*m.second)();
      return true;
    }
  }
  return false;
}

}  // namespace tl

#include <cstdio>
#include <cstdlib>

namespace tl {

template <class T>
Ref<T>::Ref(T* component)
    : h_(component ? &static_cast<Component*>(component)->Object() : nullptr, component) {}

template <class T>
T* Ref<T>::operator->() const {
  T* p = Get();
  TL_CONTRACT(p, "the component's object is gone: test the handle (if (ref)) before using it");
  if (!p) {
    std::fprintf(stderr, "fatal: use of a component whose object is gone\n");
    std::abort();
  }
  return p;
}

}  // namespace tl
