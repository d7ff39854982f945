#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

// One named animation: either a sequence of sprites shown on the object's SpriteRenderer, or a
// procedural motion added on top of the object's pose.
struct AnimationState {
    enum class Kind {
        Frames,  // `frames` at `framesPerSecond`, looping or holding the last frame
        Bob,     // local position y offset of amplitude * sin(2 pi t / period), world units
        Pulse,   // local scale x and y grown by amplitude * sin(2 pi t / period), a fraction
    };
    Kind kind = Kind::Frames;
    std::vector<SpritePtr> frames;
    float framesPerSecond = 12;
    bool loop = true;
    float amplitude = 0;
    float period = 1;  // seconds

    static AnimationState Frames(std::vector<SpritePtr> frames, float framesPerSecond,
                                 bool loop = true);
    static AnimationState Bob(float amplitude, float period);
    static AnimationState Pulse(float amplitude, float period);
};

// Plays named states on game time. A motion is applied as an offset that is taken back before
// the next one is applied, so whatever else moves or scales the object (tweens, game code) keeps
// working underneath; Stop() takes the offset away and puts back the sprite the renderer had
// before the first frame sequence played.
class Animator : public Component {
  public:
    // The object the states move and whose sprite renderer they change: the animator's own
    // object when unset. Set it before the first Play. A unit bobs its picture, a child, so its
    // body (its collider, what searches and hits see) stays where it stands.
    Ref<Transform> picture;

    // Adds or replaces a state. A frame state without frames or a state with a non-positive rate
    // or period is refused with a warning.
    void AddState(std::string name, AnimationState state);
    bool HasState(std::string_view name) const { return states_.contains(name); }

    // Starts `name` from its beginning, unless it is already playing (then it carries on, so
    // calling Play every frame is fine). An unknown name logs a warning (once per name) and
    // keeps the current state.
    void Play(std::string_view name);
    void Stop();
    // False once stopped, and once a non-looping frame sequence has shown its last frame for a
    // frame's duration (the last frame stays).
    bool isPlaying() const { return playing_; }
    // The state last played; empty after Stop().
    const std::string& currentState() const { return currentName_; }

  protected:
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

  private:
    void Apply();
    void RemoveMotion();
    Transform& Moved() {
        Transform* target = picture.get();
        return target ? *target : transform();
    }

    std::map<std::string, AnimationState, std::less<>> states_;
    std::set<std::string, std::less<>> warnedUnknown_;
    const AnimationState* current_ = nullptr;
    // The current state's kind and motion, copied when it starts: a motion applied every frame
    // reads them beside the clock instead of in the state's own node.
    AnimationState::Kind kind_ = AnimationState::Kind::Frames;
    float amplitude_ = 0;
    double cyclesPerSecond_ = 0;
    std::string currentName_;
    bool playing_ = false;
    double elapsed_ = 0;
    Vec3 appliedOffset_{};   // what the motion has added to the position or the scale
    Vec3 pulseBaseScale_{};  // the local scale a pulse is a fraction of
    SpritePtr restSprite_;
    bool spriteChanged_ = false;  // a frame sequence replaced restSprite_
};

}  // namespace engine
