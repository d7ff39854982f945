#include "Scripts/Particle/FloatingNumbers.h"

#include <algorithm>
#include <cstdio>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Managers/HookManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kBumpScale = 1.2f;
constexpr float kBumpSeconds = 0.25f;
constexpr float kFadeShare = 0.35f;
// Metres between the numbers of neighbouring labels, side by side and one above the other.
constexpr float kBeside = 1.6f;
constexpr float kAbove = 0.8f;  // the last part of a label's time, over which it fades

float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}
}  // namespace

void FloatingNumbers::OnCreate() {
    ClaimSingleInstance(instance, *this);
    dead_ = Enemy::onDead.Subscribe([this](engine::Vec2 at) {
        if (hookManager) ShowReward(at, hookManager->tokensPerKill);
    });
}

// The flights are sized with the labels before the first frame, so the battle's first number
// allocates nothing.
void FloatingNumbers::OnStart() {
    flights_.resize(labels.size());
}

void FloatingNumbers::ShowDamage(engine::Vec2 at, int amount, bool playerSide) {
    if (amount <= 0) return;
    Launch(at, amount, "-", playerSide ? playerHurt : enemyHurt, false);
}

void FloatingNumbers::ShowReward(engine::Vec2 at, int amount) {
    if (amount <= 0) return;
    Launch(at, amount, "+", reward, tokenCounter.get() != nullptr);
}

int FloatingNumbers::showing() const {
    return static_cast<int>(
        std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.live; }));
}

void FloatingNumbers::Launch(engine::Vec2 at, int amount, const char* sign, engine::Color colour,
                             bool toCounter) {
    if (labels.empty()) return;
    flights_.resize(labels.size());
    const std::size_t slot = next_;
    next_ = (next_ + 1) % labels.size();
    const Label& label = labels[slot];
    if (!label.rect || !label.text) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%s%d", sign, amount);
    label.text->setText(digits);  // short enough to stay in the string's own room
    label.text->color = colour;
    if (label.back && backAlpha_ < 0) backAlpha_ = label.back->color.a;
    label.rect->gameObject().SetActive(true);
    // Numbers of hits in quick succession on one spot stand apart, in a small staggered grid,
    // not on each other.
    const engine::Vec2 apart =
        toCounter ? engine::Vec2{}
                  : engine::Vec2{kBeside * static_cast<float>(static_cast<int>(slot % 3) - 1),
                                 kAbove * static_cast<float>(slot / 3 % 2)};
    flights_[slot] = {at + apart, 0, toCounter, true};
}

void FloatingNumbers::Fade(const Label& label, float alpha) {
    label.text->color.a = alpha;
    if (label.back) label.back->color.a = alpha * backAlpha_;
}

void FloatingNumbers::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    if (bump_ >= 0 && tokenChip) {
        bump_ += dt;
        const float t = std::min(bump_ / kBumpSeconds, 1.0f);
        const float scale = 1 + (kBumpScale - 1) * (t < 0.4f ? t / 0.4f : (1 - t) / 0.6f);
        tokenChip->setLocalScale({scale, scale, 1});
        if (t >= 1) bump_ = -1;
    }
    engine::Camera* camera = engine::Camera::Main(scene());
    for (std::size_t i = 0; i < flights_.size() && i < labels.size(); ++i) {
        Flight& flight = flights_[i];
        if (!flight.live) continue;
        const Label& label = labels[i];
        if (!label.rect || !label.text) {
            flight.live = false;
            continue;
        }
        flight.age += dt;
        const float seconds = flight.toCounter ? flySeconds : riseSeconds;
        const float t = std::min(flight.age / seconds, 1.0f);
        if (t >= 1) {
            flight.live = false;
            label.rect->gameObject().SetActive(false);
            if (flight.toCounter) bump_ = 0;
            continue;
        }
        // Kept whole on the screen, however near its edge the hit was.
        const float half = label.rect->sizeDelta.x / 2;
        auto onScreen = [camera, half](engine::Vec2 world) {
            engine::Vec2 at = camera ? engine::Canvas::ScreenToReference(
                                           camera->WorldToScreenPoint({world.x, world.y, 0}).xy())
                                     : engine::Vec2{};
            at.x = std::clamp(at.x, half, engine::Canvas::kReferenceWidth - half);
            return at;
        };
        if (flight.toCounter && tokenCounter) {
            // Up a little first, then off to the counter, faster as it goes.
            const engine::Vec2 start = onScreen(flight.from);
            const engine::Vec2 end = tokenCounter->ScreenRect().Center();
            const engine::Vec2 lifted{start.x, start.y + 80 * EaseOut(std::min(t * 3, 1.0f))};
            label.rect->anchoredPosition = lifted + (end - lifted) * (t * t);
            Fade(label, 1);
        } else {
            label.rect->anchoredPosition =
                onScreen({flight.from.x, flight.from.y + riseMetres * EaseOut(t)});
            Fade(label, t < 1 - kFadeShare ? 1 : (1 - t) / kFadeShare);
        }
    }
}
