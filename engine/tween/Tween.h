#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class GameObject;
class Transform;
class TweenRunner;

// How a looping tween starts its next leg: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// A handle to a tween or sequence run by its scene's TweenRunner. Cheap to copy; once the tween
// has ended (or its scene is gone) every call on the handle does nothing.
//
// A tween waits its delay, then reads its start value and plays its legs on game time. Each frame
// that moves it calls OnUpdate; each finished leg calls OnStepComplete; the last leg then calls
// OnComplete. A tween whose target object is destroyed ends silently, without callbacks.
class Tween {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting. Changes nothing once the tween has started.
    Tween& SetDelay(float seconds);
    // Legs to play: count (-1: endless). Yoyo plays every other leg backwards, in reverse time.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    // Never called for endless loops, unless the tween is killed with complete = true.
    Tween& OnComplete(TweenCallback callback);

    // Stops the tween. complete: first play it to its end at once (for endless loops, to the end
    // of the current leg), firing what it passes, then run OnComplete. Safe inside any callback.
    void Kill(bool complete = false);
    bool IsActive() const;

  private:
    friend class TweenRunner;
    friend class Sequence;
    Tween(std::weak_ptr<TweenRunner*> runner, std::uint32_t index, std::uint32_t generation)
        : runner_(std::move(runner)), index_(index), generation_(generation) {}
    TweenRunner* runner() const;

    std::weak_ptr<TweenRunner*> runner_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// The value types TweenValue can interpolate.
template <typename T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
    std::same_as<T, Vec3> || std::same_as<T, Color>;

// Tweens any value reached through `getter` and `setter` towards `end`. The tween belongs to
// `target`: it ends silently when target is destroyed, so the getter and setter may refer to
// target's components directly. T comes from `end` (1.0f is a float tween, 1 an int tween);
// int tweens round to the nearest integer.
template <TweenableValue T>
Tween TweenValue(GameObject& target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

// World position, or one axis of it (the other axes stay free for other tweens).
Tween MoveTo(Transform& transform, Vec3 end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween ScaleTo(Transform& transform, Vec3 end, float duration);

// Shakes the local rotation around the rotation it has when the shake starts, and ends exactly on
// it. strength: the largest swing per axis in degrees; vibrato: swings per second; randomness:
// how far, in degrees (0 to 180), each swing may stray from a clean back-and-forth; fadeOut: the
// swings shrink to nothing over the duration.
Tween ShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
// Sets aside the memory of `count` shakes of that duration and vibrato in the scene of `owner`,
// so its first shakes allocate nothing: called when the shaking object is made, a battle's
// first hit does not.
void ReserveShakes(GameObject& owner, int count, float duration, int vibrato = 10);

// Stops every tween and sequence of `target` (see Tween::Kill); returns how many were stopped.
int KillTweensOf(GameObject& target, bool complete = false);
// Whether a tween or sequence of `target` is running (its start delay included).
bool IsTweening(const GameObject& target);

// Tweens, intervals and callbacks played one after another (Join: together with the previous
// item). A large frame that jumps over several items still plays each of them to its end, in
// order, and hands the time left over to the next. The items are fixed once the sequence starts.
// With Yoyo loops the backward legs play the tweens in reverse; callbacks inside the sequence fire
// only when it plays forward over them.
class Sequence {
  public:
    Sequence() = default;
    // A new, empty sequence that belongs to `owner`: it ends silently when owner is destroyed,
    // and stops its tweens with it.
    explicit Sequence(GameObject& owner);

    // Takes over a tween that has not started yet and belongs to no other sequence.
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);

    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& OnUpdate(TweenCallback callback);
    Sequence& OnStepComplete(TweenCallback callback);
    Sequence& OnComplete(TweenCallback callback);

    void Kill(bool complete = false) { tween_.Kill(complete); }
    bool IsActive() const { return tween_.IsActive(); }

  private:
    // Append (joined: false) or Join (true).
    Sequence& AddTween(Tween tween, bool joined);

    Tween tween_;
};

}  // namespace engine
