#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class GameObject;
struct LayerGrid;

// A collider that a grid query found, as the grid holds it: its creation index (the order of
// the answers) and its object, so a caller that sorts or filters many of them follows no
// pointer to get there.
struct GridHit {
    std::uint64_t creation;
    GameObject* object;
};

// The colliders of one scene. In the physics phase of each frame it moves every collider to its
// object's transform, finds the contacts that began, and then reports each one once, to every
// component of both objects (disabled ones too, so a component can switch itself on in response):
// OnTriggerBegin(other) when either collider is a trigger, OnCollisionBegin(other) otherwise.
// Contacts are reported in the order the colliders were made, the earlier-made side first (those
// of passive layers after the others: see SetLayerPassive).
// Colliders on one object never touch each other, nor do colliders on layers that the game has
// told not to touch (SetLayersTouch): such pairs are filtered out before Box2D makes a contact,
// so a crowd on one layer costs nothing per pair. A contact whose object was destroyed or
// deactivated (or whose collider was disabled) by an earlier report of the same frame is dropped,
// and such an object hears nothing more. Nothing happens while game time stands still (a zero frame
// time).
class PhysicsWorld : public SceneService {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnPhase(FramePhase phase) override;

    // Whether colliders on layers `a` and `b` make contacts with each other (symmetric; every pair
    // of layers does until told otherwise). The game declares its matrix when it builds a scene;
    // it may change it at any time: pairs that stop touching end without a report, overlapping
    // pairs that start touching begin a contact at the next step. A layer outside 0 to 31 is
    // logged as an error and changes nothing. Moving an object to another layer takes effect at
    // the next step.
    void SetLayersTouch(int a, int b, bool touch);
    bool LayersTouch(int a, int b) const;
    // Colliders on a passive layer make contacts only with colliders on layers that are not
    // passive (the movers), which carry the cost of finding them: a crowd on a passive layer,
    // touched by a few movers, costs the step little. Passive colliders are not in Box2D at all.
    // After Box2D's step, each mover's bounds are looked up in the nearest-query grids of the
    // passive layers its layer touches, and every passive collider whose shape overlaps the
    // mover's is paired with it. The world keeps the pairs of the last step; a pair that is new
    // begins a contact, reported like Box2D's (same calls, trigger or collision, once), after all
    // of Box2D's contacts of the step, ordered the same way (earlier-made side first, pairs by
    // the creation of both sides). A pair ends, without a report, at the first step its shapes no
    // longer overlap or its layers no longer touch, or when either collider stops taking part
    // (disabled, its object deactivated or destroyed); a layer change that keeps the layers
    // touching keeps the pair, as in Box2D. Overlap is exact for circles and boxes, touching
    // included; Box2D also counts a gap under about 1e-6 units as touching, which the grids do not
    // (the same rule as the overlap queries). Takes effect at the next step; a collider moving
    // between a passive layer and one that is not leaves its pairs, and those still overlapping
    // then begin their contacts again.
    void SetLayerPassive(int layer, bool passive);

    // See Physics::OverlapCircleAll.
    std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius,
                                            std::uint32_t layerMask = LayerMask::kEverything);
    // See Physics::NearestInCircle.
    Collider* NearestInCircle(Vec2 centre, float radius,
                              std::uint32_t layerMask = LayerMask::kEverything);
    // See Physics::OverlapCircleFromGrid.
    void OverlapCircleFromGrid(Vec2 centre, float radius, std::uint32_t layerMask,
                               std::vector<GridHit>& hits);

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
    // overlap query since), so a move made after that is not seen yet, nor a change of layer
    // before the next frame; colliders added or removed since are. On a large layer it visits
    // only the grid cells near the answer; a small one is scanned in one packed pass over its
    // positions, and only the nearest few are compared in full.
    static Collider* NearestInCircle(Scene& scene, Vec2 centre, float radius,
                                     std::uint32_t layerMask = LayerMask::kEverything);

    // OverlapCircleAll's answer (the same colliders, each given by its creation index and its
    // object, in no set order: sorted by creation index they come in OverlapCircleAll's) from the
    // grids NearestInCircle uses, so with the positions the world last took from the transforms,
    // written into `hits` (emptied first): a warm query allocates nothing.
    static void OverlapCircleFromGrid(Scene& scene, Vec2 centre, float radius,
                                      std::uint32_t layerMask, std::vector<GridHit>& hits);
};

}  // namespace engine
