/*
 * Opens chests through ChestManager against a real wallet, store and scene, then reads back what
 * was paid, shown and saved. Make must run first in each fixture test: it fills the saved values,
 * builds the wallet, both pop-ups and the manager, and sets the pointers the tests use. A test
 * then adjusts the amount lists, calls an opening method and compares the wallet with the single
 * card that OnlyCard reads from under the pop-up. Where the draw matters, the random generator is
 * seeded, read ahead and seeded again, so the chest repeats known draws. The free-chest tests also
 * step time with Run and compare the saved time with the wall clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/ChestSystem/ChestManager.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Managers/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Time step handed to each Run call here; Run(0.3f, kDt) covers fifteen of them.
constexpr float kDt = 0.02f;

// Each sprite is a separate object, so comparing pointers is enough to tell which picture a card
// was given.
struct ChestTest : GameTest {
    SpritePtr goldIcon = std::make_shared<Sprite>();
    SpritePtr energyIcon = std::make_shared<Sprite>();
    SpritePtr background = std::make_shared<Sprite>();
    SpritePtr cardboardChest = std::make_shared<Sprite>();
    SpritePtr goldChest = std::make_shared<Sprite>();
    SpritePtr legendaryChest = std::make_shared<Sprite>();
    // Null until Make runs. These point at objects created in the scene, and the fixture never
    // deletes them itself.
    GameObject* popUp = nullptr;
    GameObject* shopPopUp = nullptr;
    GameObject* cards = nullptr;
    GameObject* shopCards = nullptr;
    ChestManager* chests = nullptr;
    DataManager* wallet = nullptr;

    // A wallet holding `gold` gold and 0 energy, the screen manager and the chests, with one-entry
    // amount lists unless a test sets others.
    void Make(int gold) {
        // The saved values go in before the DataManager exists because the wallet starts from
        // them: after Make(100), a chest costing 100 can just be bought.
        store.SetInt("Gold", gold);
        store.SetInt("Energy", 0);
        store.SetInt("XP", 0);
        // Lives until Make returns, so creating the objects and filling in the manager's fields
        // both fall inside the one batch.
        Scene::Batch batch(scene);
        MakePopUp();
        wallet = &scene.CreateObject("DataManager").AddComponent<DataManager>();
        scene.CreateObject("UIManager").AddComponent<UIManager>();
        popUp = &scene.CreateObject("RewardPopUp");
        shopPopUp = &scene.CreateObject("RewardPopUpShop");
        // The card parents hang under their pop-ups, so cards belong to the pop-up that shows
        // them. OnlyCard can still count them while the pop-up is closed.
        cards = &scene.CreateObject("RewardContainersParent", &popUp->transform());
        shopCards = &scene.CreateObject("RewardContainersParentShop", &shopPopUp->transform());
        // Both start closed because opening a chest toggles its pop-up: the first opening in a
        // test therefore shows it.
        popUp->SetActive(false);
        shopPopUp->SetActive(false);
        chests = &scene.CreateObject("ChestManager").AddComponent<ChestManager>();
        chests->rewardPopUp = *popUp;
        chests->rewardPopUpShop = *shopPopUp;
        chests->rewardContainersParent = cards->transform();
        chests->rewardContainersParentShop = shopCards->transform();
        chests->rewardGoldIcon = goldIcon;
        chests->rewardEnergyIcon = energyIcon;
        chests->cardboardChestPicture = cardboardChest;
        chests->goldChestPicture = goldChest;
        chests->legendaryChestPicture = legendaryChest;
        // The card's own background comes first, then the icon, the amount and the chest.
        chests->rewardContainerPrefab = [this](GameObject& card) {
            // This image sits on the card object itself, not on a child, which is what lets a test
            // tell a repainted background from a repainted icon. OnlyCard relies on the creation
            // order below: child 0 is the icon, 1 the amount, 2 the chest.
            card.AddComponent<Image>().sprite = background;
            card.scene().CreateObject("Icon", &card.transform()).AddComponent<Image>();
            card.scene().CreateObject("Amount", &card.transform()).AddComponent<Text>();
            card.scene().CreateObject("Chest", &card.transform()).AddComponent<Image>();
        };
        // One entry per list takes the index draw out of play: only the kind is left to chance,
        // and a chest pays either 40 gold or 6 energy.
        chests->cardboardGoldPossibilities = chests->goldBoxGoldPossibilities =
            chests->legendaryBoxGoldPossibilities = {40};
        chests->cardboardEnergyPossibilities = chests->goldBoxEnergyPossibilities =
            chests->legendaryBoxEnergyPossibilities = {6};
    }

    // The one card under `parent`: its background, icon, amount and chest.
    struct Card {
        SpritePtr background, icon;
        std::string amount;
        SpritePtr chest;
    };
    // Expects exactly one child, so it also checks that cards from earlier openings are gone. With
    // another count it records a failure and returns an empty Card.
    Card OnlyCard(GameObject& parent) {
        EXPECT_EQ(parent.transform().childCount(), 1u);
        // EXPECT_EQ lets the test go on, so this return is what keeps GetChild(0) from being
        // reached with no card there.
        if (parent.transform().childCount() != 1) return {};
        GameObject& card = parent.transform().GetChild(0)->gameObject();
        return {card.GetComponent<Image>()->sprite,
                card.transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite,
                card.transform().GetChild(1)->gameObject().GetComponent<Text>()->text(),
                card.transform().GetChild(2)->gameObject().GetComponent<Image>()->sprite};
    }

    // A chest button that holds the selection, as after a press.
    GameObject& PressedButton(const std::string& name) {
        // A purchase hides the button that holds the selection, so the tests select one here
        // instead of passing it to the chest.
        Button& button = scene.CreateObject(name).AddComponent<Button>();
        scene.Service<UiSystem>().setSelected(&button);
        return button.gameObject();
    }
};

// The draws come in a fixed order, kind then both indexes, whatever the kind; the amount is the
// matching list's entry and the wallet gets exactly it.
TEST_F(ChestTest, EachOpeningPaysTheDrawnKindAndEntryAndShowsOneCard) {
    // Sixteen openings at 250 cost 4000, so no purchase in the loop can be refused for lack of
    // gold.
    Make(100'000);
    chests->goldBoxGoldPossibilities = {100, 200, 300};
    chests->goldBoxEnergyPossibilities = {5, 7};
    bool sawGold = false, sawEnergy = false;
    for (int opening = 0; opening < 16; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // Seeding, drawing three numbers and seeding again with the same value gives the test the
        // very numbers GoldBoxBuy will draw. An extra or reordered draw in the chest would break
        // the match.
        Random::Seed(100 + opening);
        const int kind = Random::Range(0, 2);
        // The upper bound is exclusive, so 3 and 2 are the sizes of the gold and energy lists set
        // above. Changing a list means changing its bound here.
        const int goldIndex = Random::Range(0, 3);
        const int energyIndex = Random::Range(0, 2);
        Random::Seed(100 + opening);
        // The price comes off at once, so this is the gold the wallet must hold before a gold
        // reward is added. With 100000 it is 99750, and a drawn 200 makes 99950.
        const int goldBefore = wallet->gold - ChestManager::kGoldBoxPrice;
        const int energyBefore = wallet->energy;
        chests->GoldBoxBuy();
        const Card card = OnlyCard(*cards);
        if (kind == 1) {
            const int amount = chests->goldBoxEnergyPossibilities[energyIndex];
            EXPECT_EQ(wallet->energy, energyBefore + amount);
            EXPECT_EQ(wallet->gold, goldBefore);
            EXPECT_EQ(card.icon, energyIcon);
            EXPECT_EQ(card.amount, std::to_string(amount));
            sawEnergy = true;
        } else {
            const int amount = chests->goldBoxGoldPossibilities[goldIndex];
            EXPECT_EQ(wallet->gold, goldBefore + amount);
            EXPECT_EQ(wallet->energy, energyBefore);
            EXPECT_EQ(card.icon, goldIcon);
            EXPECT_EQ(card.amount, std::to_string(amount));
            sawGold = true;
        }
        EXPECT_EQ(card.background, background) << "only the cardboard chest repaints it";
        // The store must already match the wallet after each opening, with no Run in between.
        EXPECT_EQ(store.GetInt("Gold"), wallet->gold);
        EXPECT_EQ(store.GetInt("Energy"), wallet->energy);
    }
    // Without this, sixteen seeds that happened to draw one kind would leave the other branch
    // above unchecked.
    EXPECT_TRUE(sawGold && sawEnergy);
}

// The amounts differ for each chest and kind, so a payment from the wrong list shows up as a wrong
// number: 22 can only be the gold box's gold.
TEST_F(ChestTest, EveryChestUsesItsOwnListsPopUpCardParentAndPicture) {
    Make(1000);
    chests->cardboardGoldPossibilities = {11};
    chests->cardboardEnergyPossibilities = {1};
    chests->goldBoxGoldPossibilities = {22};
    chests->goldBoxEnergyPossibilities = {2};
    chests->legendaryBoxGoldPossibilities = {33};
    chests->legendaryBoxEnergyPossibilities = {3};
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*open)(ChestManager&);
        int price;
        std::vector<std::string> amounts;  // gold, energy
        bool shop;
        SpritePtr picture;
    };
    // Each free method appears once, since a free chest serves only once per scene. The two
    // purchases cost 350 together, well within the 1000 the wallet starts with.
    const Case cases[] = {
        {"CardboardBox", [](ChestManager& c) { c.CardboardBox(); }, 0, {"11", "1"}, false,
         cardboardChest},
        {"CardboardBoxBuy", [](ChestManager& c) { c.CardboardBoxBuy(); }, 100, {"11", "1"}, false,
         cardboardChest},
        {"GoldBox", [](ChestManager& c) { c.GoldBox(); }, 0, {"22", "2"}, false, goldChest},
        {"GoldBoxBuy", [](ChestManager& c) { c.GoldBoxBuy(); }, 250, {"22", "2"}, false, goldChest},
        {"LegendaryBox", [](ChestManager& c) { c.LegendaryBox(); }, 0, {"33", "3"}, true,
         legendaryChest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed again before each case, because opening a chest while its pop-up is open would
        // close it and fail the check below.
        popUp->SetActive(false);
        shopPopUp->SetActive(false);
        const int goldBefore = wallet->gold, energyBefore = wallet->energy;
        c.open(*chests);
        GameObject& parent = c.shop ? *shopCards : *cards;
        EXPECT_TRUE((c.shop ? shopPopUp : popUp)->activeSelf());
        EXPECT_FALSE((c.shop ? popUp : shopPopUp)->activeSelf());
        const Card card = OnlyCard(parent);
        // The kind isn't seeded here, so the icon decides which amount and which balance to
        // expect. GoldBoxBuy, for example, changes the gold by -250 + 22 = -228, or by -250 with 2
        // energy added.
        const bool gold = card.icon == goldIcon;
        EXPECT_EQ(card.amount, c.amounts[gold ? 0 : 1]);
        EXPECT_EQ(card.chest, c.picture);  // each chest shows itself opening
        const int paid = std::stoi(card.amount);
        EXPECT_EQ(wallet->gold, goldBefore - c.price + (gold ? paid : 0));
        EXPECT_EQ(wallet->energy, energyBefore + (gold ? 0 : paid));
    }
}

TEST_F(ChestTest, ACardboardChestBoughtWithExactlyItsPriceTakesItThenPays) {
    // Exactly the price, so a check that asked for more than 100 gold would wrongly refuse.
    Make(100);
    GameObject& button = PressedButton("CardboardBoxBuyButton");
    // The draw that gives gold, so the price and the reward both pass through the gold.
    for (int seed = 1;; ++seed) {
        // Tries seeds until the first draw is 0, the gold kind, then seeds again to put that draw
        // back for the chest to use.
        Random::Seed(seed);
        if (Random::Range(0, 2) == 0) {
            Random::Seed(seed);
            break;
        }
    }
    chests->CardboardBoxBuy();
    EXPECT_EQ(wallet->gold, 40) << "100 - 100, then + 40";
    EXPECT_EQ(OnlyCard(*cards).amount, "40");
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(ChestTest, ARefusedPurchaseDrawsNothingAndKeepsTheButton) {
    // One gold short of the price of 250.
    Make(249);
    GameObject& button = PressedButton("GoldBoxBuyButton");
    Random::Seed(5);
    // Reads the number that comes next and rewinds. If the refused purchase drew anything, the
    // same call at the end would give a different number.
    const int nextDraw = Random::Range(0, 1000);
    Random::Seed(5);
    chests->GoldBoxBuy();
    EXPECT_EQ(Notice(), "NOT ENOUGH GOLD");
    EXPECT_EQ(wallet->gold, 249);
    EXPECT_EQ(cards->transform().childCount(), 0u);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(Random::Range(0, 1000), nextDraw) << "no draw was made";

    // Brings the wallet to exactly 250. The button is still selected and active, so the second try
    // goes through and hides it.
    wallet->AddGold(1);
    chests->GoldBoxBuy();
    EXPECT_FALSE(button.activeSelf()) << "the pressed button serves once";
    EXPECT_TRUE(popUp->activeSelf());
}

TEST_F(ChestTest, TheCardboardChestAlsoPaintsTheCardsFirstImageForEnergy) {
    Make(0);
    chests->cardboardGoldPossibilities.clear();  // energy every time
    chests->CardboardBox();
    Card card = OnlyCard(*cards);
    EXPECT_EQ(card.icon, energyIcon);
    EXPECT_EQ(card.background, energyIcon) << "the card object's own image is found first";
    // The same energy-only setup for another chest, whose card must keep its background. OnlyCard
    // doesn't look at whether the pop-up is open, so the second opening needs no reset.
    chests->goldBoxGoldPossibilities.clear();
    chests->GoldBox();
    card = OnlyCard(*cards);
    EXPECT_EQ(card.icon, energyIcon);
    EXPECT_EQ(card.background, background);
}

// An empty list never indexes: the chest pays from its other list, and with both empty it stays
// shut before any gold is taken.
TEST_F(ChestTest, EmptyAmountListsPayTheOtherKindOrNothing) {
    // Eight openings each cost 250 and return 40, which leaves 5000 - 8 * 210 = 3320. The
    // cardboard chest below is thus affordable, and only its empty lists keep it shut.
    Make(5000);
    chests->goldBoxEnergyPossibilities.clear();
    for (int seed = 0; seed < 8; ++seed) {
        // Changing the seed varies the draw, yet gold must come out each time because the energy
        // list is empty.
        Random::Seed(seed);
        const int before = wallet->gold;
        chests->GoldBoxBuy();
        EXPECT_EQ(wallet->gold, before - ChestManager::kGoldBoxPrice + 40);
        EXPECT_EQ(OnlyCard(*cards).icon, goldIcon);
    }

    chests->cardboardGoldPossibilities.clear();
    chests->cardboardEnergyPossibilities.clear();
    GameObject& button = PressedButton("CardboardBoxBuyButton");
    const int gold = wallet->gold;
    // Created before the purchase so that the line it logs is captured.
    LogCapture log;
    chests->CardboardBoxBuy();
    EXPECT_EQ(wallet->gold, gold);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(log.Contains("The chest has no amounts to pay and stays shut"));
}

TEST_F(ChestTest, OpeningWhileThePopUpIsOpenClosesItButStillPays) {
    Make(0);
    chests->GoldBox();
    Run(0.3f, kDt);
    ASSERT_TRUE(popUp->activeSelf());
    // The kind isn't seeded, so the sum of gold and energy is compared: it grows by the card's
    // amount either way.
    const int paidBefore = wallet->gold + wallet->energy;
    // A different free chest from the one above, because a second GoldBox in the same scene would
    // pay nothing.
    chests->CardboardBox();
    EXPECT_EQ(wallet->gold + wallet->energy, paidBefore + std::stoi(OnlyCard(*cards).amount));
    // The payment is checked before this step and the closing after it, as the pop-up needs time
    // to close.
    Run(0.3f, kDt);
    EXPECT_FALSE(popUp->activeSelf()) << "the toggle closed it";
    EXPECT_EQ(cards->transform().childCount(), 1u) << "the new card waits in it";
}

// A free chest serves once per interval and once while the scene lives; its button rests,
// counting down, until the saved time comes, in this scene and in the next.
TEST_F(ChestTest, AFreeChestServesOncePerIntervalAndCountsDown) {
    Make(0);
    Button& button = scene.CreateObject("GoldBoxButton").AddComponent<Button>();
    Text& caption = MakeLabel("GoldBoxCaption");
    // The enum value is the chest's index in freeButtons, for this manager and the next one.
    const auto gold = static_cast<std::size_t>(ChestManager::FreeChest::Gold);
    chests->freeButtons[gold] = {button, caption};
    // A short interval, so the Run of 10.5 seconds below gets past the saved time.
    chests->freeChestIntervalSeconds = 10;
    Run(0.1f, kDt);
    EXPECT_EQ(caption.text(), "FREE");

    chests->GoldBox();
    const int paid = wallet->gold + wallet->energy;
    EXPECT_GT(paid, 0);
    // What is saved is the moment the chest becomes free again, not the moment it was opened.
    EXPECT_EQ(store.GetInt("GoldBox_FreeAt"), WallClock::Now() + 10);
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(caption.text(), "FREE IN\n0:00:10");
    EXPECT_TRUE(button.gameObject().activeSelf()) << "the countdown shows on the button";
    chests->GoldBox();  // a tap at the wrong moment
    // The tap paid nothing: the sum is still the 40 or 6 of the first opening.
    EXPECT_EQ(wallet->gold + wallet->energy, paid);

    // Past the interval, the chest that served in this scene stays spent until the next one.
    Run(10.5f, kDt);
    EXPECT_EQ(caption.text(), "OPENED");
    EXPECT_FALSE(button.interactable());
    chests->GoldBox();
    EXPECT_EQ(wallet->gold + wallet->energy, paid);

    // The next scene's chests read the saved time: free once, then counting down again.
    auto& next = scene.CreateObject("NextChestManager").AddComponent<ChestManager>();
    // The second manager shares the store, pop-up, button and caption with the first. Only its
    // gold list is filled, so its one opening adds exactly 40.
    next.rewardPopUp = *popUp;
    next.rewardContainersParent = cards->transform();
    next.goldBoxGoldPossibilities = {40};
    next.freeButtons[gold] = {button, caption};
    next.freeChestIntervalSeconds = 10;
    Run(0.1f, kDt);
    EXPECT_TRUE(button.interactable());
    next.GoldBox();
    EXPECT_EQ(wallet->gold + wallet->energy, paid + 40);
    // Four of the ten seconds pass, which leaves the six shown in the caption.
    Run(4, kDt);
    EXPECT_EQ(caption.text(), "FREE IN\n0:00:06");
}

// A saved time more than one interval ahead (the clock was set back, or the value is damaged)
// waits one interval from now, not for ever.
TEST_F(ChestTest, AFreeTimeFarAheadWaitsOneIntervalAtMost) {
    // Saved before Make, so the manager finds it on starting. The number still fits a 32-bit int.
    store.SetInt("CardboardBox_FreeAt", 2'000'000'000);
    Make(0);
    chests->freeChestIntervalSeconds = 60;
    Run(0.1f, kDt);
    EXPECT_EQ(chests->SecondsUntilFree(ChestManager::FreeChest::Cardboard), 60);
    // The shortened time is saved too, replacing the far one, so later reads count down from it.
    EXPECT_EQ(store.GetInt("CardboardBox_FreeAt"), WallClock::Now() + 60);
    // Nothing was saved for this chest, which means it is free now.
    EXPECT_EQ(chests->SecondsUntilFree(ChestManager::FreeChest::Legendary), 0);
}

TEST(ChestCountdown, ShowsHoursMinutesAndSeconds) {
    // 20530 is 5 * 3600 + 42 * 60 + 10. Hours are neither padded nor carried into days, so 86400
    // reads 24:00:00, while minutes and seconds take two digits.
    const std::pair<std::int64_t, const char*> cases[] = {
        {20530, "FREE IN\n5:42:10"}, {86400, "FREE IN\n24:00:00"}, {59, "FREE IN\n0:00:59"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ChestManager::Countdown(seconds), text);
}

}  // namespace
