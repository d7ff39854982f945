/*
 * Re-parents transforms and converts between local and world poses on demand. The setters store
 * local values and mark the subtree stale; the next world read goes through ComputeWorld, which
 * uses the parent's accessors and so refreshes stale ancestors first. World setters convert their
 * argument through the parent and pass it to the local setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// A zero divisor yields 0, so a parent flattened on one axis puts no infinity into local values: 6
// / 3 is 2, 6 / 0 is 0.
Vec3 DivideSafe(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the parent changes, because these values come from the old chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    owner_.RefreshActiveInHierarchy();
    ++owner_.scene().treeVersion_;
    // Marked here because the setters below may not do it: keepWorldPose can be false, and
    // setLocalPosition returns early when the value is unchanged.
    MarkTurned();
    MarkWorldStale();
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        setLocalScale(parent_ ? DivideSafe(worldScale, parent_->lossyScale()) : worldScale);
    }
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* child : children_) child->MarkWorldStale();
}

void Transform::MarkTurned() {
    ++turns_;
    for (Transform* child : children_) child->MarkTurned();
}

void Transform::ComputeWorld() const {
    if (parent_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = parent_->rotation() * localRotation_;
        worldScale_ = parent_->lossyScale().Scaled(localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    setLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + rotation().Rotate(local.Scaled(lossyScale()));
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. With x position 10,
// scale 2 and no rotation, local 3 maps to 16, and back as (16 - 10) / 2 = 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return DivideSafe(rotation().Inverse().Rotate(world - position()), lossyScale());
}

}  // namespace engine
