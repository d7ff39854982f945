#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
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
// the machine stays out of its median.
struct Size {
    int perSide;
    int runs;
};
constexpr Size kSizes[] = {{100, 15}, {500, 5}, {1000, 5}};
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

struct Figures {
    double frameMs;
    double allocationsPerFrame;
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
        const Vec2 far{0, -1000};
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
    Audio::SetOutput(nullptr);
    return {std::chrono::duration<double, std::milli>(elapsed).count() / kMeasuredFrames,
            static_cast<double>(bench::Allocations() - allocations) / kMeasuredFrames};
}

// The same battle as plain data: flat arrays, the naive nearest search over every opponent, the
// same walking, cooldowns, single and area hits and deaths at the end of the frame, and shots that
// fly straight to where their target stood and hit the first opponent they touch, found by a
// naive search too.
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

double ReferenceBattle(const Kinds& kinds, int perSide, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<FlatUnit> sides[2];
    for (const Start& s : Starts(perSide, -1, random)) {
        const int kind = HeroKind(s.kind);
        const HeroSO& so = *kinds.heroConfigs[static_cast<std::size_t>(kind)];
        sides[0].push_back({s.position, so.maxHealth, so.damage, so.range, so.moveSpeed,
                            so.cooldown, 0, so.isAreaOfEffect, kind == 1 || kind == 3, false});
    }
    for (const Start& s : Starts(perSide, 1, random)) {
        const EnemySO& so = *kinds.levels[s.kind % kinds.levels.size()];
        sides[1].push_back({s.position, so.GetEnemyHealth(), so.GetEnemyDamage(), so.range,
                            so.moveSpeed, so.cooldown, 0, so.isAreaOfEffect, EnemyShoots(s.kind),
                            false});
    }
    std::vector<FlatShot> shots;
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
            std::vector<FlatUnit>& opponents = sides[1 - side];
            for (FlatUnit& unit : sides[side]) {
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
                if (best > unit.range) {
                    const Vec2 delta = target->position - unit.position;
                    const float step = unit.speed * kFrame;
                    unit.position =
                        best <= step ? target->position : unit.position + delta * (step / best);
                    continue;
                }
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
    for (int i = 0; i < kWarmFrames; ++i) frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) frame();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(elapsed).count() / kMeasuredFrames;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

static bench::Register battle("battle", [] {
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    const Kinds kinds = LoadKinds();
    for (const auto [perSide, runs] : kSizes) {
        std::printf(
            "# %d a side: after %d warm frames (the crowds have met and fought), medians of %d "
            "runs of %d frames\n",
            perSide, kWarmFrames, runs, kMeasuredFrames);
        std::vector<double> frames, references, allocations;
        for (int run = 0; run < runs; ++run) {
            const unsigned seed = 100 + static_cast<unsigned>(run);
            const Figures real = RealBattle(kinds, perSide, seed);
            frames.push_back(real.frameMs);
            allocations.push_back(real.allocationsPerFrame);
            references.push_back(ReferenceBattle(kinds, perSide, seed));
        }
        std::printf("battle units=%d frame_ms=%.4f reference_ms=%.4f allocations_per_frame=%.1f\n",
                    perSide, Median(frames), Median(references), Median(allocations));
    }
});

}  // namespace
