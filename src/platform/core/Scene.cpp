/*
 * Drives a scene: objects live in numbered slots, handles reach them by slot index and generation,
 * and Step runs one frame over their components. Creating or copying an object registers its
 * components, activation runs their creation and enabling hooks, and UpdateDispatch keeps the
 * per-hook lists that RunPass walks. A component can thus sit in several places at once
 * (registration list, type indexes, hook lists, first-frame queue), and FreeObject takes it out of
 * them before its memory goes. Destruction is put off: Destroy queues a handle, and
 * ProcessDestroys frees the object as the last step of the frame.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Camera.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Contract.h"
#include "platform/core/Log.h"

namespace tl {

// ---- handles -------------------------------------------------------------------------------

ObjectRef::ObjectRef(SceneObject* object) {
  if (!object) return;
  scene_ = &object->GetScene();
  index_ = object->index_;
  generation_ = object->generation_;
}

SceneObject* ObjectRef::Get() const {
  return scene_ ? scene_->Lookup(index_, generation_) : nullptr;
}

SceneObject* ObjectRef::operator->() const {
  SceneObject* o = Get();
  TL_CONTRACT(o, "the object is gone: test the handle (if (ref)) before using it");
  // The arrow cannot report failure to its caller, so a dead handle ends the process here instead
  // of yielding a null pointer.
  if (!o) {
    std::fprintf(stderr, "fatal: use of a scene object that is gone\n");
    std::abort();
  }
  return o;
}

// ---- objects -------------------------------------------------------------------------------

Scene::Scene() = default;

// Suspended routines go first, while the components and objects their locals may refer to still
// exist. Teardown hooks and system notices then run in passes of their own before the first object
// is freed, so a hook can still reach the others.
Scene::~Scene() {
  for (auto& r : routines_) r.handle.destroy();
  for (auto& r : newRoutines_) r.handle.destroy();
  // Components are freed with their objects; systems last, since components may use them.
  for (auto& slot : slots_) {
    if (!slot.object) continue;
    for (auto& c : slot.object->components_) c->OnTeardown();
  }
  for (auto& slot : slots_) {
    if (!slot.object) continue;
    for (auto& s : systems_) s->ObjectDestroyed(*slot.object);
  }
  for (auto& slot : slots_) slot.object.reset();
  systems_.clear();
}

// The generation tells a slot's present object from its earlier ones. A handle to slot 3,
// generation 1 resolves until that object is freed; the slot then becomes generation 2, so the old
// handle gives nullptr even after slot 3 is filled again.
SceneObject* Scene::Lookup(uint32_t index, uint32_t generation) const {
  if (index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  return (s.object && s.generation == generation) ? s.object.get() : nullptr;
}

SceneObject* Scene::NewObject(const std::string& name, SceneObject* parent) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken after the emplace_back above, which may move the vector and leave an earlier reference
  // dangling.
  Slot& slot = slots_[index];
  slot.object.reset(new SceneObject(this, index, slot.generation));
  SceneObject* o = slot.object.get();
  o->name_ = name;
  ++liveObjects_;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    parent->TouchTree();
    // A child made under a template becomes one too and starts inactive. No hooks need to run
    // here, as the object has no components yet.
    o->template_ = parent->template_;
    o->activeInHierarchy_ = parent->activeInHierarchy_ && !o->template_;
  }
  return o;
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
  return NewObject(name, parent);
}

SceneObject* Scene::CreateTemplate(const std::string& name) {
  SceneObject* o = NewObject(name, nullptr);
  o->template_ = true;
  o->activeInHierarchy_ = false;
  return o;
}

// Copies depth first, recording each original and its copy in the map. The template flag is not
// carried over, so copying a template gives an ordinary object. Components are registered here,
// but their hooks wait for FinishCopy.
SceneObject* Scene::CloneTree(const SceneObject& src, SceneObject* parent, CloneMap& map) {
  SceneObject* o = NewObject(src.name_, nullptr);
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  o->activeInHierarchy_ = false;  // activated as a whole once the copy is complete
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    parent->TouchTree();
  }
  map.Add(&src, o);
  o->components_.reserve(src.components_.size());
  o->children_.reserve(src.children_.size());
  for (const auto& c : src.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    copy->object_ = o;
    RegisterCopy(copy.get(), *c);
    o->components_.push_back(std::move(copy));
    o->typeCache_.clear();
  }
  for (const SceneObject* child : src.children_) CloneTree(*child, o, map);
  return o;
}

// Second half of a copy. References are remapped only now because a component may point at an
// object that CloneTree copied after it, and the map is complete only once the whole tree exists.
void Scene::FinishCopy(SceneObject* root, CloneMap& map) {
  // Emptied before any hook runs, so a copy that a hook makes finds it empty again.
  static thread_local std::vector<SceneObject*> stack;
  stack.push_back(root);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) c->RemapRefs(map);
    for (SceneObject* ch : o->children_) stack.push_back(ch);
  }
  map.FixNoted();  // every handle copied with the components, remapped or not by hand
  // CloneTree and Instantiate write the local transform fields directly, so the cached world
  // matrices are invalidated here, before a hook can read them.
  root->MarkWorldDirty();
  root->activeInHierarchy_ = false;
  // Last, so that creation and enabling hooks see a finished copy. Under an inactive parent
  // nothing changes and no hook runs.
  root->RefreshActive(root->parent_ ? root->parent_->activeInHierarchy_ : true);
}

SceneObject* Scene::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation) {
  CloneMap map;
  map.StartNoting();
  SceneObject* o = CloneTree(original, nullptr, map);
  o->localPosition_ = position;
  o->localRotation_ = glm::normalize(rotation);
  // The copy has no parent, so it takes the original's world scale to keep its size: local scale 2
  // under a parent of scale 3 gives 6.
  o->localScale_ = original.LossyScale();
  FinishCopy(o, map);
  return o;
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  CloneMap map;
  map.StartNoting();
  SceneObject* o = CloneTree(original, parent, map);
  FinishCopy(o, map);
  return o;
}

// Without a delay the object is marked and queued, and a second call in the same frame does
// nothing. Until ProcessDestroys it keeps its place in the hook lists, though Find and
// CountWithTag skip it at once. Its children are not marked themselves.
void Scene::Destroy(SceneObject* object, float delay) {
  if (!object) return;
  TL_CONTRACT(&object->GetScene() == this, "destroy an object through the scene that owns it");
  if (delay > 0) {
    // Not marked as destroying yet, so an immediate Destroy can still overtake this one. The entry
    // holds a handle, which then resolves to null.
    delayedDestroys_.push_back({ObjectRef(object), delay, time_.frame});
    return;
  }
  if (object->destroying_) return;
  object->destroying_ = true;
  toDestroy_.push_back(ObjectRef(object));
}

// Searches in slot order, which is not creation order once freed slots are reused.
SceneObject* Scene::Find(const std::string& name) const {
  for (const auto& s : slots_)
    if (s.object && !s.object->destroying_ && s.object->name_ == name) return s.object.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& s : slots_)
    if (s.object && !s.object->parent_) out.push_back(s.object.get());
  return out;
}

int Scene::CountWithTag(const std::string& tag) const {
  int n = 0;
  for (const auto& s : slots_)
    if (s.object && !s.object->template_ && !s.object->destroying_ && s.object->tag_ == tag) ++n;
  return n;
}

// The raw camera pointer is handed out only while the handle says that its object still exists.
Camera* Scene::MainCamera() const { return mainCameraObject_.Live() ? mainCamera_ : nullptr; }
void Scene::SetMainCamera(Camera* camera) {
  mainCamera_ = camera;
  mainCameraObject_ = camera ? ObjectRef(&camera->Object()) : ObjectRef();
}

// ---- components ----------------------------------------------------------------------------

void Scene::RegisterComponent(Component* c) {
  // try_emplace makes no node for a class already numbered: one allocation less per copy.
  const auto number =
      typeNumbers_.try_emplace(&typeid(*c), static_cast<uint32_t>(typeNumbers_.size()));
  // The map's size before insertion becomes a new class's number, so numbers run 0, 1, 2 and can
  // index TypeIndex::offsets directly.
  Enlist(c, c->Hooks(), number.first->second);
}

// Class numbers belong to one scene's table, so a copy whose original lives in another scene goes
// through the full registration.
void Scene::RegisterCopy(Component* copy, const Component& original) {
  // Of the original's class, so its hooks and its number are the original's: no lookup.
  if (original.object_ && &original.object_->GetScene() == this &&
      typeid(*copy) == typeid(original))
    Enlist(copy, original.hooks_, original.typeNumber_);
  else
    RegisterComponent(copy);
}

// Ids only grow, and appending here keeps both the registration list and the type indexes sorted
// by id; Unindex's binary search depends on that. The class number must be set before Match reads
// it.
void Scene::Enlist(Component* c, HookSet hooks, uint32_t typeNumber) {
  c->id_ = ++nextComponentId_;
  c->hooks_ = hooks;
  c->regIndex_ = components_.size();
  components_.push_back(c);
  c->typeNumber_ = typeNumber;
  for (auto& index : typeIndexes_)
    if (void* cast = Match(*index, c)) index->items.push_back({c, cast});
}

namespace {
// Not yet tried against the indexed type, as opposed to kOtherClass, which records that the cast
// failed.
constexpr std::ptrdiff_t kUnknownClass = PTRDIFF_MIN;
constexpr std::ptrdiff_t kOtherClass = PTRDIFF_MIN + 1;
}  // namespace

void* Scene::Match(TypeIndex& index, Component* c) const {
  // A cast search per class, not per component: spawning many of one thing stays cheap.
  auto& offsets = index.offsets;
  if (offsets.size() <= c->typeNumber_) offsets.resize(c->typeNumber_ + 1, kUnknownClass);
  std::ptrdiff_t& offset = offsets[c->typeNumber_];
  if (offset == kUnknownClass) {
    void* cast = index.match(c);
    // Objects of one class share a layout, so one cast serves them all. If the indexed type is
    // found 16 bytes in, later components of that class are answered with their own address plus
    // 16.
    offset = cast ? static_cast<char*>(cast) - reinterpret_cast<char*>(c) : kOtherClass;
  }
  return offset == kOtherClass ? nullptr : reinterpret_cast<char*>(c) + offset;
}

const Scene::TypeIndex& Scene::IndexOf(const std::type_info& type,
                                       void* (*match)(Component*)) const {
  for (const auto& index : typeIndexes_)
    if (index->type == &type) return *index;
  auto index = std::make_unique<TypeIndex>();
  index->type = &type;
  index->match = match;
  for (Component* c : components_)
    if (c)
      if (void* cast = Match(*index, c)) index->items.push_back({c, cast});
  // The index is held by pointer, so a reference returned earlier stays valid when this vector
  // grows.
  typeIndexes_.push_back(std::move(index));
  return *typeIndexes_.back();
}

void Scene::Unindex(Component* c) {
  for (auto& index : typeIndexes_) {
    // Only a class found to be of the indexed type has components in it: no search for others.
    const auto& offsets = index->offsets;
    // A class number past the end means this index has never been asked about the class, so it
    // holds none of its components.
    if (c->typeNumber_ >= offsets.size()) continue;
    const std::ptrdiff_t offset = offsets[c->typeNumber_];
    if (offset == kUnknownClass || offset == kOtherClass) continue;
    auto& items = index->items;
    auto at = std::lower_bound(
        items.begin(), items.end(), c->id_,
        [](const TypeIndex::Entry& e, uint64_t id) { return e.component->id_ < id; });
    if (at != items.end() && at->component == c) items.erase(at);
  }
}

// Dispatch is updated after the hooks, since they may have disabled the component or deactivated
// its object.
void Scene::ActivateComponent(Component* c) {
  ActivateSteps(c);
  UpdateDispatch(c);
}

// Does nothing before Begin, which walks the waiting components later. Each flag is set before its
// hook is called, so an activation nested inside the hook does not run the same hook again.
void Scene::ActivateSteps(Component* c) {
  if (!begun_ || !c->object_->activeInHierarchy_) return;
  if (!c->created_) {
    c->created_ = true;
    c->OnCreate();
  }
  // The object's state is tested a second time because OnCreate may just have deactivated it.
  if (c->enabled_ && !c->enabledCalled_ && c->object_->activeInHierarchy_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->queuedStart_) {
      c->queuedStart_ = true;
      pendingStart_.push_back(c);
    }
  }
}

// OnDisable runs only to match an earlier OnEnable; the flag is cleared first so that a nested
// call does not repeat it.
void Scene::DeactivateComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  UpdateDispatch(c);
}

// Works out afresh whether the component belongs on each list and changes only the lists that
// disagree, so extra calls are harmless. Call it after a change to one of the conditions below.
void Scene::UpdateDispatch(Component* c) {
  const bool runnable =
      c->started_ && c->enabled_ && !c->freeing_ && c->object_ && c->object_->activeInHierarchy_;
  for (int h = 0; h < kListedHooks; ++h) {
    const HookSet bit = HookBit(static_cast<Hook>(h));
    const bool want = runnable && (c->hooks_ & bit) != 0;
    if (want == ((c->listed_ & bit) != 0)) continue;
    HookList& list = hookLists_[h];
    // Ids grow with creation, so the list stays in creation order; most joiners are the newest.
    auto at = list.items.end();
    if (!list.items.empty() && list.items.back()->id_ >= c->id_)
      at = std::lower_bound(list.items.begin(), list.items.end(), c->id_,
                            [](const Component* x, uint64_t id) { return x->id_ < id; });
    const long pos = static_cast<long>(at - list.items.begin());
    if (want) {
      list.items.insert(at, c);
      c->listed_ = static_cast<HookSet>(c->listed_ | bit);
      // Keeps the cursor on the component being called. With the cursor at 5, an insertion at 2
      // moves that component to 6, and the cursor follows.
      if (pos <= list.cursor) ++list.cursor;
    } else {
      list.items.erase(at);
      c->listed_ = static_cast<HookSet>(c->listed_ & ~bit);
      // If the component at cursor 5 removes itself, the cursor drops to 4 and the loop's
      // increment lands on 5, where its successor now sits.
      if (pos <= list.cursor) --list.cursor;
    }
  }
}

void Scene::ActivateTree(SceneObject* o) {
  if (!o->activeInHierarchy_) return;
  for (size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(o->components_[i].get());
  for (size_t i = 0; i < o->children_.size(); ++i) ActivateTree(o->children_[i]);
}

void Scene::Begin() {
  if (begun_) return;
  // Set before the walk, because ActivateSteps refuses to work until it is true. Components that
  // hooks add meanwhile are activated by AddComponent, so the walk stops at the count taken
  // beforehand.
  begun_ = true;
  // Objects made before Begin were built with every flag already in place; walk them in
  // creation order so the hubs publish themselves before anyone's first frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c) ActivateComponent(c);
  }
}

template <class F>
void Scene::RunPass(Hook hook, F&& f) {
  // Components made during the pass have not had their first frame, so they wait a frame.
  HookList& list = hookLists_[static_cast<int>(hook)];
  for (list.cursor = 0; list.cursor < static_cast<long>(list.items.size()); ++list.cursor)
    f(list.items[static_cast<size_t>(list.cursor)]);
  // At -1 no position is at or below the cursor, so list changes between passes leave it alone.
  list.cursor = -1;
}

// ---- the frame -----------------------------------------------------------------------------

namespace {
// Marks a pass as running until it returns, by whatever way it returns.
class PassGuard {
 public:
  explicit PassGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~PassGuard() { flag_ = false; }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;

 private:
  bool& flag_;
};
}  // namespace

// Turns scaled frame time into whole fixed steps and carries the rest over. With a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01 for the next.
void Scene::RunFixedSteps() {
  fixedAccumulator_ += static_cast<double>(time_.delta);
  // A small tolerance so that 0.02 s of accumulated frame time runs one step, not zero.
  while (fixedAccumulator_ + 1e-7 >= Time::kFixedStep) {
    fixedAccumulator_ -= Time::kFixedStep;
    RunPass(Hook::PhysicsStep, [](Component* c) { c->OnPhysicsStep(); });
    for (auto& s : systems_) s->PhysicsStep(*this, Time::kFixedStep);
  }
  // The tolerance can overdraw slightly: 0.01999995 still runs a 0.02 step and leaves a tiny
  // negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// Walks by index because a hook may append to the queue and move its storage. Null entries belong
// to components freed while they waited.
void Scene::ProcessStarts() {
  // First-frame steps; one made during another's first frame runs in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->object_->destroying_ || !c->enabled_ || !c->object_->activeInHierarchy_) {
      c->queuedStart_ = false;  // queued again when it is next enabled
      continue;
    }
    c->started_ = true;
    c->queuedStart_ = false;
    // Listed before its first-frame hook, so a deactivation inside that hook finds the component
    // on the lists and takes it off.
    UpdateDispatch(c);
    if (c->Listens(Hook::FirstFrame)) c->OnFirstFrame();
  }
  pendingStart_.clear();
}

void Scene::Step(float dt) {
  TL_CONTRACT(!inPass_,
              "a frame was started from inside a hook or the GUI pass: let the hook "
              "return and step the scene from the loop that owns it");
  if (inPass_) return;  // a frame inside a frame would garble the passes under way
  const PassGuard guard(inPass_);
  if (!begun_) Begin();
  if (dt < 0) dt = 0;
  time_.frame += 1;
  time_.unscaledDelta = dt;
  // With dt 0.02 and scale 0.5, delta is 0.01 while unscaledDelta stays 0.02. At scale 0 the frame
  // hooks still run, with a delta of 0.
  time_.delta = dt * time_.scale;
  time_.time += time_.delta;
  time_.unscaledTime += dt;

  // First-frame steps also run before the fixed steps, so a behaviour's first step comes
  // before its first physics step; a behaviour enabled during the fixed steps gets it at 2.
  ProcessStarts();
  RunFixedSteps();                                                   // 1
  ProcessStarts();                                                   // 2
  RunPass(Hook::Frame, [](Component* c) { c->OnFrame(); });          // 3
  ProcessRoutinesAndInvokes();                                       // 4
  for (auto& s : systems_) s->AnimatePhase(*this);                   // 5
  RunPass(Hook::LateFrame, [](Component* c) { c->OnLateFrame(); });  // 6
  ProcessDestroys();                                                 // 7
}

void Scene::RunGuiPass() {
  TL_CONTRACT(!inPass_,
              "the GUI pass was started from inside a hook or another pass: run it "
              "once per drawn frame, from the renderer");
  if (inPass_) return;
  const PassGuard guard(inPass_);
  RunPass(Hook::Gui, [](Component* c) { c->OnGui(); });
}

void Scene::ProcessDestroys() {
  // Destroying may destroy more (teardown hooks); loop until settled.
  while (!toDestroy_.empty()) {
    std::vector<ObjectRef> batch;
    // Teardown hooks that call Destroy append to the emptied queue, not to the batch being walked.
    // A handle whose object already went with its parent resolves to null and is skipped.
    batch.swap(toDestroy_);
    for (auto& ref : batch)
      if (SceneObject* o = ref.Get()) FreeObject(o);
  }
  // Closes the holes once they pass 256 and a quarter of the list: 300 in 1000 are removed, 300 in
  // 2000 wait. The stored positions must be renumbered afterwards, as FreeObject finds entries by
  // them.
  if (deadComponents_ > 256 && deadComponents_ * 4 > components_.size()) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->regIndex_ = i;
    deadComponents_ = 0;
  }
}

// Each recursive call unlinks the child from this object, which is what ends the loop below.
void Scene::FreeObject(SceneObject* o) {
  // Children first, while the parent link still exists.
  while (!o->children_.empty()) FreeObject(o->children_.back());
  // The whole object leaves the hook lists before the first teardown hook runs, and freeing_ keeps
  // a hook from putting a component back.
  for (auto& c : o->components_) {
    c->freeing_ = true;
    UpdateDispatch(c.get());
  }
  for (auto& c : o->components_) {
    DeactivateComponent(c.get());
    if (c->created_) c->OnTeardown();
    StopRoutines(c.get());
    CancelInvokes(c.get());
  }
  // Systems are told after the teardown hooks but while the object and its components still exist.
  for (auto& s : systems_) s->ObjectDestroyed(*o);
  for (auto& c : o->components_) {
    if (c->regIndex_ < components_.size() && components_[c->regIndex_] == c.get()) {
      components_[c->regIndex_] = nullptr;
      ++deadComponents_;
    }
    Unindex(c.get());
    if (c->queuedStart_)
      std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                   static_cast<Component*>(nullptr));
  }
  // Must come before the unlinking: TouchTree climbs to the root, and a detached object would
  // stamp only itself.
  o->TouchTree();
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    o->parent_ = nullptr;
  }
  if (mainCamera_ && &mainCamera_->Object() == o) mainCamera_ = nullptr;
  Slot& slot = slots_[o->index_];
  // Copied out because the reset below destroys the object that holds it.
  const uint32_t index = o->index_;
  slot.object.reset();
  // Raised before the slot can be reused, so handles to the old object do not match the next one.
  ++slot.generation;
  freeSlots_.push_back(index);
  --liveObjects_;
}

}  // namespace tl
