#include "Career.h"

#include <algorithm>
#include <sstream>

#include "AutoPlayer.h"
#include "Options.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Quest/QuestManager.h"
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

const QuestManager* FindQuests(engine::Scene& scene) {
    for (const auto& object : scene.objects())
        if (const QuestManager* quests = object->GetComponent<QuestManager>()) return quests;
    return nullptr;
}

// Watches the game the bot plays and writes down its battles.
class Recorder {
  public:
    Recorder(engine::Runtime& runtime, CareerRecord& career) : runtime_(runtime), career_(career) {
        kills_ = Enemy::onDead.Subscribe([this](engine::Vec2) {
            ++battle_.kills;
            lastKill_ = battle_.seconds;
        });
        claims_ = QuestContainer::onRewardClaimed.Subscribe([this](int quest) {
            if (const QuestManager* quests = FindQuests(runtime_.scene());
                quests && quest >= 0 && quest < static_cast<int>(quests->quests.size()))
                career_.questGoldClaimed += quests->quests[static_cast<std::size_t>(quest)].reward;
        });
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
            const int tower = sight_.Label("TowerHealthText");
            if (battle_.towerFirstHit < 0 && tower >= 0 && tower < towerBefore_)
                battle_.towerFirstHit = battle_.seconds;
            towerBefore_ = tower;
            // Shown and affordable: the player could throw now.
            if (!ended && sight_.Shown("StartThrowButton") &&
                sight_.Label("TokenText") >= sight_.Label("ThrowPriceText"))
                battle_.throwReady += frameTime;
            if (ended) End(won);
        }
        if (career_.questGoldOffered == 0)
            if (const QuestManager* quests = FindQuests(runtime_.scene()))
                for (const Quest& quest : quests->quests) career_.questGoldOffered += quest.reward;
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
        towerBefore_ = battle_.towerHealth;
        lastKill_ = 0;
    }

    void End(bool won) {
        inBattle_ = false;
        battle_.won = won;
        battle_.towerLeft = sight_.Label("TowerHealthText");
        battle_.playTime = career_.playTime;
        battle_.idleAfterLastKill = battle_.seconds - lastKill_;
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
    engine::Subscription claims_;
    BattleRecord battle_;
    int towerBefore_ = 0;    // the player's tower health shown on the frame before
    double lastKill_ = 0;    // battle seconds at the last enemy's death
    bool inBattle_ = false;
    int gold_ = 0;
    int invested_ = 0;
};

}  // namespace

CareerRecord PlayCareer(std::uint64_t seed, const CareerLimits& limits) {
    CareerRecord career;
    career.seed = seed;
    career.style = limits.style;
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
        AutoPlayer bot(seed, limits.style);
        Recorder recorder(runtime, career);
        bool first = true;
        while (career.playTime < limits.playSeconds) {
            if (limits.battles >= 0 && static_cast<int>(career.battles.size()) >= limits.battles)
                break;
            const int goal = limits.arenasWon >= 0 ? limits.arenasWon : career.arenas;
            if (!first && career.arenas > 0 && recorder.arenaReached() >= goal) break;
            first = false;
            bot.Act(runtime.scene());
            engine::RunFrame(backend, runtime);
            recorder.AfterFrame(limits.frameTime);
        }
        career.firstPowerUp = bot.firstPowerUp();
        engine::Pointer::Set(false, {});
    }
    engine::SaveStore::SetCurrent(nullptr);
    return career;
}

std::string Serialize(const CareerRecord& career) {
    std::ostringstream out;
    out.precision(17);
    // Titles have spaces: written with underscores, "-" for none.
    std::string powerUp = career.firstPowerUp.empty() ? "-" : career.firstPowerUp;
    std::replace(powerUp.begin(), powerUp.end(), ' ', '_');
    out << "career " << career.seed << ' ' << autoplay::NameOf(career.style) << ' '
        << career.arenas << ' ' << career.playTime << ' ' << powerUp << ' '
        << career.questGoldClaimed << ' ' << career.questGoldOffered << '\n';
    for (const BattleRecord& b : career.battles)
        out << "battle " << b.arena << ' ' << b.won << ' ' << b.seconds << ' ' << b.heroes << ' '
            << b.kills << ' ' << b.goldEarned << ' ' << b.playTime << ' ' << b.goldInvested << ' '
            << b.towerHealth << ' ' << b.hookLength << ' ' << b.towerLeft << ' '
            << b.idleAfterLastKill << ' ' << b.throwReady << ' ' << b.towerFirstHit << '\n';
    return out.str();
}

bool Deserialize(const std::string& text, CareerRecord& career) {
    std::istringstream in(text);
    std::string kind;
    if (!(in >> kind) || kind != "career") return false;
    std::string style, powerUp;
    if (!(in >> career.seed >> style >> career.arenas >> career.playTime >> powerUp >>
          career.questGoldClaimed >> career.questGoldOffered))
        return false;
    const auto named = autoplay::StyleNamed(style);
    if (!named) return false;
    career.style = *named;
    std::replace(powerUp.begin(), powerUp.end(), '_', ' ');
    career.firstPowerUp = powerUp == "-" ? "" : powerUp;
    career.battles.clear();
    while (in >> kind) {
        if (kind != "battle") return false;
        BattleRecord b;
        if (!(in >> b.arena >> b.won >> b.seconds >> b.heroes >> b.kills >> b.goldEarned >>
              b.playTime >> b.goldInvested >> b.towerHealth >> b.hookLength >> b.towerLeft >>
              b.idleAfterLastKill >> b.throwReady >> b.towerFirstHit))
            return false;
        career.battles.push_back(b);
    }
    return true;
}
