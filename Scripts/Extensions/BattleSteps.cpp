#include "Scripts/Extensions/BattleSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace battle {

engine::GameObject* FindClosestTarget(const engine::Component& unit, std::uint32_t mask) {
    engine::Collider* nearest = engine::Physics::NearestInCircle(
        unit.scene(), unit.transform().position().xy(), kSearchRadius, mask);
    return nearest ? &nearest->gameObject() : nullptr;
}

namespace {

// `target` takes `damage` when it carries `Unit` and is tagged `unitTag`, or carries `Tower` and
// is tagged `towerTag`; true when the tag is one of the two.
template <typename Unit, typename TowerKind>
bool HitByTag(engine::GameObject& target, int damage, const char* unitTag, const char* towerTag) {
    if (target.CompareTag(unitTag)) {
        if (auto* unit = target.GetComponent<Unit>()) unit->HeroTakeDamage(damage);
        return true;
    }
    if (target.CompareTag(towerTag)) {
        if (auto* tower = target.GetComponent<TowerKind>()) tower->TakeDamage(damage);
        return true;
    }
    return false;
}

}  // namespace

bool HitEnemySide(engine::GameObject& target, int damage) {
    return HitByTag<Enemy, EnemyTowerController>(target, damage, "Enemy", "EnemyTower");
}

bool HitHeroSide(engine::GameObject& target, int damage) {
    return HitByTag<Hero, TowerController>(target, damage, "Hero", "Tower");
}

engine::Vec2 MuzzlePosition(const engine::Transform* muzzle, const engine::Component& shooter) {
    return (muzzle ? *muzzle : shooter.transform()).position().xy();
}

namespace {
std::vector<engine::GridHit>& SpareAreaHits() {
    // Room for a crowd from the start, so the first crowded frames of a battle grow nothing.
    thread_local std::vector<engine::GridHit> spare = [] {
        std::vector<engine::GridHit> room;
        room.reserve(64);
        return room;
    }();
    return spare;
}
}  // namespace

AreaHits::AreaHits(engine::Scene& scene, engine::Vec2 centre, float radius, std::uint32_t mask)
    : hits_(std::exchange(SpareAreaHits(), {})) {
    engine::Physics::OverlapCircleFromGrid(scene, centre, radius, mask, hits_);
}

AreaHits::~AreaHits() {
    SpareAreaHits() = std::move(hits_);
}

namespace {
// How near a unit must come to its target: the one with less reach goes first through a crowd.
float RangeOf(const engine::GameObject& unit) {
    if (const Hero* hero = unit.GetComponent<Hero>()) return hero->range;
    if (const Enemy* enemy = unit.GetComponent<Enemy>()) return enemy->range;
    return 0;
}
}  // namespace

bool CloseIn(engine::Transform& self, const engine::GameObject& target, float range,
             float moveSpeed, engine::Animator* animator) {
    const engine::Vec2 from = self.position().xy();
    const engine::Vec2 to = target.transform().position().xy();
    const engine::Vec2 delta = to - from;
    const float distance = delta.Length();
    const bool inRange = distance <= range;
    if (!inRange) {
        const float step = moveSpeed * engine::Time::deltaTime();
        const engine::Vec2 next = distance <= step ? to : from + delta * (step / distance);
        self.setPosition({next.x, next.y, 0});
        if (animator) animator->Play("run");
    }
    KeepApart(self, target, range, moveSpeed, !inRange);
    return inRange;
}

void KeepApart(engine::Transform& self, const engine::GameObject& target, float range,
               float moveSpeed, bool walking) {
    const Spacing& spacing = laneSpacing;
    engine::GameObject& unit = self.gameObject();
    const engine::Vec2 goal = target.transform().position().xy();
    const engine::Vec2 start = self.position().xy();
    engine::Vec2 at = start;
    const float most = spacing.speed * engine::Time::deltaTime();
    // The query lists colliders in the order they were made: those before this unit are older.
    const AreaHits near(unit.scene(), at, spacing.room.x, engine::LayerMask::Of(unit.layer()));
    struct Neighbour {
        engine::Vec2 there;
        bool first;  // it goes first: less reach, or as much and older
        bool kin;    // as much reach
    };
    // The units of its side around it, read once, in the query's order; a neighbour's reach is
    // looked up only once this unit stands in its room. Kept between calls, so a battle's frames
    // grow nothing.
    struct Around {
        const engine::GameObject* other;
        bool older;
        bool known;  // `neighbour.first` and `.kin` are worked out
        Neighbour neighbour;
    };
    thread_local std::vector<Around> around = [] {
        std::vector<Around> room;
        room.reserve(64);
        return room;
    }();
    around.clear();
    bool older = true;  // until the query reaches this unit
    for (const engine::GridHit& hit : near) {
        if (hit.object == &unit) {
            older = false;
            continue;
        }
        if (hit.object->tagId() != unit.tagId()) continue;  // the tower shares the layer
        around.push_back(
            {hit.object, older, false, {hit.object->transform().position().xy(), false, false}});
    }
    if (around.empty()) return;
    // The units of its side whose room this unit stands in, now.
    const bool roomy = spacing.room.x > 0 && spacing.room.y > 0;
    auto forEachInRoom = [&](auto&& visit) {
        for (Around& a : around) {
            const float dx = at.x - a.neighbour.there.x;
            const float dy = at.y - a.neighbour.there.y;
            // As far as the room along either axis is outside it, as the test below would also
            // find; most neighbours are, and this spares them the divisions.
            if (roomy && (std::abs(dx) >= spacing.room.x || std::abs(dy) >= spacing.room.y))
                continue;
            const engine::Vec2 away{dx / spacing.room.x, dy / spacing.room.y};
            if (away.Length() >= 1) continue;
            if (!a.known) {
                const float otherRange = RangeOf(*a.other);
                a.neighbour.first = otherRange != range ? otherRange < range : a.older;
                a.neighbour.kin = otherRange == range;
                a.known = true;
            }
            visit(a.neighbour);
        }
    };
    auto moveToward = [&](engine::Vec2 to, float step) {
        const engine::Vec2 delta = to - at;
        const float length = delta.Length();
        if (length > 0) at = at + delta * (std::min(step, length) / length);
    };

    // A unit in range that a later one of its kind presses from behind moves up, into the nearer
    // half of its range, so those that come later find room in range instead of piling at its
    // edge.
    const float ownGap = (goal - at).Length();
    if (!walking && ownGap > range / 2) {
        bool pressed = false;
        forEachInRoom([&](const Neighbour& n) {
            pressed = pressed || (n.kin && !n.first && (goal - n.there).Length() > ownGap);
        });
        if (pressed) moveToward(goal, std::min(moveSpeed * engine::Time::deltaTime(),
                                               ownGap - range / 2));
    }

    // It steps out of the room of each unit that goes first.
    // Below this, in room units, a neighbour counts as right ahead and the unit steps aside.
    constexpr float kRightAhead = 0.2f;
    const float middleY = std::isfinite(spacing.nearY) && std::isfinite(spacing.farY)
                              ? (spacing.nearY + spacing.farY) / 2
                              : std::numeric_limits<float>::infinity();
    auto keepInBand = [&](float y, float from) {
        // Depth stays within the band, or, for a unit outside it, comes no farther out.
        return std::clamp(y, std::min(from, spacing.nearY), std::max(from, spacing.farY));
    };
    forEachInRoom([&](const Neighbour& n) {
        if (!n.first) return;
        engine::Vec2 away{(at.x - n.there.x) / spacing.room.x, (at.y - n.there.y) / spacing.room.y};
        if (std::abs(away.y) < kRightAhead) away.y = at.y < middleY ? 0.5f : -0.5f;
        away = away * (1 / away.Length());
        engine::Vec2 step = engine::Vec2{n.there.x + away.x * spacing.room.x,
                                         n.there.y + away.y * spacing.room.y} - at;
        const engine::Vec2 ahead = goal - at;
        const float aheadLength = ahead.Length();
        if (walking && !n.kin && aheadLength > 0) {
            // A walker passes one of less reach by the side instead of being held back by it.
            const engine::Vec2 heading = ahead * (1 / aheadLength);
            const float back = step.x * heading.x + step.y * heading.y;
            if (back < 0) step = step - heading * back;
        }
        const float length = step.Length();
        if (length > most) step = step * (most / length);
        at = {at.x + step.x, keepInBand(at.y + step.y, at.y)};
    });

    // Hemmed in between several, it falls back, away from its target, until it finds room; one
    // in range no farther than its range.
    bool hemmed = false;
    forEachInRoom([&](const Neighbour& n) { hemmed = hemmed || (n.first && !(walking && !n.kin)); });
    const float gap = (goal - at).Length();
    if (hemmed && gap > 0 && (walking || gap + most <= range)) {
        const engine::Vec2 back = at + (at - goal) * (most / gap);
        at = {back.x, keepInBand(back.y, at.y)};
    }
    if (at.x != start.x || at.y != start.y) self.setPosition({at.x, at.y, 0});
}

int DepthOrder(float y, int baseOrder) {
    const Spacing& spacing = laneSpacing;
    if (!std::isfinite(spacing.nearY) || !std::isfinite(spacing.farY) ||
        spacing.farY <= spacing.nearY)
        return baseOrder;
    const float behind = std::clamp((y - spacing.nearY) / (spacing.farY - spacing.nearY), 0.0f, 1.0f);
    return baseOrder + static_cast<int>(std::lround((1 - behind) * (kDepthOrders - 1)));
}

bool TakeCooldown(float& lastAttackTime, float cooldown) {
    const float now = static_cast<float>(engine::Time::time());
    if (now - lastAttackTime < cooldown) return false;
    lastAttackTime = now;
    return true;
}

void LogAttack(const engine::GameObject& attacker, const engine::GameObject& target, int damage,
               bool area) {
    if (!engine::Log::Listening()) return;
    // Written on every hit: the line is put together on the stack, unless the names are too
    // long for it.
    const char* kind = area ? "area of effect" : "single target";
    char line[256];
    const int length =
        std::snprintf(line, sizeof line, "%s is attacking %s with %s attack for %d damage!",
                      attacker.name().c_str(), target.name().c_str(), kind, damage);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line) {
        engine::Log::Info(std::string_view(line, static_cast<std::size_t>(length)));
        return;
    }
    engine::Log::Info(attacker.name() + " is attacking " + target.name() + " with " + kind +
                      " attack for " + std::to_string(damage) + " damage!");
}

void PlayHitFeedback(engine::GameObject& object, engine::SpriteRenderer* renderer,
                     engine::Color flash, engine::Color originalColor, engine::Vec2 originalScale,
                     engine::Vec2 reduction) {
    if (renderer) {
        engine::SpriteRenderer* target = renderer;
        engine::TweenColor(*renderer, flash, 0.1f).OnComplete([target, originalColor] {
            // The tween ends silently with its object, so the renderer is still there.
            engine::TweenColor(*target, originalColor, 0.1f).SetDelay(0.1f);
        });
    }
    engine::Transform* transform = &object.transform();
    const engine::Vec3 squashed{originalScale.x * reduction.x, originalScale.y * reduction.y, 0};
    engine::ScaleTo(*transform, squashed, 0.1f).OnComplete([transform, originalScale] {
        engine::ScaleTo(*transform, {originalScale.x, originalScale.y, 0}, 0.1f);
    });
}

}  // namespace battle
