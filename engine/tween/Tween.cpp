#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

// ---- handles

TweenRunner* Tween::runner() const {
    std::shared_ptr<TweenRunner*> runner = runner_.lock();
    return runner ? *runner : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this)) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this); n && !n->begun) n->delay = TweenRunner::ToTicks(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRunner* r = runner()) {
        if (auto* n = r->Find(*this)) {
            n->loops = count < 0 ? -1 : std::max(count, 1);
            n->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this)) n->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this)) n->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this)) n->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenRunner* r = runner())
        if (auto* n = r->Find(*this)) r->Kill(*n, complete);
}

bool Tween::IsActive() const {
    TweenRunner* r = runner();
    auto* n = r ? r->Find(*this) : nullptr;
    return n && TweenRunner::TargetAlive(*n);
}

Sequence::Sequence(GameObject& owner)
    : tween_(owner.scene().Service<TweenRunner>().AddSequence(owner)) {}

Sequence& Sequence::AddTween(Tween tween, bool joined) {
    if (TweenRunner* r = tween_.runner()) {
        TweenRunner::Item item;
        item.kind = TweenRunner::Item::Kind::Tween;
        item.joined = joined;
        r->AddItem(tween_, std::move(item), &tween);
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return AddTween(std::move(tween), false);
}

Sequence& Sequence::Join(Tween tween) {
    return AddTween(std::move(tween), true);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRunner* r = tween_.runner()) {
        TweenRunner::Item item;
        item.kind = TweenRunner::Item::Kind::Interval;
        item.span = TweenRunner::ToTicks(seconds);
        r->AddItem(tween_, std::move(item), nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenRunner* r = tween_.runner()) {
        TweenRunner::Item item;
        item.kind = TweenRunner::Item::Kind::Callback;
        item.callback = std::move(callback);
        r->AddItem(tween_, std::move(item), nullptr);
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    tween_.SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    tween_.SetLoops(count, type);
    return *this;
}

Sequence& Sequence::OnUpdate(TweenCallback callback) {
    tween_.OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnStepComplete(TweenCallback callback) {
    tween_.OnStepComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(TweenCallback callback) {
    tween_.OnComplete(std::move(callback));
    return *this;
}

// ---- value tweens

namespace {

// Exact at both ends (a + (b - a) * t can miss b at t = 1).
float Mix(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
int Mix(int a, int b, float t) {
    return static_cast<int>(
        std::lround(static_cast<double>(a) * (1.0 - t) + static_cast<double>(b) * t));
}
Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

template <typename T>
class ValueTweener final : public Tweener {
  public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}
    void Begin() override {
        if (getter_) start_ = getter_();
    }
    void Apply(float t) override {
        if (setter_) setter_(Mix(start_, end_, t));
    }

  private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_, end_;
};

// Swings through a path of rotation offsets (degrees, around the start rotation) that begins and
// ends with no offset. Its path's buffer goes back to the runner for the scene's next shake.
class RotationShake final : public Tweener {
  public:
    RotationShake(Transform& transform, TweenRunner& runner, std::vector<Vec3> path)
        : transform_(transform), runner_(runner), path_(std::move(path)) {}
    ~RotationShake() override { runner_.GiveBackPath(std::move(path_)); }
    void Begin() override { start_ = transform_.localRotation(); }
    void Apply(float t) override {
        if (!(t > 0 && t < 1)) {  // both ends of the path are the start rotation itself
            transform_.setLocalRotation(start_);
            return;
        }
        const float x = t * static_cast<float>(path_.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(x), path_.size() - 2);
        const Vec3 offset = Lerp(path_[i], path_[i + 1], x - static_cast<float>(i));
        transform_.setLocalRotation(start_ * Quat::Euler(offset));
    }

  private:
    Transform& transform_;
    TweenRunner& runner_;
    std::vector<Vec3> path_;
    Quat start_;
};

int ShakeSwings(float duration, int vibrato) {
    constexpr double kMaxSwings = 10000;
    const double wanted = std::max(vibrato, 0) * static_cast<double>(std::max(duration, 0.0f));
    return static_cast<int>(std::clamp(std::round(wanted), 1.0, kMaxSwings));
}

// Fills `path` (emptied) with the swings of a shake, and its still ends.
std::vector<Vec3> ShakePath(std::vector<Vec3> path, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    const int swings = ShakeSwings(duration, vibrato);
    const float spread = std::isnan(randomness) ? 0 : std::clamp(randomness, 0.0f, 180.0f);
    path.reserve(static_cast<std::size_t>(swings) + 2);
    path.push_back({});
    for (int k = 1; k <= swings; ++k) {
        const float amplitude =
            fadeOut ? static_cast<float>(swings - k + 1) / static_cast<float>(swings) : 1;
        // Every other swing points the opposite way; randomness turns it off that line.
        const float base = k % 2 == 1 ? 0.0f : 180.0f;
        auto swing = [&](float axisStrength) {
            float angle = base + Random::Range(-spread, spread);
            return axisStrength * amplitude * std::cos(angle * kDegToRad);
        };
        path.push_back({swing(strength.x), swing(strength.y), swing(strength.z)});
    }
    path.push_back({});
    return path;
}

TweenRunner& RunnerOf(GameObject& object) {
    return object.scene().Service<TweenRunner>();
}

Tween MoveAxis(Transform& transform, float Vec3::*axis, float end, float duration) {
    Transform* t = &transform;
    return TweenValue<float>(
        transform.gameObject(), [t, axis] { return t->position().*axis; },
        [t, axis](float value) {
            Vec3 p = t->position();
            p.*axis = value;
            t->setPosition(p);
        },
        end, duration);
}

}  // namespace

template <TweenableValue T>
Tween TweenValue(GameObject& target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    if (!getter || !setter)
        Log::Warning("A value tween on " + target.name() +
                     " lacks a getter or a setter; it changes nothing");
    return RunnerOf(target).Emplace<ValueTweener<T>>(target, duration, std::move(getter),
                                                     std::move(setter), end);
}

template Tween TweenValue<float>(GameObject&, std::function<float()>, std::function<void(float)>,
                                 float, float);
template Tween TweenValue<int>(GameObject&, std::function<int()>, std::function<void(int)>, int,
                               float);
template Tween TweenValue<Vec2>(GameObject&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2,
                                float);
template Tween TweenValue<Vec3>(GameObject&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                                float);
template Tween TweenValue<Color>(GameObject&, std::function<Color()>, std::function<void(Color)>,
                                 Color, float);

Tween MoveTo(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return TweenValue<Vec3>(
        transform.gameObject(), [t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); },
        end, duration);
}

Tween MoveX(Transform& transform, float end, float duration) {
    return MoveAxis(transform, &Vec3::x, end, duration);
}
Tween MoveY(Transform& transform, float end, float duration) {
    return MoveAxis(transform, &Vec3::y, end, duration);
}
Tween MoveZ(Transform& transform, float end, float duration) {
    return MoveAxis(transform, &Vec3::z, end, duration);
}

Tween ScaleTo(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return TweenValue<Vec3>(
        transform.gameObject(), [t] { return t->localScale(); },
        [t](Vec3 s) { t->setLocalScale(s); }, end, duration);
}

Tween ShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato,
                    float randomness, bool fadeOut) {
    TweenRunner& runner = RunnerOf(transform.gameObject());
    return runner.Emplace<RotationShake>(
        transform.gameObject(), duration, transform, runner,
        ShakePath(runner.TakePath(), duration, strength, vibrato, randomness, fadeOut));
}

void ReserveShakes(GameObject& owner, int count, float duration, int vibrato) {
    const auto points = static_cast<std::size_t>(ShakeSwings(duration, vibrato)) + 2;
    RunnerOf(owner).ReservePaths(count, points);
}

int KillTweensOf(GameObject& target, bool complete) {
    TweenRunner* runner = target.scene().FindService<TweenRunner>();
    return runner ? runner->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const GameObject& target) {
    TweenRunner* runner = target.scene().FindService<TweenRunner>();
    return runner && runner->IsTweening(target);
}

}  // namespace engine
