#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "bench/Bench.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "scenes/BattleEffects.h"
#include "scenes/BattleLayers.h"
#include "scenes/UnitTemplates.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
// Warm means the crowds have met and fought: they meet about 2 s in and the first units fall
// soon after, so by 5 s every kind of hit, death, hit tween and 3 s freeze has come and gone and
// the buffers they use have grown to the fight's size. The measured 2 s that follow are the
// thick of the fight (most units still stand). The reference warms up over the same frames.
constexpr int kWarmFrames = 300;
constexpr int kMeasuredFrames = 120;
// Battles of each size and how many runs (one seed each) its median takes. The small battle's
// measured frames last a few milliseconds in all, so it takes more runs: a passing hiccup of
// the machine stays out of its median. The big ones take one: there the naive loop, which checks
// the grid loop's end on every seed, needs minutes a run.
struct Size {
    int perSide;
    int runs;
};
constexpr Size kSizes[] = {{100, 15}, {1000, 5}, {5000, 1}, {10000, 1}};
constexpr int kEnemyLevel = 6;
constexpr float kSearchRadius = 100;
constexpr float kUnitRadius = 0.6f;  // the templates' collider

// Where the units of one side start: a block of the lane, heroes on the left, enemies on the
// right, so the two crowds walk into each other and fight along a front.
struct Start {
    Vec2 position;
    int kind;  // index into the side's kinds
};

// The hero kinds in turn, in the order of Kinds::heroes: a third of them (Range Angel, Ice
// Golem) shoot, as a third of the enemies (the archers) do.
constexpr int kHeroMix[] = {0, 1, 2, 0, 3, 2};
int HeroKind(int start) {
    return kHeroMix[start % std::size(kHeroMix)];
}
bool EnemyShoots(int start) {
    return start % 3 == 2;
}

std::vector<Start> Starts(int count, float side, std::mt19937& random) {
    const float width = 6 + std::sqrt(static_cast<float>(count)) * 1.2f;
    std::uniform_real_distribution<float> x(3, 3 + width), y(0, 12);
    std::vector<Start> starts;
    for (int i = 0; i < count; ++i) starts.push_back({{side * x(random), y(random)}, i});
    return starts;
}

struct Kinds {
    std::vector<Template> heroes;
    std::vector<Template> enemies;
    std::vector<EnemyConfig> levels;
    std::vector<HeroConfig> heroConfigs;
};

Kinds LoadKinds() {
    const BattleSettings battle = BattleSettings::Load(Sprites::PathOf("battle.json"));
    Kinds kinds;
    const std::pair<const char*, HeroClass> heroes[] = {{"Angel", HeroClass::Melee},
                                                        {"Range Angel", HeroClass::Range},
                                                        {"Angel Man", HeroClass::MeleeArea},
                                                        {"Ice Golem", HeroClass::IceGolem}};
    for (const auto& [name, kind] : heroes) {
        kinds.heroConfigs.push_back(battle.Hero(name));
        kinds.heroes.push_back(HeroTemplate(kind, battle.Hero(name)));
    }
    const std::pair<const char*, EnemyClass> enemies[] = {{"Skeleton", EnemyClass::Melee},
                                                          {"Brute", EnemyClass::MeleeArea},
                                                          {"Skeleton Archer", EnemyClass::Range}};
    for (const auto& [name, kind] : enemies) {
        EnemyConfig level = battle.Enemy(name, kEnemyLevel);
        kinds.levels.push_back(level);
        kinds.enemies.push_back(EnemyTemplate(kind, level));
    }
    return kinds;
}

// How a battle ended: who still stands, their health and where they stand. The grid loop
// must end exactly as the naive loop does, to the last bit of every position; the real battle
// must end as it did before a change that was meant to keep its rules.
struct EndState {
    int alive[2];
    long long health[2];
    double x, y;
    bool operator==(const EndState&) const = default;
};

struct Figures {
    double frameMs;
    double allocationsPerFrame;
    EndState end;
};

// The real battle: hero and enemy components from the lane's templates, with their colliders,
// health bars, attacks, hit feedback and deaths, and the scene's projectile and effect pools, so
// ranged units shoot pooled projectiles and deaths show pooled effects; nothing is drawn.
// Grows the projectile and effect pools (and the tween slots of the effects) to about the size the
// fight reaches, as the first minutes of a long battle would, so the measured frames show what a
// warm battle costs: every shot and effect reuses an idle object.
void WarmPools(Runtime& runtime, const Kinds& kinds, int perSide) {
    Scene& scene = runtime.scene();
    GameObject& mark = scene.CreateObject("WarmTarget");
    mark.transform().setPosition({0, 1000, 0});
    for (int i = 0; i < perSide; ++i) {
        // Apart from one another: thousands of colliders on one spot would make the physics
        // pair every one with every other.
        const Vec2 far{static_cast<float>(i) * 2, -1000};
        Enemy::onDead.Raise(far);
        IceGolemHero::onIceParticle.Raise(far);
        RangeHero::onAngelBulletInstante.Raise(far, mark, kinds.heroConfigs[1], nullptr);
        IceGolemHero::onIceGolemBulletInstante.Raise(far, mark, kinds.heroConfigs[3], nullptr);
        RangeEnemy::onEnemyBulletInstante.Raise(far, mark, kinds.levels[2], nullptr);
    }
    Destroy(mark);  // the projectiles go back with their target
    runtime.StepFrames(static_cast<int>(3.5f / kFrame), kFrame);
}

// Shots and hits play sounds; what a sound costs is the backend's, not the battle's.
class SilentOutput : public AudioOutput {
  public:
    void Play(SourceId, const ClipPtr&, bool, float) override {}
    void Stop(SourceId) override {}
    void SetVolume(SourceId, float) override {}
};

Figures RealBattle(const Kinds& kinds, int perSide, unsigned seed) {
    SilentOutput silent;
    Audio::SetOutput(&silent);
    Runtime runtime;
    Scene& scene = runtime.scene();
    DefineBattleLayers(scene);
    std::mt19937 random(seed);
    {
        Scene::Batch batch(scene);
        BuildBattleEffects(scene);
    }
    WarmPools(runtime, kinds, perSide);
    {
        Scene::Batch batch(scene);
        for (const Start& s : Starts(perSide, -1, random))
            scene.Spawn(kinds.heroes[static_cast<std::size_t>(HeroKind(s.kind))],
                        {s.position.x, s.position.y, 0}, Quat::Identity());
        for (const Start& s : Starts(perSide, 1, random)) {
            const std::size_t kind = s.kind % kinds.enemies.size();
            GameObject& enemy = scene.Spawn(kinds.enemies[kind], {s.position.x, s.position.y, 0},
                                            Quat::Euler(0, 180, 0));
            enemy.GetComponent<Enemy>()->Initialize(kinds.levels[kind]);
        }
    }
    runtime.StepFrames(kWarmFrames, kFrame);
    const std::uint64_t allocations = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    runtime.StepFrames(kMeasuredFrames, kFrame);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double allocated = static_cast<double>(bench::Allocations() - allocations);
    Audio::SetOutput(nullptr);
    EndState end{};
    for (const auto& object : scene.objects()) {
        const Vec3 at = object->transform().position();
        if (const Hero* hero = object->GetComponent<Hero>(); hero && !hero->isDead()) {
            ++end.alive[0];
            end.health[0] += hero->health;
        } else if (const Enemy* enemy = object->GetComponent<Enemy>(); enemy && !enemy->isDead()) {
            ++end.alive[1];
            end.health[1] += enemy->health;
        } else {
            continue;
        }
        end.x += at.x;
        end.y += at.y;
    }
    return {std::chrono::duration<double, std::milli>(elapsed).count() / kMeasuredFrames,
            allocated / kMeasuredFrames, end};
}

struct FlatRun {
    double frameMs;
    EndState end;
};

// The same battle as plain data: flat arrays, the naive nearest search over every opponent, the
// same walking, the lane's spacing (its neighbours found by a scan of the whole side), cooldowns,
// single and area hits and deaths at the end of the frame, and shots that fly straight to where
// their target stood and hit the first opponent they touch, found by a naive search too.
struct FlatUnit {
    Vec2 position;
    int health, damage;
    float range, speed, cooldown, lastAttack;
    bool area, ranged, dead;
};

struct FlatShot {
    Vec2 position, to;
    float speed;
    int damage;
    int side;  // the shooter's
    bool spent;
};

constexpr float kShotRadius = 0.2f;
constexpr float kShotSpeed = 4;

// A unit's stats as both flat loops take them.
template <typename Add>
void AddFlatUnits(const Kinds& kinds, int perSide, unsigned seed, Add add) {
    std::mt19937 random(seed);
    for (const Start& s : Starts(perSide, -1, random)) {
        const int kind = HeroKind(s.kind);
        const HeroSO& so = *kinds.heroConfigs[static_cast<std::size_t>(kind)];
        add(0, FlatUnit{s.position, so.maxHealth, so.damage, so.range, so.moveSpeed, so.cooldown,
                        0, so.isAreaOfEffect, kind == 1 || kind == 3, false});
    }
    for (const Start& s : Starts(perSide, 1, random)) {
        const EnemySO& so = *kinds.levels[s.kind % kinds.levels.size()];
        add(1, FlatUnit{s.position, so.GetEnemyHealth(), so.GetEnemyDamage(), so.range,
                        so.moveSpeed, so.cooldown, 0, so.isAreaOfEffect, EnemyShoots(s.kind),
                        false});
    }
}

// The lane's spacing step as both flat loops take it: the game's rule on plain data. A unit at
// `start`, closing in on `goal`, steps out of the room of each neighbour of its side that goes
// first (less reach, or as much and earlier made), in the order they were made, and so on, as
// battle::KeepApart does it with the game's battle::laneSpacing. `around` lists at least every unit
// of its side (itself excluded) that comes into its room on the way.
struct FlatNeighbour {
    Vec2 there;
    float range;
    bool older;  // made before the unit
};

struct Spaced {
    Vec2 at;
    float travel;  // the length of the way there, step by step: a bound on how far it went
};

Spaced FlatKeepApart(Vec2 start, Vec2 goal, float range, float moveSpeed, bool walking,
                     const std::vector<FlatNeighbour>& around) {
    const battle::Spacing& spacing = battle::laneSpacing;
    const float most = spacing.speed * kFrame;
    Vec2 at = start;
    float travel = 0;
    auto moveTo = [&](Vec2 to) {
        travel += (to - at).Length();
        at = to;
    };
    struct Neighbour {
        Vec2 there;
        bool first, kin;
    };
    auto forEachInRoom = [&](auto&& visit) {
        for (const FlatNeighbour& n : around) {
            const float dx = at.x - n.there.x, dy = at.y - n.there.y;
            if (std::abs(dx) >= spacing.room.x || std::abs(dy) >= spacing.room.y) continue;
            const Vec2 away{dx / spacing.room.x, dy / spacing.room.y};
            if (away.Length() >= 1) continue;
            visit(Neighbour{n.there, n.range != range ? n.range < range : n.older, n.range == range});
        }
    };
    const float ownGap = (goal - at).Length();
    if (!walking && ownGap > range / 2) {
        bool pressed = false;
        forEachInRoom([&](const Neighbour& n) {
            pressed = pressed || (n.kin && !n.first && (goal - n.there).Length() > ownGap);
        });
        if (pressed) {
            const float step = std::min(moveSpeed * kFrame, ownGap - range / 2);
            const Vec2 delta = goal - at;
            const float length = delta.Length();
            if (length > 0) moveTo(at + delta * (std::min(step, length) / length));
        }
    }
    constexpr float kRightAhead = 0.2f;
    const float middleY = std::isfinite(spacing.nearY) && std::isfinite(spacing.farY)
                              ? (spacing.nearY + spacing.farY) / 2
                              : INFINITY;
    auto keepInBand = [&](float y, float from) {
        return std::clamp(y, std::min(from, spacing.nearY), std::max(from, spacing.farY));
    };
    forEachInRoom([&](const Neighbour& n) {
        if (!n.first) return;
        Vec2 away{(at.x - n.there.x) / spacing.room.x, (at.y - n.there.y) / spacing.room.y};
        if (std::abs(away.y) < kRightAhead) away.y = at.y < middleY ? 0.5f : -0.5f;
        away = away * (1 / away.Length());
        Vec2 step = Vec2{n.there.x + away.x * spacing.room.x, n.there.y + away.y * spacing.room.y} -
                    at;
        const Vec2 ahead = goal - at;
        const float aheadLength = ahead.Length();
        if (walking && !n.kin && aheadLength > 0) {
            const Vec2 heading = ahead * (1 / aheadLength);
            const float back = step.x * heading.x + step.y * heading.y;
            if (back < 0) step = step - heading * back;
        }
        const float length = step.Length();
        if (length > most) step = step * (most / length);
        moveTo({at.x + step.x, keepInBand(at.y + step.y, at.y)});
    });
    bool hemmed = false;
    forEachInRoom([&](const Neighbour& n) { hemmed = hemmed || (n.first && !(walking && !n.kin)); });
    const float gap = (goal - at).Length();
    if (hemmed && gap > 0 && (walking || gap + most <= range)) {
        const Vec2 back = at + (at - goal) * (most / gap);
        moveTo({back.x, keepInBand(back.y, at.y)});
    }
    return {at, travel};
}

// How far a unit goes in one spacing step, at most, as the loops first take it: they list the
// neighbours within the room and this of where it stands. A step that went farther after all is
// taken again with twice the slack, and so on, until it stays within: every neighbour whose room it
// came into was listed. The slack depends on nothing else, so both loops take the same steps.
constexpr float kSpacingSlack = 0.25f;

// Whether `there` stands near enough `start` to come into the unit's room on a way of `slack`
// (a little more, for rounding).
bool WithinSpacingReach(Vec2 there, Vec2 start, float slack) {
    const Vec2 reach = battle::laneSpacing.room + Vec2{slack, slack} * 1.01f;
    return std::abs(there.x - start.x) <= reach.x && std::abs(there.y - start.y) <= reach.y;
}

// The spacing step of the unit at `start`: `gather(slack, around)` lists, in the order they were
// made, the units of its side WithinSpacingReach.
template <typename Gather>
Vec2 FlatSpacing(Vec2 start, Vec2 goal, float range, float moveSpeed, bool walking,
                 std::vector<FlatNeighbour>& around, Gather gather) {
    for (float slack = kSpacingSlack;; slack *= 2) {
        around.clear();
        gather(slack, around);
        if (around.empty()) return start;
        const Spaced spaced = FlatKeepApart(start, goal, range, moveSpeed, walking, around);
        if (spaced.travel <= slack) return spaced.at;
    }
}

// Runs `frame` through the warm frames and times the measured ones.
template <typename Frame>
double TimeFrames(Frame frame) {
    for (int i = 0; i < kWarmFrames; ++i) frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) frame();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(elapsed).count() / kMeasuredFrames;
}

FlatRun ReferenceBattle(const Kinds& kinds, int perSide, unsigned seed) {
    std::vector<FlatUnit> sides[2];
    AddFlatUnits(kinds, perSide, seed,
                 [&](int side, const FlatUnit& unit) { sides[side].push_back(unit); });
    std::vector<FlatShot> shots;
    std::vector<FlatNeighbour> around;
    double time = 0;
    auto hit = [](FlatUnit& victim, int damage) {
        if (victim.dead) return;
        victim.health -= damage;
        victim.dead = victim.health <= 0;
    };
    auto frame = [&] {
        time += kFrame;
        for (FlatShot& shot : shots) {
            const Vec2 delta = shot.to - shot.position;
            const float left = delta.Length(), step = shot.speed * kFrame;
            shot.position = left <= step ? shot.to : shot.position + delta * (step / left);
            for (FlatUnit& other : sides[1 - shot.side]) {
                if (other.dead ||
                    (other.position - shot.position).Length() > kUnitRadius + kShotRadius)
                    continue;
                hit(other, shot.damage);
                shot.spent = true;
                break;
            }
            shot.spent = shot.spent || shot.position == shot.to;  // a miss
        }
        std::erase_if(shots, [](const FlatShot& s) { return s.spent; });
        for (int side = 0; side < 2; ++side) {
            std::vector<FlatUnit>& own = sides[side];
            std::vector<FlatUnit>& opponents = sides[1 - side];
            for (std::size_t u = 0; u < own.size(); ++u) {
                FlatUnit& unit = own[u];
                if (unit.dead) continue;
                FlatUnit* target = nullptr;
                float best = INFINITY;
                for (FlatUnit& other : opponents) {
                    const float d = (other.position - unit.position).Length();
                    if (d - kUnitRadius <= kSearchRadius && d < best) {
                        best = d;
                        target = &other;
                    }
                }
                if (!target) continue;
                const bool walking = best > unit.range;
                if (walking) {
                    const Vec2 delta = target->position - unit.position;
                    const float step = unit.speed * kFrame;
                    unit.position =
                        best <= step ? target->position : unit.position + delta * (step / best);
                }
                const Vec2 start = unit.position;
                unit.position = FlatSpacing(
                    start, target->position, unit.range, unit.speed, walking, around,
                    [&](float slack, std::vector<FlatNeighbour>& near) {
                        for (std::size_t j = 0; j < own.size(); ++j)
                            if (j != u && WithinSpacingReach(own[j].position, start, slack))
                                near.push_back({own[j].position, own[j].range, j < u});
                    });
                if (walking) continue;
                if (time - unit.lastAttack < unit.cooldown) continue;
                unit.lastAttack = static_cast<float>(time);
                if (unit.area) {
                    for (FlatUnit& other : opponents)
                        if ((other.position - unit.position).Length() <= unit.range + kUnitRadius)
                            hit(other, unit.damage);
                } else if (unit.ranged) {
                    shots.push_back(
                        {unit.position, target->position, kShotSpeed, unit.damage, side, false});
                } else {
                    hit(*target, unit.damage);
                }
            }
        }
        for (auto& units : sides) std::erase_if(units, [](const FlatUnit& u) { return u.dead; });
    };
    const double frameMs = TimeFrames(frame);
    EndState end{};
    for (int side = 0; side < 2; ++side)
        for (const FlatUnit& unit : sides[side]) {
            ++end.alive[side];
            end.health[side] += unit.health;
            end.x += unit.position.x;
            end.y += unit.position.y;
        }
    return {frameMs, end};
}

// The same fight once more as one would write it by hand for speed: each side a struct of arrays,
// and each side's units sorted into a uniform grid whenever they have moved (the opponents of a
// side stand still while it takes its turn), so a search reads only the cells near enough; the
// spacing reads its neighbours from the side's own grid, widened by how far its units have moved
// since it was built. Every distance is worked out as the naive loop works it and ties go to the
// earlier unit, so it ends in exactly the same state.
struct SoaSide {
    std::vector<float> x, y, range, speed, cooldown, lastAttack;
    std::vector<int> health, damage;
    std::vector<std::uint8_t> area, ranged, dead;

    int Count() const { return static_cast<int>(x.size()); }
    void Add(const FlatUnit& u) {
        x.push_back(u.position.x);
        y.push_back(u.position.y);
        range.push_back(u.range);
        speed.push_back(u.speed);
        cooldown.push_back(u.cooldown);
        lastAttack.push_back(u.lastAttack);
        health.push_back(u.health);
        damage.push_back(u.damage);
        area.push_back(u.area);
        ranged.push_back(u.ranged);
        dead.push_back(u.dead);
    }
    void Hit(int i, int amount) {
        if (dead[i]) return;
        health[i] -= amount;
        dead[i] = health[i] <= 0;
    }
    // Removes the dead and keeps the order of the rest.
    void EraseDead() {
        int kept = 0;
        for (int i = 0; i < Count(); ++i) {
            if (dead[i]) continue;
            x[kept] = x[i], y[kept] = y[i], range[kept] = range[i], speed[kept] = speed[i];
            cooldown[kept] = cooldown[i], lastAttack[kept] = lastAttack[i];
            health[kept] = health[i], damage[kept] = damage[i];
            area[kept] = area[i], ranged[kept] = ranged[i], dead[kept] = 0;
            ++kept;
        }
        for (auto* v : {&x, &y, &range, &speed, &cooldown, &lastAttack}) v->resize(kept);
        for (auto* v : {&health, &damage}) v->resize(kept);
        for (auto* v : {&area, &ranged, &dead}) v->resize(kept);
    }
};

class UniformGrid {
  public:
    // Sorts the side's units into cells over their bounding box, sized for about two a cell.
    void Build(const SoaSide& side) {
        const int n = side.Count();
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, side.x[i]), maxX = std::max(maxX, side.x[i]);
            minY = std::min(minY, side.y[i]), maxY = std::max(maxY, side.y[i]);
        }
        if (n == 0) minX = minY = maxX = maxY = 0;
        const float areaPerTwo = 2 * (maxX - minX + 1) * (maxY - minY + 1) / std::max(n, 1);
        cell_ = std::clamp(std::sqrt(areaPerTwo), 0.5f, 16.0f);
        minX_ = minX, minY_ = minY;
        columns_ = static_cast<int>((maxX - minX) / cell_) + 1;
        rows_ = static_cast<int>((maxY - minY) / cell_) + 1;
        start_.assign(static_cast<std::size_t>(columns_ * rows_ + 1), 0);
        cellOf_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int c = std::min(Column(side.x[i]), columns_ - 1) +
                          std::min(Row(side.y[i]), rows_ - 1) * columns_;
            cellOf_[i] = c;
            ++start_[c + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        index_.resize(static_cast<std::size_t>(n));
        x_.resize(static_cast<std::size_t>(n));
        y_.resize(static_cast<std::size_t>(n));
        fill_.assign(start_.begin(), start_.end() - 1);
        for (int i = 0; i < n; ++i) {
            const int at = fill_[cellOf_[i]]++;
            index_[at] = i;
            x_[at] = side.x[i];
            y_[at] = side.y[i];
        }
    }

    // The nearest unit whose distance less the unit radius is within the search radius, the
    // earliest of equals; -1 when there is none. `distance` gets its distance.
    int Nearest(float px, float py, float& distance) const {
        const int cx = Column(px), cy = Row(py);
        const int first = std::max({0, -cx, cx - (columns_ - 1), -cy, cy - (rows_ - 1)});
        const int last = std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
        int best = -1;
        float bestD = INFINITY;
        // A tiny margin over the bound keeps rounding from cutting off an equal distance.
        const float limit = kSearchRadius + kUnitRadius + 0.01f;
        auto visit = [&](int column, int row) {
            const int c = column + row * columns_;
            for (int e = start_[c]; e < start_[c + 1]; ++e) {
                const float dx = x_[e] - px, dy = y_[e] - py;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d - kUnitRadius <= kSearchRadius &&
                    (d < bestD || (d == bestD && index_[e] < best))) {
                    bestD = d;
                    best = index_[e];
                }
            }
        };
        for (int k = first; k <= last; ++k) {
            // Every point of ring k lies at least k - 1 cells away.
            if (static_cast<float>(k - 1) * cell_ > std::min(bestD + 0.01f, limit)) break;
            const int left = cx - k, right = cx + k;
            const int rowFrom = std::max(0, cy - k), rowTo = std::min(rows_ - 1, cy + k);
            for (int row = rowFrom; row <= rowTo; ++row) {
                if (row == cy - k || row == cy + k) {
                    for (int column = std::max(0, left); column <= std::min(columns_ - 1, right);
                         ++column)
                        visit(column, row);
                    continue;
                }
                if (left >= 0 && left < columns_) visit(left, row);
                if (right >= 0 && right < columns_) visit(right, row);
            }
        }
        distance = bestD;
        return best;
    }

    // Calls `visit(index, distance)` for every unit of the cells within `radius` of the point.
    template <typename Visit>
    void ForEachNear(float px, float py, float radius, Visit visit) const {
        const int columnFrom = std::max(0, Column(px - radius));
        const int columnTo = std::min(columns_ - 1, Column(px + radius));
        const int rowFrom = std::max(0, Row(py - radius));
        const int rowTo = std::min(rows_ - 1, Row(py + radius));
        for (int row = rowFrom; row <= rowTo; ++row)
            for (int c = columnFrom + row * columns_; c <= columnTo + row * columns_; ++c)
                for (int e = start_[c]; e < start_[c + 1]; ++e) {
                    const float dx = x_[e] - px, dy = y_[e] - py;
                    visit(index_[e], std::sqrt(dx * dx + dy * dy));
                }
    }

    // Calls `visit(index)` for every unit within rx along x and ry along y of the point.
    template <typename Visit>
    void ForEachInBox(float px, float py, float rx, float ry, Visit visit) const {
        const int columnFrom = std::max(0, Column(px - rx));
        const int columnTo = std::min(columns_ - 1, Column(px + rx));
        const int rowFrom = std::max(0, Row(py - ry));
        const int rowTo = std::min(rows_ - 1, Row(py + ry));
        for (int row = rowFrom; row <= rowTo; ++row)
            for (int e = start_[columnFrom + row * columns_];
                 e < start_[columnTo + row * columns_ + 1]; ++e)
                if (std::abs(x_[e] - px) <= rx && std::abs(y_[e] - py) <= ry) visit(index_[e]);
    }

  private:
    int Column(float x) const { return static_cast<int>(std::floor((x - minX_) / cell_)); }
    int Row(float y) const { return static_cast<int>(std::floor((y - minY_) / cell_)); }

    float cell_ = 1, minX_ = 0, minY_ = 0;
    int columns_ = 1, rows_ = 1;
    std::vector<int> start_, fill_, cellOf_, index_;
    std::vector<float> x_, y_;
};

FlatRun GridBattle(const Kinds& kinds, int perSide, unsigned seed) {
    SoaSide sides[2];
    AddFlatUnits(kinds, perSide, seed, [&](int side, const FlatUnit& unit) { sides[side].Add(unit); });
    UniformGrid grids[2];
    std::vector<FlatShot> shots;
    std::vector<FlatNeighbour> around;
    std::vector<int> picked;
    double time = 0;
    auto frame = [&] {
        time += kFrame;
        grids[0].Build(sides[0]);
        grids[1].Build(sides[1]);
        for (FlatShot& shot : shots) {
            const Vec2 delta = shot.to - shot.position;
            const float left = delta.Length(), step = shot.speed * kFrame;
            shot.position = left <= step ? shot.to : shot.position + delta * (step / left);
            SoaSide& opponents = sides[1 - shot.side];
            int first = -1;
            grids[1 - shot.side].ForEachNear(
                shot.position.x, shot.position.y, kUnitRadius + kShotRadius,
                [&](int i, float d) {
                    if (!opponents.dead[i] && d <= kUnitRadius + kShotRadius &&
                        (first < 0 || i < first))
                        first = i;
                });
            if (first >= 0) {
                opponents.Hit(first, shot.damage);
                shot.spent = true;
            }
            shot.spent = shot.spent || shot.position == shot.to;  // a miss
        }
        std::erase_if(shots, [](const FlatShot& s) { return s.spent; });
        for (int side = 0; side < 2; ++side) {
            SoaSide& units = sides[side];
            SoaSide& opponents = sides[1 - side];
            const UniformGrid& grid = grids[1 - side];
            // The side's own grid, for the spacing: its units have moved this far at most since
            // it was built.
            const UniformGrid& ownGrid = grids[side];
            float moved = 0;
            for (int u = 0; u < units.Count(); ++u) {
                if (units.dead[u]) continue;
                const float gridX = units.x[u], gridY = units.y[u];
                float ux = gridX, uy = gridY;
                float best;
                const int target = grid.Nearest(ux, uy, best);
                if (target < 0) continue;
                const bool walking = best > units.range[u];
                if (walking) {
                    const float tx = opponents.x[target], ty = opponents.y[target];
                    const float step = units.speed[u] * kFrame;
                    if (best <= step) {
                        units.x[u] = tx, units.y[u] = ty;
                    } else {
                        const float f = step / best;
                        units.x[u] = ux + (tx - ux) * f, units.y[u] = uy + (ty - uy) * f;
                    }
                }
                const Vec2 start{units.x[u], units.y[u]};
                const Vec2 spaced = FlatSpacing(
                    start, {opponents.x[target], opponents.y[target]}, units.range[u],
                    units.speed[u], walking, around,
                    [&](float slack, std::vector<FlatNeighbour>& near) {
                        // Where the grid has them, they stood at most `moved` from where they are.
                        const float margin = slack * 1.01f + moved + 0.01f;
                        picked.clear();
                        ownGrid.ForEachInBox(start.x, start.y, battle::laneSpacing.room.x + margin,
                                             battle::laneSpacing.room.y + margin,
                                             [&](int i) { picked.push_back(i); });
                        std::sort(picked.begin(), picked.end());
                        for (int i : picked) {
                            const Vec2 there{units.x[i], units.y[i]};
                            if (i != u && WithinSpacingReach(there, start, slack))
                                near.push_back({there, units.range[i], i < u});
                        }
                    });
                units.x[u] = ux = spaced.x, units.y[u] = uy = spaced.y;
                moved = std::max(moved, (spaced - Vec2{gridX, gridY}).Length());
                if (walking) continue;
                if (time - units.lastAttack[u] < units.cooldown[u]) continue;
                units.lastAttack[u] = static_cast<float>(time);
                if (units.area[u]) {
                    const float reach = units.range[u] + kUnitRadius;
                    grid.ForEachNear(ux, uy, reach, [&](int i, float d) {
                        if (d <= reach) opponents.Hit(i, units.damage[u]);
                    });
                } else if (units.ranged[u]) {
                    shots.push_back({{ux, uy},
                                     {opponents.x[target], opponents.y[target]},
                                     kShotSpeed,
                                     units.damage[u],
                                     side,
                                     false});
                } else {
                    opponents.Hit(target, units.damage[u]);
                }
            }
            if (side == 0) grids[0].Build(sides[0]);  // the heroes have moved
        }
        for (SoaSide& units : sides) units.EraseDead();
    };
    const double frameMs = TimeFrames(frame);
    EndState end{};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < sides[side].Count(); ++i) {
            ++end.alive[side];
            end.health[side] += sides[side].health[i];
            end.x += sides[side].x[i];
            end.y += sides[side].y[i];
        }
    return {frameMs, end};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintEnd(const char* what, const EndState& end) {
    std::printf("# %s end: alive %d/%d health %lld/%lld position sums %.6f %.6f\n", what,
                end.alive[0], end.alive[1], end.health[0], end.health[1], end.x, end.y);
}

// DEEPCAST_BATTLE_UNITS=1000 runs only the battle of that size (the naive loop takes minutes at
// the big sizes, which a profile of a small one does not need).
static bench::Register battle("battle", [] {
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    const Kinds kinds = LoadKinds();
    const char* only = std::getenv("DEEPCAST_BATTLE_UNITS");
    for (const auto [perSide, runs] : kSizes) {
        if (only && *only && std::atoi(only) != perSide) continue;
        std::printf(
            "# %d a side: after %d warm frames (the crowds have met and fought), medians of %d "
            "runs of %d frames\n",
            perSide, kWarmFrames, runs, kMeasuredFrames);
        std::vector<double> frames, references, grids, allocations;
        for (int run = 0; run < runs; ++run) {
            const unsigned seed = 100 + static_cast<unsigned>(run);
            const Figures real = RealBattle(kinds, perSide, seed);
            frames.push_back(real.frameMs);
            allocations.push_back(real.allocationsPerFrame);
            if (run == 0) PrintEnd("real battle, first run,", real.end);
            // At once, before the naive loop's minutes at the big sizes.
            std::printf("# real battle, run %d: frame_ms %.4f\n", run + 1, real.frameMs);
            std::fflush(stdout);
            const FlatRun naive = ReferenceBattle(kinds, perSide, seed);
            const FlatRun grid = GridBattle(kinds, perSide, seed);
            references.push_back(naive.frameMs);
            grids.push_back(grid.frameMs);
            if (!(grid.end == naive.end)) {
                std::printf("# seed %u: the grid loop ended otherwise than the naive loop\n", seed);
                PrintEnd("naive", naive.end);
                PrintEnd("grid", grid.end);
                std::exit(1);
            }
            if (run == 0) PrintEnd("flat loops, first run,", naive.end);
        }
        std::printf(
            "battle units=%d frame_ms=%.4f reference_ms=%.4f grid_ms=%.4f "
            "allocations_per_frame=%.1f\n",
            perSide, Median(frames), Median(references), Median(grids), Median(allocations));
    }
});

}  // namespace
