#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Scene;
class Transform;

using RoutineId = std::uint64_t;

// Behaviour attached to a GameObject. The steps are called by the scene in this order:
// OnCreate once (when created on an active object, or when its object is first activated),
// OnEnable/OnDisable around each active period, OnStart once before the first OnUpdate, OnUpdate
// every frame while active and enabled, OnDestroy once when the object is destroyed (only if
// OnCreate ran). Contact steps are called after the physics step.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // Kept beside the object pointer, so asking for it reads nothing of the object.
    Scene& scene() const { return *scene_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs `routine` now up to its first wait; it then resumes in the routine phase of each frame
    // until it ends, is stopped, or this component is deactivated or destroyed. Starting a
    // routine on an inactive component logs a warning and does nothing (returns 0).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls `call` after `seconds` of game time, unless this component is deactivated or
    // destroyed first. The same mechanism as routines.
    RoutineId ScheduleCall(double seconds, std::function<void()> call);

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // A component that does not override it is never called for it again: the frame loop then
    // skips it without a look at its object's hierarchy.
    virtual void OnUpdate() { updates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  public:
    // Called by the physics world when a contact with `other` begins.
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnCollisionBegin(Collider& /*other*/) {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    Scene* scene_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;           // OnEnable ran and OnDisable has not
    bool startQueued_ = false;             // in the scene's list of first-frame steps to run
    bool updates_ = true;                  // cleared by the empty OnUpdate
    std::uint64_t registrationIndex_ = 0;  // its place in the scene's list of components
    // Routines of this component not yet stopped, and a slot index at or before the first of
    // them, so stopping them all looks only at the scene's slots from there on.
    std::size_t liveRoutines_ = 0;
    std::size_t firstRoutineSlot_ = 0;
};

}  // namespace engine
