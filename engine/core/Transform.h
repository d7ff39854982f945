#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and the ordered children.
// The world pose is cached: a change to the local values or the parent marks this transform and
// its descendants stale, and the next read recomputes only the stale ones, parents first.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or null when there is none.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Room for `count` children, so attaching that many later allocates nothing (a muzzle that
    // holds its unit's shots in flight, say).
    void ReserveChildren(int count) { children_.reserve(static_cast<std::size_t>(count)); }
    bool IsChildOf(const Transform& ancestor) const;

    // Re-parents under `newParent` (null: the scene root). With keepWorldPose the world position,
    // rotation and scale stay as they were; otherwise the local values stay.
    void SetParent(Transform* newParent, bool keepWorldPose = true);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        // Writing the position it already has (the UI writes every node's, every frame) keeps
        // the world poses derived from it: they would come out the same.
        if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
        localPosition_ = p;
        MarkWorldStale();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat r) {
        localRotation_ = r;
        MarkTurned();
        MarkWorldStale();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        MarkWorldStale();
    }

    Vec3 position() const {
        RefreshWorld();
        return worldPosition_;
    }
    void setPosition(Vec3 world);
    Quat rotation() const {
        RefreshWorld();
        return worldRotation_;
    }
    void setRotation(Quat world);
    // The world scale, as a product of the local scales (exact without rotated, non-uniform
    // parents).
    Vec3 lossyScale() const {
        RefreshWorld();
        return worldScale_;
    }

    // Changes whenever the world rotation may have changed (a rotation set here or on an
    // ancestor, a new parent), so a reader can keep what it derived from the rotation until then.
    std::uint64_t turns() const { return turns_; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

  private:
    // A stale transform's descendants are all stale too, so marking stops at a stale one.
    void MarkWorldStale();
    // Unlike staleness, every descendant's count moves, as each reader compares its own.
    void MarkTurned();
    void RefreshWorld() const {
        if (worldStale_) ComputeWorld();
    }
    void ComputeWorld() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    std::uint64_t turns_ = 0;
    mutable bool worldStale_ = false;  // the world pose above equals the local one at first
};

}  // namespace engine
