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
    // Hit in the order the colliders were made.
    std::sort(hits_.begin(), hits_.end(), [](const engine::GridHit& a, const engine::GridHit& b) {
        return a.creation < b.creation;
    });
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

namespace {

// A unit of its side around the one giving way, as the spacing step reads it.
struct Neighbour {
    engine::Vec2 there;
    const engine::GameObject* other;
    std::uint64_t creation;  // its collider's, for the order in which it is given way to
    bool older;              // made before the unit giving way
    bool known;              // `first` and `kin` are worked out
    bool first;              // it goes first: less reach, or as much and older
    bool kin;                // as much reach
};

struct Spaced {
    engine::Vec2 at;
    float travel;  // the length of the way there, step by step: a bound on how far it went
};

// KeepApart's steps among `around` (in creation order), from `start`.
Spaced SpaceAmong(std::vector<Neighbour>& around, engine::Vec2 start, engine::Vec2 goal,
                  float range, float moveSpeed, bool walking) {
    const Spacing& spacing = laneSpacing;
    const float most = spacing.speed * engine::Time::deltaTime();
    engine::Vec2 at = start;
    float travel = 0;
    auto moveTo = [&](engine::Vec2 to) {
        travel += (to - at).Length();
        at = to;
    };
    // The units of its side whose room this unit stands in, now.
    const bool roomy = spacing.room.x > 0 && spacing.room.y > 0;
    auto forEachInRoom = [&](auto&& visit) {
        for (Neighbour& n : around) {
            const float dx = at.x - n.there.x;
            const float dy = at.y - n.there.y;
            // As far as the room along either axis is outside it, as the test below would also
            // find; most neighbours are, and this spares them the divisions.
            if (roomy && (std::abs(dx) >= spacing.room.x || std::abs(dy) >= spacing.room.y))
                continue;
            const engine::Vec2 away{dx / spacing.room.x, dy / spacing.room.y};
            if (away.Length() >= 1) continue;
            if (!n.known) {
                const float otherRange = RangeOf(*n.other);
                n.first = otherRange != range ? otherRange < range : n.older;
                n.kin = otherRange == range;
                n.known = true;
            }
            visit(static_cast<const Neighbour&>(n));
        }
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
        if (pressed) {
            const float step = std::min(moveSpeed * engine::Time::deltaTime(), ownGap - range / 2);
            const engine::Vec2 delta = goal - at;
            const float length = delta.Length();
            if (length > 0) moveTo(at + delta * (std::min(step, length) / length));
        }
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
        moveTo({at.x + step.x, keepInBand(at.y + step.y, at.y)});
    });

    // Hemmed in between several, it falls back, away from its target, until it finds room; one
    // in range no farther than its range.
    bool hemmed = false;
    forEachInRoom([&](const Neighbour& n) { hemmed = hemmed || (n.first && !(walking && !n.kin)); });
    const float gap = (goal - at).Length();
    if (hemmed && gap > 0 && (walking || gap + most <= range)) {
        const engine::Vec2 back = at + (at - goal) * (most / gap);
        moveTo({back.x, keepInBand(back.y, at.y)});
    }
    return {at, travel};
}

// Room for a crowd from the start, so the first crowded frames of a battle grow nothing.
template <typename T>
std::vector<T> Reserved() {
    std::vector<T> room;
    room.reserve(64);
    return room;
}

void SortByCreation(std::vector<Neighbour>& neighbours) {
    std::sort(neighbours.begin(), neighbours.end(),
              [](const Neighbour& a, const Neighbour& b) { return a.creation < b.creation; });
}

}  // namespace

void KeepApart(engine::Transform& self, const engine::GameObject& target, float range,
               float moveSpeed, bool walking) {
    const Spacing& spacing = laneSpacing;
    engine::GameObject& unit = self.gameObject();
    const engine::Vec2 goal = target.transform().position().xy();
    const engine::Vec2 start = self.position().xy();
    // Kept between calls, so a battle's frames grow nothing.
    thread_local std::vector<engine::GridHit> hits = Reserved<engine::GridHit>();
    thread_local std::vector<Neighbour> farther = Reserved<Neighbour>();
    thread_local std::vector<Neighbour> near = Reserved<Neighbour>();
    engine::Physics::OverlapCircleFromGrid(unit.scene(), start, spacing.room.x,
                                           engine::LayerMask::Of(unit.layer()), hits);
    // What the query found, where it stands now; those made before this unit (before its
    // collider) are older.
    bool selfFound = false;
    std::uint64_t selfCreation = 0;
    farther.clear();
    near.clear();
    for (const engine::GridHit& hit : hits) {
        if (hit.object == &unit) {
            selfCreation = selfFound ? std::min(selfCreation, hit.creation) : hit.creation;
            selfFound = true;
        } else {
            farther.push_back({hit.object->transform().position().xy(), hit.object, hit.creation,
                               false, false, false, false});
        }
    }
    // A step goes a few centimetres: the neighbours farther than the room and a slack from where
    // it starts cannot come into play, so it is first taken among the others. When it went farther
    // than the slack after all, it is taken again with twice the slack, and so on; once the slack
    // takes in every neighbour the query found, the step stands however far it went.
    Spaced spaced{};
    for (float slack = 0.25f;; slack *= 2) {
        const engine::Vec2 reach = spacing.room + engine::Vec2{slack, slack} * 1.01f;
        std::erase_if(farther, [&](Neighbour& n) {
            // (One at no number's distance comes in too, as the steps would see it.)
            if (std::abs(n.there.x - start.x) > reach.x || std::abs(n.there.y - start.y) > reach.y)
                return false;
            // Only its own side: the tower shares the layer.
            if (n.other->tagId() == unit.tagId()) {
                n.older = !selfFound || n.creation < selfCreation;
                near.push_back(n);
            }
            return true;
        });
        SortByCreation(near);
        spaced = SpaceAmong(near, start, goal, range, moveSpeed, walking);
        if (spaced.travel <= slack || farther.empty()) break;
    }
    if (spaced.at.x != start.x || spaced.at.y != start.y)
        self.setPosition({spaced.at.x, spaced.at.y, 0});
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
