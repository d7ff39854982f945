#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
struct LayerGrid;

// The colliders of one scene. In the physics phase of each frame it moves every collider to its
// object's transform, finds the contacts that began, and then reports each one once, to every
// component of both objects (disabled ones too, so a component can switch itself on in response):
// OnTriggerBegin(other) when either collider is a trigger, OnCollisionBegin(other) otherwise.
// Contacts are reported in the order the colliders were made, the earlier-made side first.
// Colliders on one object never touch each other. A contact
// whose object was destroyed or deactivated (or whose collider was disabled) by an earlier report
// of the same frame is dropped, and such an object hears nothing more. Nothing happens while game
// time stands still (a zero frame time).
class PhysicsWorld : public SceneService {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase) override;

    // See Physics::OverlapCircleAll.
    std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius,
                                            std::uint32_t layerMask = LayerMask::kEverything);
    // See Physics::NearestInCircle.
    Collider* NearestInCircle(Vec2 centre, float radius,
                              std::uint32_t layerMask = LayerMask::kEverything);
    // See Physics::OverlapCircleFromGrid.
    void OverlapCircleFromGrid(Vec2 centre, float radius, std::uint32_t layerMask,
                               std::vector<Collider*>& hits);

  private:
    friend class Collider;
    struct Impl;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // The nearest-query grid of `layer`, rebuilt first when stale.
    LayerGrid& GridOf(int layer);

    std::unique_ptr<Impl> impl_;
};

// Scene queries.
class Physics {
  public:
    Physics() = delete;

    // The colliders on the layers in `layerMask` that overlap the circle, in the order the
    // colliders were created. Only colliders that take part count (enabled, on active objects);
    // objects destroyed this frame still count until the frame ends. Positions are current: any
    // move or shape change made since the last physics step is taken into account.
    static std::vector<Collider*> OverlapCircleAll(
        Scene& scene, Vec2 centre, float radius, std::uint32_t layerMask = LayerMask::kEverything);

    // Of the colliders OverlapCircleAll would return, the one whose object's position is nearest
    // to `centre` (the first in that order on a tie), or null. It answers from a grid per layer
    // over the positions the world last took from the transforms (at the physics step, or at an
    // overlap query since), so a move made after that is not seen yet; colliders added or removed
    // since are. It visits only the grid cells near the answer, not every collider in the circle.
    static Collider* NearestInCircle(Scene& scene, Vec2 centre, float radius,
                                     std::uint32_t layerMask = LayerMask::kEverything);

    // OverlapCircleAll's answer (same colliders, same order) from the grids NearestInCircle
    // uses, so with the positions the world last took from the transforms, written into `hits`
    // (emptied first): a warm query allocates nothing.
    static void OverlapCircleFromGrid(Scene& scene, Vec2 centre, float radius,
                                      std::uint32_t layerMask, std::vector<Collider*>& hits);
};

}  // namespace engine
