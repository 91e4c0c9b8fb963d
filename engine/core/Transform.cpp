/*
 * Keeps each pose relative to the parent and derives world values on request by walking up the
 * parent links; nothing is cached, so a change to an ancestor shows at the next read. World
 * setters go the other way, converting through the inverse of the parent's pose before storing a
 * local value. The tree is held twice, as a parent pointer and as a child list, and SetParent
 * changes both together.
 */
#include "engine/core/Transform.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Brings an angle into [0, 360): 725 becomes 5, and -90 keeps its sign through fmod and then
// becomes 270.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // fmod of a value a hair below 360 can round to 360 itself.
    if (w >= 360.0f) w -= 360.0f;
    // Report tiny negative noise (from float round-off around 0) as 0, not 359.99999.
    if (w > 359.9999f) w = 0.0f;
    return w;
}
}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. ToEuler's formulas are derived from this order, so the two
    // must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm stores matrices by column; this lets the formulas below be written as row, column.
    auto at = [&](int row, int col) { return m[col][row]; };
    // Round-off can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is reached about a quarter of a degree from vertical; nearer than that, the atan2
    // arguments are too close to zero to separate y from z.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis; report it all as y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    // The parent's matrix stands on the left, so a point takes the local scale, rotation and
    // offset first and then each ancestor's in turn.
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10) / 2 =
    // 2. A zero scale among the ancestors has no inverse.
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // Solves parent * local = world for local, so that rotation() gives back the requested value.
    localRotation = parentTransform ? glm::inverse(parentTransform->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

glm::vec3 Transform::lossyScale() const {
    // A plain product per axis that ignores rotation, so it is not exact under a rotated parent
    // with uneven scale.
    return parentTransform ? parentTransform->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Uses rotation alone: the length of the vector is kept, and position and scale play no part.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose and activity must be read before the links change, because they are computed
    // through the old parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        // The setters already convert through the new parent here. Scale is divided out
        // separately: world scale 6 under a parent of scale 2 is stored as 3.
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        localScale = worldScale / parentScale;
    }
    gameObject()->HierarchyActivityChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->gameObject()->name == head) {
            if (slash == std::string::npos) return child;
            // When the rest of the path fails under this child, the search goes on, so a later
            // sibling of the same name can still match.
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& s = parentTransform->children;
    // Taken out first, so the index counts positions among the remaining siblings: in A, B, C,
    // moving A to 2 gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
