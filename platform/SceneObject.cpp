/*
 * Keeps the object tree and works out world placement from it. A node is owned by its parent's
 * child list, by the scene's root list, or, for a template root, by whoever holds its unique_ptr;
 * the parent pointer upward is a plain one. Calls that change activity, components or parent pass
 * the subtree to Scene::Refresh when the scene is involved, while templates just store the change.
 * Transforms are stored local, and world values are computed on each request by walking the
 * parents, so nothing cached can go stale.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
// Shared by all objects, so versions of different objects can be compared. It starts level with a
// new object's version, and the first touch yields 2.
uint64_t g_transformClock = 1;
}

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(name));
  SceneObject* raw = o.get();
  // A null parent falls through to Adopt and makes a root.
  if (parent && !parent->InScene()) {
    // A child of a template stays outside the scene with its template.
    raw->m_detached = true;
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(o));
    return raw;
  }
  Scene::Current().Adopt(std::move(o), parent);
  return raw;
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(const std::string& name) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(name));
  o->m_detached = true;
  return o;
}

// Members are destroyed after this body, so the tokens end while components and children still
// exist. Children end theirs in their own destructors.
SceneObject::~SceneObject() {
  m_life.End();
  for (auto& c : m_components) c->m_life.End();
}

std::string SceneObject::Path() const {
  return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->m_parent)
    if (!o->m_active) return false;
  return true;
}

// Asks the topmost ancestor, so moving a subtree in or out changes the answer for every descendant
// without touching them.
bool SceneObject::InScene() const {
  const SceneObject* o = this;
  while (o->m_parent) o = o->m_parent;
  return o->m_isRoot;
}

void SceneObject::SetActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  // The whole subtree is refreshed, because descendants' ActiveInHierarchy depends on this flag
  // too.
  if (InScene()) Scene::Current().Refresh(this);
}

void SceneObject::SetLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(m_children.size());
  for (auto& c : m_children) out.push_back(c.get());
  return out;
}

// An object found in no list, such as a template root, also reports 0.
int SceneObject::SiblingIndex() const {
  if (m_parent) {
    for (size_t i = 0; i < m_parent->m_children.size(); i++)
      if (m_parent->m_children[i].get() == this) return int(i);
    return 0;
  }
  auto roots = Scene::Current().Roots();
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : int(it - roots.begin());
}

// The index counts positions after this object has been taken out: in [A, B, C], A moved to 1
// gives [B, A, C]. Too large an index lands last, a negative one first.
void SceneObject::SetSiblingIndex(int index) {
  auto& list = m_parent ? m_parent->m_children : Scene::Current().m_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
  auto& list = m_parent ? m_parent->m_children : Scene::Current().m_roots;
  // The size still includes this object, so it is one too high; the clamp after removal corrects
  // it. With three siblings, 3 becomes 2.
  SetSiblingIndex(int(list.size()));
}

// Inactive children are found too, and the first of several equal names wins. Empty parts are
// skipped: "a//b" equals "a/b", and an empty path returns this object.
SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const SceneObject* next = nullptr;
      for (auto& c : cur->m_children)
        if (c->m_name == part) { next = c.get(); break; }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::AppendDetachedChild(std::unique_ptr<SceneObject> child) {
  // A parent in the scene needs the full Adopt, so that the child's components get their
  // lifecycle.
  if (InScene()) {
    return Scene::Current().Adopt(std::move(child), this);
  }
  SceneObject* raw = child.get();
  raw->m_parent = this;
  raw->m_isRoot = false;
  raw->m_detached = true;
  m_children.push_back(std::move(child));
  return raw;
}

// An object counts as its own descendant; SetParent relies on this to refuse parenting an object
// to itself.
bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->m_parent)
    if (o == ancestor) return true;
  return false;
}

// Hands ownership to the caller, who must store the result or the subtree is destroyed. Returns
// null if neither the parent's list nor the root list holds the object.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = m_parent ? m_parent->m_children : Scene::Current().m_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  auto self = std::move(*it);
  list.erase(it);
  m_parent = nullptr;
  m_isRoot = false;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == m_parent) return;
  if (parent && parent->IsDescendantOf(this)) {
    Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant " + parent->Path());
    return;
  }
  // World values must be read before detaching, which clears the parent they are computed from.
  Vec3 worldPos = Position();
  float worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool wasInScene = InScene();
  auto self = DetachFromParent();
  if (!self) return;
  if (parent) {
    m_parent = parent;
    parent->m_children.push_back(std::move(self));
  } else {
    m_isRoot = true;
    m_detached = false;
    Scene::Current().m_roots.push_back(std::move(self));
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A parent axis of 0
    // gives 0 instead of a division by zero.
    Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    m_localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  // Needed even when the local values stay, since a new parent changes the world placement. It
  // also covers the scale written directly above.
  TouchTransform();
  // A move out of the scene affects the lifecycle as well, so the earlier state counts too.
  if (InScene() || wasInScene) Scene::Current().Refresh(this);
}

// --- transform ----------------------------------------------------------------

void SceneObject::TouchTransform() { m_transformVersion = ++g_transformClock; }

// The clock only rises, so touching this object or an ancestor lifts the maximum: own version 5
// under a parent just touched at 9 gives 9.
uint64_t SceneObject::TransformVersion() const {
  uint64_t v = 0;
  for (const SceneObject* o = this; o; o = o->m_parent) v = std::max(v, o->m_transformVersion);
  return v;
}

void SceneObject::SetLocalPosition(Vec3 p) { m_localPosition = p; TouchTransform(); }
void SceneObject::SetLocalRotation(float d) { m_localRotation = d; TouchTransform(); }
void SceneObject::SetLocalScale(Vec3 s) { m_localScale = s; TouchTransform(); }

// 2x3 affine [a c tx; b d ty] from the root down.
void SceneObject::WorldMatrix(float m[6]) const {
  // Scale applies first, then rotation, then translation. At 90 degrees with scale (2, 1), the
  // local point (1, 0) lands at (0, 2) plus the position.
  float local[6];
  float r = m_localRotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  local[0] = cs * m_localScale.x; local[1] = sn * m_localScale.x;
  local[2] = -sn * m_localScale.y; local[3] = cs * m_localScale.y;
  local[4] = m_localPosition.x; local[5] = m_localPosition.y;
  if (!m_parent) { std::copy(local, local + 6, m); return; }
  float p[6];
  m_parent->WorldMatrix(p);
  // Parent times local, with an implied last row of 0 0 1; that is why the parent's translation
  // enters just the last two terms.
  m[0] = p[0] * local[0] + p[2] * local[1];
  m[1] = p[1] * local[0] + p[3] * local[1];
  m[2] = p[0] * local[2] + p[2] * local[3];
  m[3] = p[1] * local[2] + p[3] * local[3];
  m[4] = p[0] * local[4] + p[2] * local[5] + p[4];
  m[5] = p[1] * local[4] + p[3] * local[5] + p[5];
}

Vec2 SceneObject::TransformPoint(Vec2 l) const {
  float m[6];
  WorldMatrix(m);
  return {m[0] * l.x + m[2] * l.y + m[4], m[1] * l.x + m[3] * l.y + m[5]};
}

Vec2 SceneObject::InverseTransformPoint(Vec2 w) const {
  float m[6];
  WorldMatrix(m);
  // The determinant nears zero when a scale in the chain collapses an axis. No inverse exists
  // then, and the answer is the origin.
  float det = m[0] * m[3] - m[2] * m[1];
  if (std::fabs(det) < 1e-12f) return {};
  float x = w.x - m[4], y = w.y - m[5];
  return {(m[3] * x - m[2] * y) / det, (-m[1] * x + m[0] * y) / det};
}

Vec2 SceneObject::TransformDirection(Vec2 l) const {
  float r = Rotation() * kDeg2Rad;
  return {l.x * std::cos(r) - l.y * std::sin(r), l.x * std::sin(r) + l.y * std::cos(r)};
}

// x and y pass through the parent's full matrix, while z is a plain sum of local z values,
// untouched by scale.
Vec3 SceneObject::Position() const {
  float z = 0;
  for (const SceneObject* o = this; o; o = o->m_parent) z += o->m_localPosition.z;
  if (!m_parent) return m_localPosition;
  return Vec3(m_parent->TransformPoint(m_localPosition.XY()), z);
}

// Mirrors Position: with ancestors' z summing to 3, a world z of 5 is stored as 2. Under a
// collapsed parent, x and y become 0.
void SceneObject::SetPosition(Vec3 p) {
  if (!m_parent) { SetLocalPosition(p); return; }
  float pz = 0;
  for (const SceneObject* o = m_parent; o; o = o->m_parent) pz += o->m_localPosition.z;
  SetLocalPosition(Vec3(m_parent->InverseTransformPoint(p.XY()), p.z - pz));
}

// The sum is not wrapped: 350 under 20 gives 370.
float SceneObject::Rotation() const {
  float r = 0;
  for (const SceneObject* o = this; o; o = o->m_parent) r += o->m_localRotation;
  return r;
}

void SceneObject::SetRotation(float d) { SetLocalRotation(d - (m_parent ? m_parent->Rotation() : 0)); }

// Multiplies local scales per axis and ignores rotation, so skew from a rotated child under an
// uneven parent is not expressed.
Vec3 SceneObject::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const SceneObject* o = this; o; o = o->m_parent)
    s = {s.x * o->m_localScale.x, s.y * o->m_localScale.y, s.z * o->m_localScale.z};
  return s;
}

// --- components ----------------------------------------------------------------

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set and the component listed before Refresh, which walks the object's components.
  // Outside the scene it is just stored.
  Component* raw = c.get();
  raw->m_object = this;
  m_components.push_back(std::move(c));
  if (InScene()) Scene::Current().Refresh(this);
  return raw;
}

void SceneObject::Destroy(SceneObject* o) {
  if (!o || o->m_destroyPending) return;
  if (!o->InScene()) {
    Log::Warning("Destroy: " + o->Path() + " is a template outside the scene; ignored");
    return;
  }
  // Set before queueing, so a repeated Destroy returns early and the object is queued once.
  o->m_destroyPending = true;
  Scene::Current().QueueDestroy(o);
}
