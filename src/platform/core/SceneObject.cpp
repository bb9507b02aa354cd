/*
 * Keeps one object's place in the scene tree: its local transform, its links to parent and
 * children, and whether it is active. Setters store local values and mark the subtree dirty;
 * WorldMatrix rebuilds the cached matrix when it is next read, going up through the parents.
 * Activity runs the other way, from parent to child, and RefreshActive calls the scene's
 * activation steps where the result changes. Changes to the tree's shape or components raise a
 * stamp kept at the root.
 */
#include "platform/core/SceneObject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Contract.h"
#include "platform/core/Scene.h"

namespace tl {

namespace {
// fmod keeps the sign, so -90 becomes 270. The last test catches a tiny negative such as
// -0.000001, which rounds to exactly 360 after the addition and must become 0.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
// Inverse of a parent's world matrix that stays finite when the parent is scaled to zero on
// some axis (a pop-up growing from scale 0): such an axis is taken as scale 1.
glm::mat4 SafeInverse(const SceneObject& parent) {
  const glm::mat4& m = parent.WorldMatrix();
  // A parent scaled (0, 1, 1) has determinant 0 and no inverse; its matrix is rebuilt below with
  // scale (1, 1, 1), which keeps position and rotation.
  if (std::fabs(glm::determinant(m)) > 1e-12f) return glm::inverse(m);
  glm::vec3 s = parent.LossyScale();
  for (int i = 0; i < 3; ++i)
    if (std::fabs(s[i]) < 1e-6f) s[i] = 1;
  const glm::mat4 safe = glm::translate(glm::mat4(1), parent.Position()) *
                         glm::mat4_cast(parent.Rotation()) * glm::scale(glm::mat4(1), s);
  return glm::inverse(safe);
}

}  // namespace

// Takes degrees. Applied to a vector, the product turns it about z first, then x, then y;
// EulerFromQuat relies on this same order.
glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  // Inverse of q = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // The clamp above keeps a value rounded just past 1 from turning into NaN here. Pitch comes out
  // within 90 degrees of level, so (100, 0, 0) returns as the equal turn (80, 180, 180).
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the turn into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // Looking straight up or down, yaw and roll turn about the same axis and only their
    // combination is known: (90, 30, 10) comes back as about (90, 20, 0).
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

SceneObject::SceneObject(Scene* scene, uint32_t index, uint32_t generation)
    : scene_(scene), index_(index), generation_(generation) {}

SceneObject::~SceneObject() = default;

// Under an inactive parent the flag is stored but no hook runs; it takes effect when the parent
// becomes active.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// The new state is stored before the hooks run, so they read the current value. An object's own
// components are handled before its children, both on activation and on deactivation. Templates
// and objects marked for destruction cannot become active.
void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !template_ && !destroying_;
  if (now == activeInHierarchy_) {
    // Children may still differ when only a flag above them changed; nothing to do then.
    return;
  }
  activeInHierarchy_ = now;
  if (now) {
    for (auto& c : components_) scene_->ActivateComponent(c.get());
  } else {
    for (auto& c : components_) scene_->DeactivateComponent(c.get());
  }
  for (SceneObject* child : children_) child->RefreshActive(now);
}

// Goes through the whole subtree even where it is dirty already, so the stamp rises with each
// change and not just with the first since the last read.
void SceneObject::MarkWorldDirty() {
  worldDirty_ = true;
  ++worldStamp_;
  for (SceneObject* c : children_) c->MarkWorldDirty();
}

void SceneObject::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkWorldDirty();
}
void SceneObject::SetLocalRotation(const glm::quat& q) {
  // Normalised at each set, so rounding from repeated turns does not build up and distort the
  // matrix.
  localRotation_ = glm::normalize(q);
  MarkWorldDirty();
}
void SceneObject::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkWorldDirty();
}
// Marks the subtree once, where calling the two setters would walk it twice.
void SceneObject::CopyLocalRotationAndScale(const SceneObject& from) {
  localRotation_ = from.localRotation_;
  localScale_ = from.localScale_;
  MarkWorldDirty();
}
glm::vec3 SceneObject::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

// Scale applies first, then rotation, then translation, then the parent's matrix. The reference is
// to the cache itself, so its contents change after a later move and read; copy it to keep an old
// pose.
const glm::mat4& SceneObject::WorldMatrix() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::vec3 SceneObject::Position() const { return glm::vec3(WorldMatrix()[3]); }

void SceneObject::SetPosition(const glm::vec3& world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  // Undoes the parent's transform: under a parent at (10, 0, 0) with scale 2, world (14, 0, 0) is
  // stored as local (2, 0, 0).
  const glm::mat4 inv = SafeInverse(*parent_);
  SetLocalPosition(glm::vec3(inv * glm::vec4(world, 1)));
}

// Multiplies the rotations up the chain instead of reading them from the matrix, where scale would
// be mixed in.
glm::quat SceneObject::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void SceneObject::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 SceneObject::EulerAngles() const { return EulerFromQuat(Rotation()); }

// Multiplies axis by axis and ignores rotation, so it is only approximate under a turned parent
// with uneven scale.
glm::vec3 SceneObject::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 SceneObject::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 SceneObject::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void SceneObject::SetForward(const glm::vec3& dir) {
  if (glm::length(dir) < 1e-6f) return;
  LookAt(Position() + dir);
}

void SceneObject::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 f = target - Position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 u = up;
  // When the view runs along the up vector, their cross product is nearly zero and gives no right
  // axis, so +Z stands in: looking straight up uses it with the usual +Y up.
  if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
  // Our forward is +Z: build the basis directly (glm::quatLookAt faces -Z).
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  const glm::vec3 u2 = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u2, f)));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  TL_CONTRACT(parent != this, "an object cannot be its own parent: pick another parent");
  TL_CONTRACT(!parent || !parent->IsDescendantOf(this),
              "the new parent is inside this object's own tree, which would make a cycle: "
              "detach the parent first or pick one outside the tree");
  TL_CONTRACT(!parent || &parent->GetScene() == scene_,
              "the new parent belongs to another scene: parent objects of one scene only");
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsDescendantOf(this)) return;  // no cycles
  // The world pose is read before the links change, since these calls climb through the old
  // parent.
  const glm::vec3 wp = Position();
  const glm::quat wr = Rotation();
  const glm::vec3 ws = LossyScale();
  TouchTree();  // the tree it leaves
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      const glm::mat4 inv = SafeInverse(*parent_);
      localPosition_ = glm::vec3(inv * glm::vec4(wp, 1));
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
      const glm::vec3 ps = parent_->LossyScale();
      // Divides out the new parent's scale: world 6 under 3 is stored as 2. On an axis where the
      // parent is 0 the world value is kept, which avoids dividing by zero.
      localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  if (parent_) template_ = parent_->template_;  // a detached object keeps what it was
  TouchTree();                                  // the tree it joins (or its own, now a root)
  MarkWorldDirty();
  // Comes last because it may run hooks, which should find the links, transform and stamps already
  // settled.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Only the root's counter is read, so one comparison covers changes to children and components
// anywhere in the tree.
uint32_t SceneObject::TreeStamp() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->treeStamp_;
}

void SceneObject::TouchTree() { ++Root()->treeStamp_; }

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Starts at the parent, so an object does not count as its own descendant; SetParent tests that
// case separately.
bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Looks at direct children only and returns the first match in list order.
SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// The object takes ownership and the returned pointer is a plain view of it. Registration must
// precede activation, which needs the id and hook set it assigns. On an inactive object the hooks
// wait for RefreshActive, and before Begin they wait for the scene to start.
Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  TL_CONTRACT(raw && !raw->object_,
              "add a newly made component: a null one or one already on an object cannot be");
  raw->object_ = this;
  components_.push_back(std::move(component));
  typeCache_.clear();
  TouchTree();
  scene_->RegisterComponent(raw);
  if (activeInHierarchy_) scene_->ActivateComponent(raw);
  return raw;
}

}  // namespace tl
