#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"

namespace tl {

class Camera;

// The scene: owns every object, runs the frame loop in the order of DESIGN.md, and keeps the
// timed routines, the calls after delay and the deferred destructions.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects. While the scene is being built (before Begin) creation and enabling steps wait;
  // afterwards they run inside the call that makes the object.
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // A template is kept for copies only: it and its children never run, collide or draw.
  SceneObject* CreateTemplate(const std::string& name);
  // Copies an object (a template or any scene object) with all children and components.
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation);
  // Copy placed under `parent` keeping the original's local layout.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);
  // Deferred to the end of the frame (or after `delay` scaled seconds), children included.
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(const ObjectRef& object, float delay = 0) { Destroy(object.Get(), delay); }

  SceneObject* Find(const std::string& name) const;  // first live object of that name
  std::vector<SceneObject*> Roots() const;
  size_t ObjectCount() const { return liveObjects_; }
  int CountWithTag(const std::string& tag) const;
  // Every component of type T (or derived from it) on a non-template object, in creation
  // order. Served from an index per type, made at the first call and kept up to date as
  // components come and go, so no call scans the whole scene again.
  template <class T>
  std::vector<T*> FindAll() const {
    const TypeIndex& index = IndexOf(typeid(T), [](Component* c) -> void* {
      return const_cast<void*>(static_cast<const void*>(dynamic_cast<T*>(c)));
    });
    std::vector<T*> out;
    out.reserve(index.items.size());
    for (const TypeIndex::Entry& e : index.items)
      if (!e.component->Object().IsTemplate()) out.push_back(static_cast<T*>(e.cast));
    return out;
  }
  template <class F>
  void ForEachObject(F&& f) const {
    for (const auto& slot : slots_)
      if (slot.object) f(*slot.object);
  }

  // Runs every creation and enabling step of the objects made so far.
  void Begin();
  bool Begun() const { return begun_; }
  // One whole frame of `dt` real seconds.
  void Step(float dt);
  // The GUI pass (immediate-mode labels); the renderer calls it while drawing.
  void RunGuiPass();

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float s) { time_.scale = s < 0 ? 0 : s; }
  Random& Rng() { return Random::Global(); }

  // The screen the main camera draws on, in pixels.
  glm::ivec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  Camera* MainCamera() const;
  void SetMainCamera(Camera* camera);

  // Engine services.
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    systemCache_.clear();
    return raw;
  }
  template <class T>
  T* System() const {
    const std::type_info* key = &typeid(T);
    for (const auto& e : systemCache_)
      if (e.first == key) return static_cast<T*>(e.second);
    T* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    systemCache_.emplace_back(key, const_cast<void*>(static_cast<const void*>(found)));
    return found;
  }

  // Used by Component.
  void StartRoutine(Component* owner, Routine routine);
  void StopRoutines(const Component* owner);
  void Invoke(Component* owner, const std::string& method, float delay);
  void CancelInvokes(const Component* owner);
  size_t RunningRoutines() const;
  size_t PendingInvokes() const;

  // Used by SceneObject and Component.
  SceneObject* Lookup(uint32_t index, uint32_t generation) const;
  void RegisterComponent(Component* c);
  void RegisterCopy(Component* copy, const Component& original);
  void ActivateComponent(Component* c);    // creation (once) and enabling
  void DeactivateComponent(Component* c);  // disabling

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  struct RoutineEntry {
    Routine::Handle handle;
    Component* owner;
    ObjectRef ownerObject;
    float waitLeft = 0;
    long lastStep = 0;  // the frame it last ran a step in; its wait counts from the next one
  };
  struct PendingInvoke {
    Component* owner;
    ObjectRef ownerObject;
    std::string method;
    float left;
    long madeIn;  // the frame it was scheduled in: its time counts from the next frame
  };
  struct PendingDestroy {
    ObjectRef object;
    float left;
    long madeIn;
  };

  void Enlist(Component* c, HookSet hooks, uint32_t typeNumber);
  SceneObject* NewObject(const std::string& name, SceneObject* parent);
  SceneObject* CloneTree(const SceneObject& src, SceneObject* parent, CloneMap& map);
  void FinishCopy(SceneObject* root, CloneMap& map);
  void ActivateTree(SceneObject* o);
  bool ResumeRoutine(RoutineEntry& r);  // false when finished
  void RunFixedSteps();
  void ProcessStarts();
  void ProcessRoutinesAndInvokes();
  void ProcessDestroys();
  void FreeObject(SceneObject* o);
  void ActivateSteps(Component* c);
  // Puts a component on, or takes it off, the hook lists it belongs on now.
  void UpdateDispatch(Component* c);
  template <class F>
  void RunPass(Hook hook, F&& f);

  // The components that listen to one hook and may run it now (first frame had, enabled, on an
  // active object), in creation order. A pass walks it by index; one that joins or leaves
  // during the pass moves the cursor, so nobody is skipped or run twice and those not yet
  // visited see the change in the same pass.
  struct TypeIndex {
    struct Entry {
      Component* component;
      void* cast;  // the component as the indexed type
    };
    const std::type_info* type;
    void* (*match)(Component*);  // the cast to the type, nullptr when it is not one
    std::vector<Entry> items;    // creation order
    // By component class number: where the indexed type sits in it, learnt from one cast.
    std::vector<std::ptrdiff_t> offsets;
  };
  const TypeIndex& IndexOf(const std::type_info& type, void* (*match)(Component*)) const;
  void* Match(TypeIndex& index, Component* c) const;
  mutable std::unordered_map<const std::type_info*, uint32_t> typeNumbers_;
  void Unindex(Component* c);

  struct HookList {
    std::vector<Component*> items;
    long cursor = -1;  // the one being called; -1 between passes
  };
  static constexpr int kListedHooks = 4;  // Hook::PhysicsStep .. Hook::Gui

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  std::vector<Component*> components_;  // creation order; nullptr where one was freed
  size_t deadComponents_ = 0;
  uint64_t nextComponentId_ = 0;
  std::vector<Component*> pendingStart_;
  HookList hookLists_[kListedHooks];
  std::vector<RoutineEntry> routines_;
  std::vector<RoutineEntry> newRoutines_;
  std::vector<PendingInvoke> invokes_;
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<ObjectRef> toDestroy_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> systemCache_;  // System<T> answers
  mutable std::vector<std::unique_ptr<TypeIndex>> typeIndexes_;               // FindAll<T>
  Time time_;
  double fixedAccumulator_ = 0;
  bool begun_ = false;
  bool inPass_ = false;  // inside Step or the GUI pass: neither may start again from a hook
  glm::ivec2 screenSize_{540, 960};
  ObjectRef mainCameraObject_;
  Camera* mainCamera_ = nullptr;
  friend class SceneObject;
};

}  // namespace tl
