/*
 * Keeps a pose relative to the parent and works out world values on each read by walking up the
 * parent chain, so a change to an ancestor shows in its descendants without any update pass. World
 * setters go the other way: they convert their argument into the parent's frame and store only
 * local fields. The hierarchy is held twice, in parent_ and in the parent's children_, and
 * SetParent changes both together.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"

namespace engine {

void Transform::Describe(TypeBuilder<Transform>& t) {
  t.Base<Component>();
  t.Field("localPosition", &Transform::localPosition_);
  t.Field("localRotation", &Transform::localRotation_);
  t.Field("localScale", &Transform::localScale_);
}

glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(localRotation_); }
// Only the quaternion is stored, so the angles read back can differ from those set while meaning
// the same rotation.
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation_ = EulerDegrees(d); }

// Scale acts first, then rotation, then translation; TransformPoint repeats this order without
// matrices.
glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Its own rotation and scale do not move its origin. Under an unrotated root at (10, 0, 0) with
// scale 2, local (1, 0, 0) gives (12, 0, 0).
glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
glm::vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
// Multiplies axis by axis and ignores rotations between levels.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Solves parent rotation * local = world for local. Only the parented case normalizes; a root
// stores the quaternion as given.
void Transform::SetRotation(const glm::quat& world) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerDegrees(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// The recursion undoes the outermost ancestor first, then each level down to this one.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to zero has no inverse; its coordinate becomes 0 instead of infinity.
  auto safe = [](float s) { return s == 0.f ? 0.f : 1.f / s; };
  return v * glm::vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& f) { SetRotation(LookRotation(f)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& upDir) {
  glm::vec3 d = target - position();
  // A target at this position gives no direction, so the rotation stays.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, upDir));
}

// A local delta is rotated but not scaled, so its length stays in world units.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat r = EulerDegrees(eulerDegrees);
  // Multiplying on the left turns about world axes, on the right about the object's own.
  if (worldSpace) SetRotation(glm::normalize(r * rotation()));
  else localRotation_ = glm::normalize(localRotation_ * r);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make each walk up the parent chain endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("SetParent: " + GetName() + " cannot become a child of its own descendant " + parent->GetName());
    return;
  }
  // Read before the links change, because these values are computed through the old parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPositionAndRotation(wp, wr);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
    // World scale 4 under a parent of 2 gives local 2; a zero parent axis keeps the world value.
    auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && gameObject().scene()) rt->OnParentChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    if (Scene* s = gameObject().scene()) {
      auto it = std::find(s->roots.begin(), s->roots.end(), &gameObject());
      return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
    }
    return 0;
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The index counts after removal: moving A to 1 in A, B, C gives B, A, C. Indices out of range go
// to the nearest end, and roots are left alone.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  size_t at = std::min(static_cast<size_t>(std::max(index, 0)), v.size());
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// The walk starts at this transform, so it counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// An empty path returns this transform. Each step takes the first child with a matching name and
// never backtracks to a later one of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (!c->gameObject().IsPendingDestroy() && c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

std::string Transform::HierarchyPath() const {
  std::string path = gameObject().name();
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
  return path;
}

void Transform::DetachChildren() {
  // Iterates over a copy, since SetParent erases from children_.
  for (Transform* c : std::vector<Transform*>(children_)) c->SetParent(nullptr, true);
}

}  // namespace engine
