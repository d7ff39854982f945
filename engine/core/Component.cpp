/*
 * Keeps a component's enabled flag and hands the starting and stopping of its routines to the
 * scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or after destruction only the flag changes; the scene hears nothing.
    if (!created_ || destroyed_) return;
    if (enabled)
        scene().Enable(*this);
    else
        scene().Disable(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return scene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    scene().StopRoutine(id);
}

void Component::StopAllRoutines() {
    scene().StopRoutines(*this);
}

RoutineId Component::ScheduleCall(double seconds, std::function<void()> call) {
    // The lambda captures nothing: its arguments are copied into the coroutine's frame and outlive
    // the wait, whereas captures would die with the lambda when this method returns.
    auto routine = [](double wait, std::function<void()> fn) -> Routine {
        co_await WaitSeconds(wait);
        fn();
    };
    return StartRoutine(routine(seconds, std::move(call)));
}

}  // namespace engine
