/*
 * Runs one simulated career frame by frame and turns its record into text and back. PlayCareer
 * sets up an in-memory save, a runtime and the bot, then repeats one cycle: the bot sets the
 * pointer, the game runs a frame, and the Recorder reads what that frame left on screen. The
 * Recorder gets kills, catches and quest claims through event subscriptions, and the rest from
 * labels, panels and the wallet. It writes straight into the CareerRecord that PlayCareer returns.
 * Serialize and Deserialize share one field order, so a change to either needs the same change in
 * the other.
 */
#include "Career.h"

#include <algorithm>
#include <sstream>

#include "AutoPlayer.h"
#include "Options.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Quest/QuestManager.h"
#include "Scripts/Tower/TowerController.h"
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

// Scans the scene's objects in order and returns the first matching component, or null when there
// is none. The scene keeps ownership, so callers look it up again instead of holding the pointer
// across frames.
template <class T>
T* Find(engine::Scene& scene) {
    for (const auto& object : scene.objects())
        if (T* component = object->GetComponent<T>()) return component;
    return nullptr;
}

// Whether the menu's upgrades can be bought yet: the game scene is up, with its wallet.
bool UpgradesReady(engine::Scene& scene) {
    // BuyExtraLevel dereferences these four without checking them, so it may run only after this
    // has returned true for the same scene.
    return DataManager::instance && HookManager::instance && Find<TowerController>(scene) &&
           Find<CardList>(scene);
}

// Buys one more level of `kind` (see CareerLimits::extraLevel) through the game's own upgrade,
// with its price given to the wallet first. Returns the price, -1 when the game refused it.
int BuyExtraLevel(engine::Scene& scene, const std::string& kind) {
    DataManager& wallet = *DataManager::instance;
    TowerController& tower = *Find<TowerController>(scene);
    // The tower's data prices both the tower level and the hook's metre, so nothing is bought
    // until it is there.
    if (!tower.towerSO) return -1;
    const int goldBefore = wallet.gold;
    // Bought when the gold given has been paid back.
    const auto buy = [&](int price, const auto& upgrade) {
        // With 40 gold and a price of 100 the wallet goes to 140, and a purchase brings it back to
        // 40, which returns 100. Any other balance afterwards counts as a refusal. The price is
        // worked out before the upgrade runs, so it belongs to the level being bought and not to
        // the next one.
        wallet.AddGold(price);
        upgrade();
        return wallet.gold == goldBefore ? price : -1;
    };
    // A hook gets gold only through the tower's upgrade: its share is the metre alone.
    if (kind == "hook")
        return HookManager::instance->UpgradeLenght() ? tower.towerSO->GetUpgradeCost() : -1;
    if (kind == "tower")
        return buy(tower.towerSO->GetUpgradeCost(), [&] { tower.TowerMenuUpgrade(); });
    // Any other kind is taken as a hero card's name. Empty card slots are skipped, and a name that
    // matches no card ends in -1.
    for (const HeroCardConfig& card : Find<CardList>(scene)->heroes)
        if (card && card->cardName == kind)
            return buy(card->GetUpgradeCost(), [&] { card->UpgradeHero(); });
    return -1;
}

// Watches the game the bot plays and writes down its battles.
class Recorder {
  public:
    // The handlers capture `this`, so the recorder must stay at one address while they are
    // subscribed.
    Recorder(engine::Runtime& runtime, CareerRecord& career) : runtime_(runtime), career_(career) {
        // Kills outside a battle also land in battle_, but Begin clears it. The time noted is that
        // of the frame before, as seconds advances in AfterFrame.
        kills_ = Enemy::onDead.Subscribe([this](engine::Vec2) {
            ++battle_.kills;
            lastKill_ = battle_.seconds;
        });
        // The quest index is checked from both ends before the cast, since a negative one would
        // turn into a huge unsigned index.
        claims_ = QuestContainer::onRewardClaimed.Subscribe([this](int quest) {
            if (const QuestManager* quests = Find<QuestManager>(runtime_.scene());
                quests && quest >= 0 && quest < static_cast<int>(quests->quests.size()))
                career_.questGoldClaimed += quests->quests[static_cast<std::size_t>(quest)].reward;
        });
        catches_ = Hook::onThrowEnding.Subscribe([this] {
            if (Hook* hook = Find<Hook>(runtime_.scene()))
                battle_.heroes += static_cast<int>(hook->hookedHero.size());
        });
    }

    // Looks at the frame that has just run, `frameTime` long.
    void AfterFrame(double frameTime) {
        // Time advances first, so a battle that ends on this frame is stamped with a play time
        // that includes it.
        career_.playTime += frameTime;
        sight_.Look(runtime_.scene());
        // Stays 0 until a WaveManager exists, which PlayCareer reads as an arena count not yet
        // known.
        if (WaveManager* waves = WaveManager::instance.get())
            career_.arenas = static_cast<int>(waves->waves.size());

        const bool won = sight_.Shown("GameWinPanel");
        const bool ended = won || sight_.Shown("GameLosePanel");
        // Without the `!ended` test, a result panel that stays up over the game panel would start
        // a new record right after End.
        if (!inBattle_ && sight_.Shown("GamePanel") && !ended) Begin();
        if (inBattle_) {
            battle_.seconds += frameTime;
            const int tower = sight_.Label("TowerHealthText");
            // Begin has just stored the same label in towerBefore_, so the first frame cannot
            // count as a hit. With 100, 100, 80 shown, the hit is timed at the 80, and later drops
            // leave it alone. A label that is not found reads -1 and is ignored.
            if (battle_.towerFirstHit < 0 && tower >= 0 && tower < towerBefore_)
                battle_.towerFirstHit = battle_.seconds;
            towerBefore_ = tower;
            // Shown and affordable: the player could throw now.
            if (!ended && sight_.Shown("StartThrowButton") &&
                sight_.Label("TokenText") >= sight_.Label("ThrowPriceText"))
                battle_.throwReady += frameTime;
            if (ended) End(won);
        }
        // Zero doubles as the mark that the sum is still to be made, so the search repeats each
        // frame until a quest manager with rewards turns up.
        if (career_.questGoldOffered == 0)
            if (const QuestManager* quests = Find<QuestManager>(runtime_.scene()))
                for (const Quest& quest : quests->quests) career_.questGoldOffered += quest.reward;
        // Comes after Begin and End, so pay that appears on the same frame as the result goes to
        // the battle just stored.
        WatchGold();
    }

    // The saved index counts from 0, so it equals the number of arenas won on the way: 3 means
    // that arenas 0 to 2 are done.
    int arenaReached() const { return engine::SaveStore::Current().GetInt("WaveIndex", 0); }
    bool inBattle() const { return inBattle_; }
    // The battle under way, while inBattle().
    const BattleRecord& current() const { return battle_; }

  private:
    void Begin() {
        inBattle_ = true;
        battle_ = {};
        battle_.arena = arenaReached();
        // The running total since the career began, not the gold spent since the previous battle.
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
        // A last kill at 41 s and a result at 45.5 s give 4.5. With no kill lastKill_ is still 0,
        // and the whole battle counts as idle.
        battle_.idleAfterLastKill = battle_.seconds - lastKill_;
        career_.battles.push_back(battle_);
    }

    // Gold that goes out is invested in lasting upgrades; gold that comes in between a battle's
    // end and the next Play is that battle's pay.
    void WatchGold() {
        // Compares the wallet with the frame before, so it sees the net change of a frame: 120 to
        // 70 adds 50 to invested_. Gains during a battle or before the first result move gold_
        // along and are credited to no battle.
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
    // The engine's generator and the bot's own both start from this seed, and a replay depends on
    // both.
    engine::Random::Seed(seed);
    engine::SaveStore store;  // in memory: the career keeps nothing after it
    // Must be in place before the runtime opens a scene, because the game and the Recorder reach
    // the save through Current().
    engine::SaveStore::SetCurrent(&store);
    for (const engine::SaveStore::Entry& entry : limits.save) {
        if (entry.kind == engine::SaveStore::Kind::Int)
            store.SetInt(entry.key, static_cast<int>(entry.value));
        else
            store.SetFloat(entry.key, static_cast<float>(entry.value));
    }
    // A given save brings its own progress, so startArena applies only without one.
    if (limits.save.empty() && limits.startArena > 0) store.SetInt("WaveIndex", limits.startArena);
    {
        // This inner block destroys the recorder, the bot and the runtime, in that order, while
        // the store is still the current one.
        engine::HeadlessBackend backend(limits.frameTime);
        engine::Runtime runtime;
        RegisterScenes(runtime);
        // Where the program starts: the loading screen, then the menu.
        runtime.OpenScene(deepcast::Options().scene);
        AutoPlayer bot(seed, limits.style);
        bot.SetSpendsInMenu(limits.spendsInMenu);
        Recorder recorder(runtime, career);
        bool extraLevelDue = !limits.extraLevel.empty();
        SavedProgress atPlay;
        bool first = true;
        while (career.playTime < limits.playSeconds) {
            if (limits.battles >= 0 && static_cast<int>(career.battles.size()) >= limits.battles)
                break;
            // A negative arenasWon means the whole content. Until the arena count is known that
            // goal would be 0 and already met, hence the `career.arenas > 0` test below.
            const int goal = limits.arenasWon >= 0 ? limits.arenasWon : career.arenas;
            if (!first && career.arenas > 0 && recorder.arenaReached() >= goal) break;
            first = false;
            if (extraLevelDue && UpgradesReady(runtime.scene())) {
                // Cleared before buying, so a refused level is not tried again on later frames.
                extraLevelDue = false;
                career.extraLevelPrice = BuyExtraLevel(runtime.scene(), limits.extraLevel);
            }
            bot.Act(runtime.scene());
            // Taken after the bot's press but before the frame runs, so the copy holds the
            // progress as it was before the game reacts to PLAY. Calling TakePlayPress first
            // clears the press even when no saves are kept.
            if (bot.TakePlayPress() && limits.keepSaves) atPlay = store.Entries();
            const bool wasInBattle = recorder.inBattle();
            engine::RunFrame(backend, runtime);
            recorder.AfterFrame(limits.frameTime);
            // The change from no battle to a battle pairs the latest copy with the battle that has
            // just begun.
            if (limits.keepSaves && !wasInBattle && recorder.inBattle())
                career.saves.push_back(atPlay);
        }
        if (recorder.inBattle()) {
            career.unfinishedArena = recorder.current().arena;
            career.unfinishedSeconds = recorder.current().seconds;
        }
        // A battle cut off by the limits has a save but no record. Dropping that save keeps
        // saves[i] matched to battles[i]: five begun and four ended leave four.
        career.saves.resize(std::min(career.saves.size(), career.battles.size()));
        career.firstPowerUp = bot.firstPowerUp();
        // The pointer is program-wide state, so a press still held by the bot is let go here.
        engine::Pointer::Set(false, {});
    }
    // The store is a local variable, so the global pointer to it must be gone before the function
    // returns.
    engine::SaveStore::SetCurrent(nullptr);
    return career;
}

std::string Serialize(const CareerRecord& career) {
    std::ostringstream out;
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    out.precision(17);
    // Titles have spaces: written with underscores, "-" for none.
    std::string powerUp = career.firstPowerUp.empty() ? "-" : career.firstPowerUp;
    std::replace(powerUp.begin(), powerUp.end(), ' ', '_');
    out << "career " << career.seed << ' ' << autoplay::NameOf(career.style) << ' '
        << career.arenas << ' ' << career.playTime << ' ' << powerUp << ' '
        << career.questGoldClaimed << ' ' << career.questGoldOffered << ' '
        << career.unfinishedArena << ' ' << career.unfinishedSeconds << ' '
        << career.extraLevelPrice << '\n';
    for (const BattleRecord& b : career.battles)
        out << "battle " << b.arena << ' ' << b.won << ' ' << b.seconds << ' ' << b.heroes << ' '
            << b.kills << ' ' << b.goldEarned << ' ' << b.playTime << ' ' << b.goldInvested << ' '
            << b.towerHealth << ' ' << b.hookLength << ' ' << b.towerLeft << ' '
            << b.idleAfterLastKill << ' ' << b.throwReady << ' ' << b.towerFirstHit << '\n';
    // A save's entries follow its line, each with its key last, as keys may hold spaces.
    for (const SavedProgress& save : career.saves) {
        out << "save\n";
        for (const engine::SaveStore::Entry& entry : save)
            out << "entry " << (entry.kind == engine::SaveStore::Kind::Int ? "int" : "float")
                << ' ' << entry.value << ' ' << entry.key << '\n';
    }
    return out.str();
}

// Fills `career` as it reads, so after a false return it may hold part of the text. A blank line
// also fails, as it has no kind to read.
bool Deserialize(const std::string& text, CareerRecord& career) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return false;
    std::istringstream head(line);
    std::string kind, style, powerUp;
    if (!(head >> kind) || kind != "career") return false;
    if (!(head >> career.seed >> style >> career.arenas >> career.playTime >> powerUp >>
          career.questGoldClaimed >> career.questGoldOffered >> career.unfinishedArena >>
          career.unfinishedSeconds >> career.extraLevelPrice))
        return false;
    const auto named = autoplay::StyleNamed(style);
    if (!named) return false;
    career.style = *named;
    std::replace(powerUp.begin(), powerUp.end(), '_', ' ');
    career.firstPowerUp = powerUp == "-" ? "" : powerUp;
    career.battles.clear();
    career.saves.clear();
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        if (!(in >> kind)) return false;
        if (kind == "battle") {
            BattleRecord b;
            if (!(in >> b.arena >> b.won >> b.seconds >> b.heroes >> b.kills >> b.goldEarned >>
                  b.playTime >> b.goldInvested >> b.towerHealth >> b.hookLength >> b.towerLeft >>
                  b.idleAfterLastKill >> b.throwReady >> b.towerFirstHit))
                return false;
            career.battles.push_back(b);
        } else if (kind == "save") {
            career.saves.emplace_back();
        } else if (kind == "entry" && !career.saves.empty()) {
            engine::SaveStore::Entry entry;
            std::string type;
            // get() takes the single separating space and getline the rest of the line, so a key
            // keeps its own spaces. "entry int 3 WaveIndex" gives the type int, the value 3 and
            // the key WaveIndex.
            if (!(in >> type >> entry.value) || (type != "int" && type != "float") ||
                in.get() != ' ' || !std::getline(in, entry.key) || entry.key.empty())
                return false;
            entry.kind = type == "int" ? engine::SaveStore::Kind::Int
                                       : engine::SaveStore::Kind::Float;
            career.saves.back().push_back(std::move(entry));
        } else {
            return false;
        }
    }
    return true;
}
