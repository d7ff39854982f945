/*
 * Plays one named state at a time on an object: a run of sprites, or a sine wave added to its
 * local position or scale. Play selects a state and shows its first pose at once; OnUpdate then
 * advances the elapsed time and Apply turns that time into a sprite or an offset. Bob and Pulse
 * remember the offset they last added, so it can be taken out again before another state starts or
 * on Stop.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

AnimationState AnimationState::Frames(std::vector<SpritePtr> frames, float framesPerSecond,
                                      bool loop) {
    AnimationState s;
    s.kind = Kind::Frames;
    s.frames = std::move(frames);
    s.framesPerSecond = framesPerSecond;
    s.loop = loop;
    return s;
}

AnimationState AnimationState::Bob(float amplitude, float period) {
    AnimationState s;
    s.kind = Kind::Bob;
    s.amplitude = amplitude;
    s.period = period;
    return s;
}

// Here the amplitude is a fraction of the scale held when play starts, while Bob's is a distance.
AnimationState AnimationState::Pulse(float amplitude, float period) {
    AnimationState s;
    s.kind = Kind::Pulse;
    s.amplitude = amplitude;
    s.period = period;
    return s;
}

void Animator::AddState(std::string name, AnimationState state) {
    std::string problem;
    if (state.kind == AnimationState::Kind::Frames) {
        // The negated comparisons below also reject NaN, and a positive period keeps Play's
        // division finite for motions.
        if (state.frames.empty())
            problem = "has no frames";
        else if (!(state.framesPerSecond > 0))
            problem = "needs a positive frame rate";
    } else if (!(state.period > 0)) {
        problem = "needs a positive period";
    }
    if (!problem.empty()) {
        Log::Warning("Animation state " + name + " on " + gameObject().name() + " " + problem +
                     "; it is not added");
        return;
    }
    // Stopping comes first because the assignment overwrites the state that current_ points to.
    if (currentName_ == name) Stop();
    states_.insert_or_assign(std::move(name), std::move(state));
}

// A one-shot that has run out has playing_ false, so asking for it again restarts it. An unknown
// name leaves the current state running.
void Animator::Play(std::string_view name) {
    // Asked every frame to keep playing what plays: answered before the lookup.
    if (playing_ && currentName_ == name) return;
    auto found = states_.find(name);
    if (found == states_.end()) {
        if (warnedUnknown_.emplace(name).second)
            Log::Warning("Animator on " + gameObject().name() + " has no state " +
                         std::string(name));
        return;
    }
    // Must run before kind_ changes, since kind_ tells whether the old offset sits in position or
    // scale. It also keeps an old pulse out of the base scale read below.
    RemoveMotion();
    current_ = &found->second;
    kind_ = current_->kind;
    amplitude_ = current_->amplitude;
    cyclesPerSecond_ = 1.0 / current_->period;
    currentName_ = found->first;
    playing_ = true;
    elapsed_ = 0;
    if (kind_ == AnimationState::Kind::Pulse) pulseBaseScale_ = Moved().localScale();
    Apply();
}

void Animator::Stop() {
    RemoveMotion();
    // Play does not restore the sprite, so the one saved before the first Frames state survives
    // switches between states until here.
    if (spriteChanged_) {
        if (auto* renderer = Moved().gameObject().GetComponent<SpriteRenderer>())
            renderer->sprite = restSprite_;
        spriteChanged_ = false;
        restSprite_ = nullptr;
    }
    current_ = nullptr;
    currentName_.clear();
    playing_ = false;
}

void Animator::OnUpdate() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    Apply();
}

void Animator::RemoveMotion() {
    if (!current_) return;
    Transform& t = Moved();
    if (kind_ == AnimationState::Kind::Bob)
        t.setLocalPosition(t.localPosition() - appliedOffset_);
    else if (kind_ == AnimationState::Kind::Pulse)
        t.setLocalScale(t.localScale() - appliedOffset_);
    // Zeroed so that a second removal subtracts nothing.
    appliedOffset_ = {};
}

void Animator::Apply() {
    if (kind_ == AnimationState::Kind::Frames) {
        const AnimationState& s = *current_;
        auto* renderer = Moved().gameObject().GetComponent<SpriteRenderer>();
        if (!renderer) {
            Log::Warning("Animator on " + gameObject().name() + " plays " + currentName_ +
                         " but the object has no sprite renderer");
            // Stops the warning from repeating every frame.
            playing_ = false;
            return;
        }
        auto count = static_cast<long long>(s.frames.size());
        // At 10 frames per second, 0.55 s gives frame 5; with 4 frames a loop shows index 1, a
        // one-shot holds index 3 and ends.
        auto frame = static_cast<long long>(elapsed_ * s.framesPerSecond);
        if (s.loop) {
            frame %= count;
        } else if (frame >= count) {
            frame = count - 1;
            playing_ = false;
        }
        if (!spriteChanged_) {
            restSprite_ = renderer->sprite;
            spriteChanged_ = true;
        }
        renderer->sprite = s.frames[static_cast<std::size_t>(frame)];
        return;
    }
    // The phase within the period is taken in double, so a long play keeps its precision, and
    // its sine in float, the offset's own precision: a float sine costs far less.
    const double cycles = elapsed_ * cyclesPerSecond_;
    const float phase = static_cast<float>(cycles - std::floor(cycles));
    // With a period of 2 s, 2.5 s is 1.25 cycles, phase 0.25: the wave is at its full amplitude.
    float wave = amplitude_ * SinOfTurns(phase);
    Transform& t = Moved();
    Vec3 offset = kind_ == AnimationState::Kind::Bob
                      ? Vec3{0, wave, 0}
                      : Vec3{pulseBaseScale_.x * wave, pulseBaseScale_.y * wave, 0};
    // Swapping only the offset's change into the current value keeps moves made by other code
    // meanwhile.
    if (kind_ == AnimationState::Kind::Bob)
        t.setLocalPosition(t.localPosition() + offset - appliedOffset_);
    else
        t.setLocalScale(t.localScale() + offset - appliedOffset_);
    appliedOffset_ = offset;
}

}  // namespace engine
