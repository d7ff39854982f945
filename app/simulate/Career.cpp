#include "Career.h"

#include <sstream>

#include "AutoPlayer.h"
#include "Options.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/backend/Loop.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Pointer.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/Scenes.h"

namespace {

Hook* FindHook(engine::Scene& scene) {
    for (const auto& object : scene.objects())
        if (Hook* hook = object->GetComponent<Hook>()) return hook;
    return nullptr;
}

// Watches the game the bot plays and writes down its battles.
class Recorder {
  public:
    Recorder(engine::Runtime& runtime, CareerRecord& career) : runtime_(runtime), career_(career) {
        kills_ = Enemy::onDead.Subscribe([this](engine::Vec2) { ++battle_.kills; });
        catches_ = Hook::onThrowEnding.Subscribe([this] {
            if (Hook* hook = FindHook(runtime_.scene()))
                battle_.heroes += static_cast<int>(hook->hookedHero.size());
        });
    }

    // Looks at the frame that has just run, `frameTime` long.
    void AfterFrame(double frameTime) {
        career_.playTime += frameTime;
        sight_.Look(runtime_.scene());
        if (WaveManager* waves = WaveManager::instance.get())
            career_.arenas = static_cast<int>(waves->waves.size());

        const bool won = sight_.Shown("GameWinPanel");
        const bool ended = won || sight_.Shown("GameLosePanel");
        if (!inBattle_ && sight_.Shown("GamePanel") && !ended) Begin();
        if (inBattle_) {
            battle_.seconds += frameTime;
            if (ended) End(won);
        }
        WatchGold();
    }

    int arenaReached() const { return engine::SaveStore::Current().GetInt("WaveIndex", 0); }

  private:
    void Begin() {
        inBattle_ = true;
        battle_ = {};
        battle_.arena = arenaReached();
        battle_.goldInvested = invested_;
        const engine::SaveStore& store = engine::SaveStore::Current();
        battle_.towerHealth = sight_.Label("TowerHealthText");
        battle_.hookLength = store.GetInt("Length", 30);
    }

    void End(bool won) {
        inBattle_ = false;
        battle_.won = won;
        battle_.towerLeft = sight_.Label("TowerHealthText");
        battle_.playTime = career_.playTime;
        career_.battles.push_back(battle_);
    }

    // Gold that goes out is invested in lasting upgrades; gold that comes in between a battle's
    // end and the next Play is that battle's pay.
    void WatchGold() {
        DataManager* wallet = DataManager::instance.get();
        if (!wallet) return;
        const int gold = wallet->gold;
        if (gold < gold_) invested_ += gold_ - gold;
        if (gold > gold_ && !inBattle_ && !career_.battles.empty())
            career_.battles.back().goldEarned += gold - gold_;
        gold_ = gold;
    }

    engine::Runtime& runtime_;
    CareerRecord& career_;
    Sight sight_;
    engine::Subscription kills_;
    engine::Subscription catches_;
    BattleRecord battle_;
    bool inBattle_ = false;
    int gold_ = 0;
    int invested_ = 0;
};

}  // namespace

CareerRecord PlayCareer(std::uint64_t seed, const CareerLimits& limits) {
    CareerRecord career;
    career.seed = seed;
    engine::Random::Seed(seed);
    engine::SaveStore store;  // in memory: the career keeps nothing after it
    engine::SaveStore::SetCurrent(&store);
    if (limits.startArena > 0) store.SetInt("WaveIndex", limits.startArena);
    {
        engine::HeadlessBackend backend(limits.frameTime);
        engine::Runtime runtime;
        RegisterScenes(runtime);
        // Where the program starts: the loading screen, then the menu.
        runtime.OpenScene(deepcast::Options().scene);
        AutoPlayer bot(seed);
        Recorder recorder(runtime, career);
        bool first = true;
        while (career.playTime < limits.playSeconds) {
            if (limits.battles >= 0 && static_cast<int>(career.battles.size()) >= limits.battles)
                break;
            if (!first && career.arenas > 0 && recorder.arenaReached() >= career.arenas) break;
            first = false;
            bot.Act(runtime.scene());
            engine::RunFrame(backend, runtime);
            recorder.AfterFrame(limits.frameTime);
        }
        engine::Pointer::Set(false, {});
    }
    engine::SaveStore::SetCurrent(nullptr);
    return career;
}

std::string Serialize(const CareerRecord& career) {
    std::ostringstream out;
    out.precision(17);
    out << "career " << career.seed << ' ' << career.arenas << ' ' << career.playTime << '\n';
    for (const BattleRecord& b : career.battles)
        out << "battle " << b.arena << ' ' << b.won << ' ' << b.seconds << ' ' << b.heroes << ' '
            << b.kills << ' ' << b.goldEarned << ' ' << b.playTime << ' ' << b.goldInvested << ' '
            << b.towerHealth << ' ' << b.hookLength << ' ' << b.towerLeft << '\n';
    return out.str();
}

bool Deserialize(const std::string& text, CareerRecord& career) {
    std::istringstream in(text);
    std::string kind;
    if (!(in >> kind) || kind != "career") return false;
    if (!(in >> career.seed >> career.arenas >> career.playTime)) return false;
    career.battles.clear();
    while (in >> kind) {
        if (kind != "battle") return false;
        BattleRecord b;
        if (!(in >> b.arena >> b.won >> b.seconds >> b.heroes >> b.kills >> b.goldEarned >>
              b.playTime >> b.goldInvested >> b.towerHealth >> b.hookLength >> b.towerLeft))
            return false;
        career.battles.push_back(b);
    }
    return true;
}
