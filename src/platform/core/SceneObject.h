#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace tl {

class Scene;

// An object of the scene: name, tag, layer, an active flag, a transform, a parent and
// children, and the components that sit on it. Made and destroyed only through Scene.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Scene& GetScene() const { return *scene_; }
  ObjectRef Ref() { return ObjectRef(this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Shown/hidden. A hidden object and everything under it runs nothing and touches nothing.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsTemplate() const { return template_; }
  bool IsDestroying() const { return destroying_; }

  // Transform. Rotations are quaternions; Euler angles are degrees, reported in [0, 360),
  // applied yaw (y), then pitch (x), then roll (z).
  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  // Takes another object's local rotation and scale as they are (no second normalising, which
  // could move the last bit): two objects so matched stand exactly alike.
  void CopyLocalRotationAndScale(const SceneObject& from);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  glm::vec3 LossyScale() const;
  glm::vec3 Forward() const;              // world +Z of the object
  glm::vec3 Right() const;                // world +X
  glm::vec3 Up() const;                   // world +Y
  void SetForward(const glm::vec3& dir);  // turns the object to face dir (default up)
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  const glm::mat4& WorldMatrix() const;
  // Bumped whenever this object's world transform may have changed (self or an ancestor).
  uint32_t WorldStamp() const { return worldStamp_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  // Re-parents; keepWorld keeps the world pose, otherwise the local values stay.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  void DetachFromParent() { SetParent(nullptr, true); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  SceneObject* Root();
  bool IsDescendantOf(const SceneObject* ancestor) const;
  SceneObject* FindChild(const std::string& name) const;  // direct children only
  // Bumped on the root whenever an object joins or leaves its tree or any object in it gains a
  // component: lets a walker keep what it learned about the tree until then.
  uint32_t TreeStamp() const;

  // Components.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  // The first component of type T (or derived from it). Components are only ever added, so
  // the answer per type is kept until the next one arrives: no cast search on the frame path.
  template <class T>
  T* Get() const {
    const std::type_info* key = &typeid(T);
    for (const auto& e : typeCache_)
      if (e.first == key) return static_cast<T*>(e.second);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    typeCache_.emplace_back(key, const_cast<void*>(static_cast<const void*>(found)));
    return found;
  }
  template <class T>
  T* GetInChildren() const;  // this object first, then depth first
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class CloneMap;
  friend class ObjectRef;
  SceneObject(Scene* scene, uint32_t index, uint32_t generation);
  void MarkWorldDirty();
  void RefreshActive(bool parentActive);
  void TouchTree();

  Scene* scene_;
  uint32_t index_;
  uint32_t generation_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool template_ = false;
  bool destroying_ = false;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable bool worldDirty_ = true;
  uint32_t worldStamp_ = 1;
  uint32_t treeStamp_ = 1;  // meaningful on a root
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<std::pair<const std::type_info*, void*>> typeCache_;  // Get<T> answers
};

template <class T>
T* SceneObject::GetInChildren() const {
  if (T* t = Get<T>()) return t;
  for (SceneObject* c : children_)
    if (T* t = c->GetInChildren<T>()) return t;
  return nullptr;
}

// Euler helpers shared with tweens and tests.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

}  // namespace tl
