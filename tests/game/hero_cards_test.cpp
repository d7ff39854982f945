/*
 * Checks hero card upgrades at three levels: card objects working on a saved store and a wallet,
 * the hero page of the running GAME scene, and the loader that turns JSON files into cards. An
 * upgrade takes gold from the wallet and writes damage, health and the next price to the store
 * under keys headed by the hero's name. Battle heroes and other cards of that name read the same
 * keys, so the store is what joins them. The store must hold its starting gold before a scene
 * opens.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/HeroCardContent.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Menu/MenuHeroCardSO.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

// The time step of each simulated frame, in seconds; a wait of 0.3 s is about six frames.
constexpr float kDt = 0.05f;

// Builds a card without a file. Both names get the same text because the saved keys, such as
// Angel_Damage, are built from it; 35 and 260 are the stats that hold until an upgrade is saved.
std::shared_ptr<MenuHeroCardSO> Card(const std::string& cardName) {
    auto card = std::make_shared<MenuHeroCardSO>();
    card->name = cardName;
    card->cardName = cardName;
    card->damage = 35;
    card->health = 260;
    return card;
}

// A wallet with `gold` and a notice, as the menu has them.
struct HeroCardTest : GameTest {
    // Null until MakeWallet runs. The scene owns the component, so this pointer is good only while
    // the scene's object lives.
    DataManager* wallet = nullptr;
    void MakeWallet(int gold) {
        Scene::Batch batch(scene);
        MakePopUp();
        wallet = &scene.CreateObject("DataManager").AddComponent<DataManager>();
        // Written while the batch is still open, since the wallet must find this amount when it
        // loads its gold.
        store.SetInt("Gold", gold);
    }
};

// Starting from 35 gold, the first press costs 10 and leaves 25, the second costs 20 and leaves 5,
// and the third would cost 40, so it is refused and changes nothing. Each bought upgrade adds 5
// damage and 50 health.
TEST_F(HeroCardTest, UpgradesDoubleThePriceAndRaiseTheSavedStatsTheBattleReads) {
    MakeWallet(35);
    auto angel = Card("Angel");
    // The battle's side of the same hero. No upgrade is called on it, so its current stats can
    // change only through the saved values.
    auto hero = std::make_shared<HeroSO>();
    hero->heroName = "Angel";
    hero->damage = 35;
    hero->maxHealth = 260;
    EXPECT_EQ(angel->GetUpgradeCost(), 10);

    struct Press {
        bool bought;
        int damage, health, price, gold;
    };
    const std::vector<Press> presses{
        {true, 40, 310, 20, 25}, {true, 45, 360, 40, 5}, {false, 45, 360, 40, 5}};
    for (const Press& press : presses) {
        EXPECT_EQ(angel->UpgradeHero(), press.bought);
        EXPECT_EQ(store.GetInt("Angel_Damage"), press.damage);
        EXPECT_EQ(store.GetInt("Angel_Health"), press.health);
        EXPECT_EQ(store.GetInt("Angel_UpgradeCost"), press.price);
        EXPECT_EQ(wallet->gold, press.gold);
        EXPECT_EQ(hero->GetCurrentDamage(), press.damage);
        EXPECT_EQ(hero->GetCurrentHealth(), press.health);
    }
    EXPECT_EQ(Notice(), "NOT ENOUGH GOLD");
    // A second card of the same name shares the upgrades.
    EXPECT_EQ(Card("Angel")->GetUpgradeCost(), 40);
    // The new card's own damage is 35; 45 shows that a saved value wins over it.
    EXPECT_EQ(Card("Angel")->GetCurrentDamage(), 45);
}

TEST_F(HeroCardTest, PricesAndStatsHoldAtTheLargestNumber) {
    MakeWallet(INT_MAX);
    auto golem = Card("Ice Golem");
    // This is 1073741824, the smallest price whose double passes INT_MAX, by exactly one. The
    // damage one below the limit would likewise overflow when raised, so both must stop at INT_MAX
    // rather than turn negative.
    store.SetInt("Ice Golem_UpgradeCost", INT_MAX / 2 + 1);
    store.SetInt("Ice Golem_Damage", INT_MAX - 1);
    ASSERT_TRUE(golem->UpgradeHero());
    EXPECT_EQ(golem->GetUpgradeCost(), INT_MAX);
    EXPECT_EQ(golem->GetCurrentDamage(), INT_MAX);
    EXPECT_EQ(wallet->gold, INT_MAX - (INT_MAX / 2 + 1));

    // A damaged save's price of 0 or less would make every upgrade free: the first price stands.
    for (int damaged : {0, -40}) {
        store.SetInt("Ice Golem_UpgradeCost", damaged);
        EXPECT_EQ(golem->GetUpgradeCost(), golem->baseUpgradeCost) << damaged;
    }
}

// The hero page of the GAME scene, as the program builds it from the shipped cards.
struct HeroPageTest : GameTest {
    int upgrades = 0;
    // Counts announcements, not presses. The counter is declared above it, so it is initialised
    // before the callback can touch it.
    Subscription upgraded = CardList::onCardUpgrade.Subscribe([this] { ++upgrades; });

    HeroPageTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    void Open() {
        ASSERT_TRUE(runtime.OpenScene("GAME"));
        runtime.Step(kDt);
    }
    Scene& current() { return runtime.scene(); }
    // Presses the button component directly, with no pointer position involved, so layout and
    // overlapping controls play no part. The run afterwards gives the page time to react.
    void Press(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        ASSERT_TRUE(object && object->GetComponent<Button>()) << name;
        object->GetComponent<Button>()->Press();
        Run(0.3f, kDt);
    }
    std::string TextOf(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text() : "?";
    }
    // Counts the open detail panels; -1 tells a missing parent apart from a parent with no panel.
    int Panels() {
        GameObject* parent = FindObject(current(), "HeroDetailsTransform");
        return parent ? parent->transform().childCount() : -1;
    }
};

TEST_F(HeroPageTest, DetailsShowTheCardAndEveryBoughtUpgradeIsAnnounced) {
    // Exactly enough for the two upgrades below, 250 and then 500, so the third meets an empty
    // wallet.
    store.SetInt("Gold", 750);
    Open();
    for (const char* name : {"CardNameText0", "CardNameText1", "CardNameText2", "CardNameText3"})
        EXPECT_NE(TextOf(name), "") << name;
    EXPECT_EQ(Panels(), 0);

    Press("CardDetailsPanelButton1");
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(TextOf("CardNameText"), "Range Angel");
    EXPECT_EQ(TextOf("DamageText"), "30");
    EXPECT_EQ(TextOf("RangeText"), "5");
    EXPECT_EQ(TextOf("AttackSpeedText"), "1.2");
    EXPECT_EQ(TextOf("HeroUpgradePriceText"), "375");
    EXPECT_TRUE(FindObject(current(), "RareBadge")->activeSelf());
    EXPECT_FALSE(FindObject(current(), "EpicBadge")->activeSelf());

    // Opening another card replaces the panel.
    Press("CardDetailsPanelButton0");
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(TextOf("CardNameText"), "Angel");

    Press("UpgradeHeroButton");  // 250 of 750 gold
    EXPECT_EQ(upgrades, 1);
    // An upgrade must refresh the panel's numbers without leaving a second panel behind.
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(TextOf("DamageText"), "40");
    EXPECT_EQ(TextOf("HealthText"), "310");
    EXPECT_EQ(TextOf("HeroUpgradePriceText"), "500");
    Press("UpgradeHeroButton");  // 500 of 500 gold
    Press("UpgradeHeroButton");  // 1000 of 0 gold: refused, so no quest counts it
    EXPECT_EQ(upgrades, 2);
    EXPECT_EQ(TextOf("DamageText"), "45");
    EXPECT_EQ(TextOf("HeroUpgradePriceText"), "1000");
    EXPECT_EQ(store.GetInt("Gold"), 0);
    EXPECT_EQ(Notice(), "NOT ENOUGH GOLD");

    Press("TogglePanelButton");
    // Closing hides the panel first: it can still be found here, inactive, and is gone from its
    // parent only after the longer run.
    EXPECT_FALSE(FindObject(current(), "HeroDetailsPanel")->activeSelf());
    Run(5, kDt);
    EXPECT_EQ(Panels(), 0);
}

TEST(ShippedHeroCards, OneCardPerHeroJoinedByItsSavedKeys) {
    LogCapture log;
    Sprites::SetContentRoot(DEEPCAST_SOURCE_CONTENT_DIR);
    const std::vector<HeroCardConfig> cards = LoadHeroCards(DEEPCAST_SOURCE_CONTENT_DIR "/heroes");
    const BattleSettings battle = BattleSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/battle.json");
    // Any log line fails the test, whatever its level, so the shipped files must load without even
    // a warning.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    // With equal counts and every card's name found among the heroes below, no card is left
    // without its hero.
    ASSERT_EQ(cards.size(), battle.heroes.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const MenuHeroCardSO& card = *cards[i];
        const HeroConfig hero = battle.Hero(card.cardName);
        ASSERT_TRUE(hero) << card.cardName << " is no hero of battle.json";
        // The first upgrade starts from the hero's own numbers, so the battle never jumps.
        EXPECT_EQ(card.damage, hero->damage) << card.cardName;
        EXPECT_EQ(card.health, hero->maxHealth) << card.cardName;
        EXPECT_EQ(card.name, hero->heroName);
        // The position in the list must equal the card type's number, so the order in which the
        // cards load matters and no two may share a type.
        EXPECT_EQ(static_cast<int>(card.cardType), static_cast<int>(i)) << "rarer down the list";
        EXPECT_GE(card.baseUpgradeCost, 10);
    }
}

TEST(HeroCardFiles, ABrokenCardIsReportedAndLeftOut) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deepcast_cards_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = R"({"name": "Angel", "cardName": "Angel",
        "heroIcon": {"image": "art/hero_angel.png", "pixelsPerUnit": 100}, "cardType": "Rare",
        "baseUpgradeCost": 10, "range": 1, "damage": 35, "health": 260, "cooldown": 0.7,
        "moveSpeed": 2, "specialStatName": "Hits", "specialStat": 1.5, "cardDescription": "x"})";
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(folder / name) << text;
    };
    write("1.json", good);
    std::string badType = good;
    badType.replace(badType.find("\"Rare\""), 6, "\"Common\"");
    write("2.json", badType);
    std::string badPrice = good;
    // The first "10," is the upgrade price, as the earlier 100 is followed by a brace. Only two
    // characters are replaced, which keeps the comma and leaves valid JSON with a price of -3.
    badPrice.replace(badPrice.find("10,"), 2, "-3");
    write("3.json", badPrice);
    write("4.json", "{ not json");
    write("notes.txt", "not a card");

    LogCapture log;
    const std::vector<HeroCardConfig> cards = LoadHeroCards(folder.string());
    // Only 1.json survives: a bad file costs its own card and not the rest, and the text file
    // yields no card.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->cardType, CardType::Rare);
    EXPECT_FLOAT_EQ(cards[0]->specialStat, 1.5f);
    const std::string p = folder.string() + "/";
    EXPECT_TRUE(log.Contains(p + "2.json: cardType: expected Cammon, Rare, Epic or Legendary, "
                                 "got \"Common\"; this hero card is left out"));
    bool priceReported = false, jsonReported = false;
    for (const LogLine& line : log.Lines()) {
        // Only the start is compared, which ties each report to its file, and for the price to its
        // field, but leaves the rest of the wording free.
        priceReported |= line.text.starts_with(p + "3.json: baseUpgradeCost: ");
        jsonReported |= line.text.starts_with(p + "4.json: ");
    }
    EXPECT_TRUE(priceReported);
    EXPECT_TRUE(jsonReported);
    std::filesystem::remove_all(folder);
    // The parent folder was just removed, so this path cannot exist; the loader must report that
    // and return.
    LoadHeroCards((folder / "missing").string());
    EXPECT_TRUE(log.Lines().back().text.ends_with("the hero page shows no cards"));
}

}  // namespace
