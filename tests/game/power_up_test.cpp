/*
 * Exercises the choice of power-ups from the draw of its cards to the signals it raises and the
 * closing of its panel. The fixture builds a closed panel, a card container and a manager, while a
 * recorder subscribes to the manager's static signals and lists what arrives, in order. A test
 * gives the manager its power-up data, opens the panel directly, through enemy deaths or through a
 * touched passage, presses cards and takes the recorded lines. Panels and cards change size over
 * time, so frames have to be run between a press and any check of the final state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hero/HeroType/MeleeHero.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Passage/HeroHealthPassage.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectButton.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Frame length in seconds for the tests that step the runtime by hand; 20 such frames make one
// second.
constexpr float kDt = 0.05f;

// Makes a new config on each call, so two entries of one table never share an object. The amount
// may be left out where a test looks only at names.
UpgradeConfig PowerUp(UpgradeType type, const std::string& name, int amount = 0) {
    auto so = std::make_shared<UpgradeSelectSO>();
    so->upgradeType = type;
    so->upgradeName = name;
    so->upgradeDescription = name + " description";
    so->amount = amount;
    return so;
}

// The card template: a button with its name and description labels.
void Card(GameObject& root) {
    Scene& scene = root.scene();
    root.setName("Card");
    auto& card = root.AddComponent<UpgradeSelectButton>();
    card.selectButton = root.AddComponent<Button>();
    card.cardBackground = root.AddComponent<Image>();
    // Both labels are objects of their own under the root, so a card adds three objects to the
    // scene. The object count in the draw test depends on this.
    card.upgradeNameText = scene.CreateObject("Name", &root.transform()).AddComponent<Text>();
    card.upgradeDescText = scene.CreateObject("Desc", &root.transform()).AddComponent<Text>();
}

// What the power-up signals carried, in order, as "signal amount".
struct Heard {
    // All signals write into this one list, so a test can check that a grant comes before "closed"
    // and not only that both happened.
    std::vector<std::string> lines;
    // The callbacks hold a pointer to this recorder, so it must stay at one address while
    // subscribed, as it does as a fixture member. Declared after the lines, the subscriptions are
    // destroyed before the list their callbacks write to.
    std::vector<Subscription> subscriptions;

    Heard() {
        // For signals that carry an amount: "tower" raised with 50 is noted as "tower 50". Only
        // the pointer to the name is captured, which is enough for string literals.
        auto note = [this](const char* name) {
            return [this, name](int amount) {
                // The inner brackets build a std::string first; without them the two character
                // pointers would be added, which does not compile.
                lines.push_back(name + (" " + std::to_string(amount)));
            };
        };
        auto plain = [this](const char* name) { return [this, name] { lines.push_back(name); }; };
        subscriptions.push_back(
            UpgradeSelectManager::onPowerUpPanelOpened.Subscribe(plain("opened")));
        subscriptions.push_back(
            UpgradeSelectManager::onPowerUpPanelClosed.Subscribe(plain("closed")));
        subscriptions.push_back(UpgradeSelectManager::towerHealthItem.Subscribe(note("tower")));
        subscriptions.push_back(UpgradeSelectManager::hookLenghtItem.Subscribe(plain("length")));
        subscriptions.push_back(
            UpgradeSelectManager::hookStranghtItem.Subscribe(plain("strength")));
        subscriptions.push_back(UpgradeSelectManager::tokenAddItem.Subscribe(note("tokens")));
        subscriptions.push_back(UpgradeSelectManager::heroDamageItem.Subscribe(note("damage")));
        subscriptions.push_back(UpgradeSelectManager::heroHealthItem.Subscribe(note("health")));
    }
    // Hands over the lines and leaves the list empty, so each check sees just what was raised
    // since the previous one. A test calls it without a check to discard lines it does not care
    // about.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Common ground of the tests here: one manager wired to a panel whose active flag tells whether a
// choice is showing. No power-up data is set, so a test must fill it before opening.
struct PowerUpTest : GameTest {
    LogCapture log;
    Heard heard;
    UpgradeSelectManager* choice = nullptr;
    GameObject* panel = nullptr;
    GameObject* container = nullptr;

    PowerUpTest() {
        Scene::Batch batch(scene);
        panel = &scene.CreateObject("PowerUpPanel");
        container = &scene.CreateObject("ButtonTransform", &panel->transform());
        // Closed from the start, so that an active panel in a test can only come from an opening.
        panel->SetActive(false);
        choice = &scene.CreateObject("UpgradeSelectManager").AddComponent<UpgradeSelectManager>();
        choice->powerUpPanel = *panel;
        // The template is a plain function run on the new card's root, so a test can wrap it to
        // change a card's settings.
        choice->buttonPrefabs = Card;
        choice->buttonTransform = container->transform();
    }

    // Reads the labels in child order, which is the order Press counts in. Every child of the
    // container has to be a card, since the component is used without a null check.
    std::vector<std::string> CardNames() const {
        std::vector<std::string> names;
        for (Transform* card : container->transform().children())
            names.push_back(
                card->gameObject().GetComponent<UpgradeSelectButton>()->upgradeNameText->text());
        return names;
    }
    // Presses the button component directly, whatever the panel is doing; that is how a test can
    // tap while the panel is closing. The index must be below the number of cards.
    void Press(int card) {
        container->transform().GetChild(card)->gameObject().GetComponent<Button>()->Press();
    }
};

TEST_F(PowerUpTest, ADrawOffersDifferentCardsAndNeverAKindWithoutEffect) {
    struct Case {
        std::vector<UpgradeConfig> data;
        std::size_t cards;
    };
    // Five usable kinds give three cards, a single one gives one. In the last table the two hero
    // count kinds, the null entry and the value outside the enum drop out, so six entries leave
    // two cards, "a" and "b".
    const std::vector<Case> cases{
        {{PowerUp(UpgradeType::TowerHealth, "a"), PowerUp(UpgradeType::TokenAdd, "b"),
          PowerUp(UpgradeType::HookLenght, "c"), PowerUp(UpgradeType::HealthUpgrade, "d"),
          PowerUp(UpgradeType::DamageUpgrade, "e")},
         3},
        {{PowerUp(UpgradeType::TokenAdd, "only")}, 1},
        {{PowerUp(UpgradeType::TokenAdd, "a"), PowerUp(UpgradeType::EpicHeroCount, "epic"),
          PowerUp(UpgradeType::LegendaryHeroCount, "legend"), nullptr,
          PowerUp(static_cast<UpgradeType>(42), "odd"), PowerUp(UpgradeType::HookStrenght, "b")},
         2},
    };
    for (const Case& c : cases) {
        choice->upgradeData = c.data;
        // The cards may differ from draw to draw, so one good draw proves little; twenty make a
        // repeated or useless card likely to show.
        for (int draw = 0; draw < 20; ++draw) {
            choice->GetUpgrade();
            runtime.Step(kDt);  // the old cards are destroyed at the end of the frame
            std::vector<std::string> names = CardNames();
            ASSERT_EQ(names.size(), c.cards);
            // Sorting puts equal names next to each other, so finding no equal neighbours means
            // that all cards differ.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
            // Usable entries have one-letter names, except "only". A card named "epic", "legend"
            // or "odd" would therefore fail on its length.
            for (const std::string& name : names) EXPECT_EQ(name.size(), name == "only" ? 4u : 1u);
        }
        // Three objects belong to the fixture: panel, container and manager. With three cards of
        // three objects each, the scene must hold 3 + 9 = 12.
        EXPECT_EQ(scene.objects().size(), 3 + c.cards * 3);  // nothing of older draws is left
    }
}

// A draw refills the cards of the last one when it has as many, and each grows in again from
// nothing, one after another.
TEST_F(PowerUpTest, ADrawRefillsTheLastCardsAndEachPopsInAgain) {
    // With these times the first card grows from 0 to 0.2 s and the second from 0.1 to 0.3 s. The
    // checks at 0.25 s and 0.35 s fall between and after those ends.
    choice->buttonPrefabs = [](GameObject& root) {
        Card(root);
        auto* card = root.GetComponent<UpgradeSelectButton>();
        card->popSeconds = 0.2f;
        card->popDelay = 0.1f;
    };
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5),
                           PowerUp(UpgradeType::DamageUpgrade, "b", 7)};
    // A Ref turns false once its object is destroyed, which is how the end of each round tells a
    // refilled card from a replaced one.
    Ref<GameObject> firstCard;
    for (int opening = 0; opening < 3; ++opening) {
        choice->PowerUpPanelOpen();
        // A reference to the container's own child list, not a copy, so the checks after each Run
        // read the cards as they are then.
        const std::vector<Transform*>& cards = container->transform().children();
        ASSERT_EQ(cards.size(), 2u);
        if (opening == 0) firstCard = cards[0]->gameObject();
        // Checked before any frame has run: a refilled card must drop its old full size within the
        // opening itself, or it would flash at full size.
        for (Transform* card : cards) EXPECT_EQ(card->localScale(), (Vec3{0, 0, 1}));
        Run(0.25f);
        EXPECT_EQ(cards[0]->localScale(), (Vec3{1, 1, 1}));
        EXPECT_NE(cards[1]->localScale(), (Vec3{1, 1, 1}));  // it waits for the first
        Run(0.1f);
        EXPECT_EQ(cards[1]->localScale(), (Vec3{1, 1, 1}));
        Press(0);
        // Long enough for the panel to finish closing, so that each round begins with a closed
        // panel.
        Run(0.3f);
        EXPECT_TRUE(firstCard);  // kept, not made anew
    }
}

TEST_F(PowerUpTest, APanelWithNothingToOfferStaysClosedSoTheBattleNeverStopsForGood) {
    // The table is not empty, but its one entry is of a kind the draw leaves out, so there is
    // still no card to show.
    choice->upgradeData = {PowerUp(UpgradeType::EpicHeroCount, "epic")};
    choice->PowerUpPanelOpen();
    EXPECT_FALSE(panel->activeSelf());
    // Nothing may be announced either: whoever stops on "opened" would wait for a "closed" that no
    // card could bring.
    EXPECT_TRUE(heard.Take().empty());
    EXPECT_EQ(log.Lines().back().text,
              "There is no power-up to offer; the power-up panel stays closed");
}

TEST_F(PowerUpTest, EachCardGrantsItsPowerUpThenClosesThePanel) {
    struct Case {
        UpgradeType type;
        std::vector<std::string> heard;
    };
    // The grant always comes before "closed". The two hook signals carry no amount, so the 50 of
    // the config does not appear in their lines.
    const std::vector<Case> cases{{UpgradeType::TowerHealth, {"tower 50", "closed"}},
                                  {UpgradeType::HookLenght, {"length", "closed"}},
                                  {UpgradeType::HookStrenght, {"strength", "closed"}},
                                  {UpgradeType::DamageUpgrade, {"damage 50", "closed"}},
                                  {UpgradeType::HealthUpgrade, {"health 50", "closed"}},
                                  {UpgradeType::TokenAdd, {"tokens 50", "closed"}}};
    for (const Case& c : cases) {
        // With a single entry the card at index 0 is sure to be the kind under test.
        choice->upgradeData = {PowerUp(c.type, "x", 50)};
        choice->PowerUpPanelOpen();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(heard.Take(), std::vector<std::string>{"opened"});
        Run(0.3f);
        EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));
        Press(0);
        // Both lines must be there right after the press, with no frame run: the grant and
        // "closed" do not wait for the panel to shrink.
        EXPECT_EQ(heard.Take(), c.heard);
        EXPECT_TRUE(panel->activeSelf());  // closing
        // The panel is still active 0.15 s after the press and inactive at 0.25 s, so the closing
        // has to end between the two.
        Run(0.15f);
        EXPECT_TRUE(panel->activeSelf());
        Run(0.1f);
        EXPECT_FALSE(panel->activeSelf());
    }
}

// Quick taps once a card is chosen grant nothing more; a choice asked for while one is open waits
// for it, and one asked for while the panel closes opens at once, the closing tween not shutting it.
TEST_F(PowerUpTest, OneCardCountsPerOpeningAndNoChoiceAskedForIsLost) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5),
                           PowerUp(UpgradeType::DamageUpgrade, "b", 7)};
    choice->PowerUpPanelOpen();
    Run(0.3f);
    heard.Take();
    Press(0);
    // Which of the two cards lies at index 0 is not fixed, so only the number of lines and the
    // final "closed" are checked.
    const std::vector<std::string> first = heard.Take();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], "closed");
    // The waits add up: the taps come 0, 0.05 and 0.15 s after the choice, all while the panel is
    // still closing.
    for (float apart : {0.0f, 0.05f, 0.1f}) {  // a double tap, on the same card or the other
        Run(apart);
        Press(0);
        Press(1);
    }
    EXPECT_TRUE(heard.Take().empty());

    choice->PowerUpPanelOpen();  // a full bar while the panel still shrinks
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"opened"});
    // Longer than the whole closing takes, so a closing tween left running from the first choice
    // would have hidden the panel by now.
    Run(0.5f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(container->transform().childCount(), 2);

    choice->PowerUpPanelOpen();  // two more while it is open: they wait
    choice->PowerUpPanelOpen();
    EXPECT_TRUE(heard.Take().empty());
    // Counts the choices still to be made, the open one included. While others wait, a press gives
    // the grant, "closed" and at once "opened", three lines; the last press gives two and lets the
    // panel close.
    for (int choices = 3; choices > 0; --choices) {
        Press(0);
        std::vector<std::string> next = heard.Take();
        ASSERT_EQ(next.size(), choices > 1 ? 3u : 2u);
        EXPECT_EQ(next[1], "closed");
        if (choices > 1) {
            EXPECT_EQ(next[2], "opened");
        }
        Run(0.3f);
        EXPECT_EQ(panel->activeSelf(), choices > 1);
    }
}

TEST_F(PowerUpTest, AFullBarOpensThePanelAndTheBattleStandsStillUntilACardIsPressed) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5)};
    GameManager* director;
    MeleeHero* hero;
    {
        Scene::Batch batch(scene);
        hero = &scene.CreateObject("hero").AddComponent<MeleeHero>();
        auto so = std::make_shared<HeroSO>();
        so->maxHealth = 100;
        hero->heroSO = so;
        director = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        // Deaths needed for each successive bar: the second death fills the first bar, after which
        // the slider's maximum must be 3.
        director->powerUpLevel = {2, 3};
        director->upgradeSelectManager = *choice;
        director->powerUpSlider = scene.CreateObject("PowerUpSlider").AddComponent<Slider>();
    }
    runtime.Step(kDt);
    // One death of two, so the bar is not full yet. The signal carries a position, which does not
    // matter here.
    Enemy::onDead.Raise({});
    EXPECT_FALSE(panel->activeSelf());
    Enemy::onDead.Raise({});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"opened"});
    EXPECT_EQ(director->powerUpSlider->maxValue, 3);
    EXPECT_TRUE(hero->onThrow);  // the battle stands still
    Press(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"tokens 5", "closed"}));
    // No frame has run since the press, so the hero is released with the choice itself and not
    // when the panel has finished shrinking.
    EXPECT_FALSE(hero->onThrow);
}

// A fallen tower ends the battle: a choice open at that moment closes, and a bar filled by the
// last deaths opens none over the result panel.
struct FallenTowerTest : PowerUpTest, ::testing::WithParamInterface<BattleResult> {};

TEST_P(FallenTowerTest, ClosesTheChoiceAndNothingOpensOneAfterIt) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5)};
    GameManager* director;
    {
        Scene::Batch batch(scene);
        director = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        // A bar of one death, so that a single raise opens the panel here and another would be
        // enough to open it again later.
        director->powerUpLevel = {1};
        director->upgradeSelectManager = *choice;
        director->powerUpSlider = scene.CreateObject("PowerUpSlider").AddComponent<Slider>();
    }
    runtime.Step(kDt);
    Enemy::onDead.Raise({});
    ASSERT_TRUE(panel->activeSelf());
    game_test::EndBattle(scene, GetParam());
    // One second in all, more than the closing tween needs.
    runtime.StepFrames(20, kDt);
    EXPECT_FALSE(panel->activeSelf());
    // Neither a full bar nor a health passage's boost opens it again.
    Enemy::onDead.Raise({});
    // The boost itself still has to reach the heroes after the end, as the last expected line
    // shows; only the choice that normally follows it is withheld.
    choice->HeroHealthItem(40);
    runtime.StepFrames(20, kDt);
    EXPECT_FALSE(panel->activeSelf());
    // There is no "tokens 5": a choice closed by the end of the battle grants nothing. The single
    // "opened" rules out a panel that opened and closed again between the checks.
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"opened", "closed", "health 40"}));
}

INSTANTIATE_TEST_SUITE_P(EitherTower, FallenTowerTest,
                         ::testing::Values(BattleResult::Won, BattleResult::Lost),
                         [](const auto& info) {
                             // Gives the two runs readable suffixes; GoogleTest accepts only
                             // letters, digits and underscores in such names.
                             return std::string(info.param == BattleResult::Won ? "Win" : "Lose");
                         });

// A passage with a trigger the hook's collider can pass through.
struct PassageTest : PowerUpTest {
    // Returns a passage that is wired but not armed. It stays where it was created, so a test that
    // needs two has to move one.
    HeroHealthPassage& MakePassage() {
        Scene::Batch batch(scene);
        GameObject& gate = scene.CreateObject("Passage");
        gate.AddComponent<CircleCollider>().isTrigger = true;
        auto& passage = gate.AddComponent<HeroHealthPassage>();
        passage.upgradeSelectManager = *choice;
        passage.amount = 40;
        return passage;
    }
    // Sends a stand-alone collider through the passage: one frame away from it, one frame on it,
    // then gone. It raises no throw signals itself, so the caller decides in which part of a throw
    // the contact falls.
    void Touch(Passage& passage) {
        GameObject& hook = scene.CreateObject("hook");
        hook.transform().setPosition({20, 0, 0});
        hook.AddComponent<CircleCollider>();
        // The first frame is spent away from the passage, so that the contact begins with a move
        // onto it.
        runtime.Step(kDt);
        hook.transform().setPosition(passage.transform().position());
        runtime.Step(kDt);
        Destroy(hook);
        // Destruction takes effect at the end of a frame, so this step removes the hook before the
        // next contact.
        runtime.Step(kDt);
    }
    // Plays one throw. Given a passage, it is touched between the two signals, as a flying hook
    // would do; with null the throw touches nothing.
    void Throw(Passage* touchDuring = nullptr) {
        Hook::onThrowStarting.Raise();
        if (touchDuring) Touch(*touchDuring);
        Hook::onThrowEnding.Raise();
        runtime.Step(kDt);  // the boost comes after the signal's whole delivery
    }
};

TEST_F(PassageTest, AnArmedPassageBoostsAtTheEndOfEveryThrowFromTheOneThatArmedIt) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5)};
    HeroHealthPassage& passage = MakePassage();
    runtime.Step(kDt);
    Throw();
    Throw();
    EXPECT_TRUE(heard.Take().empty());  // untouched: never

    Throw(&passage);
    EXPECT_TRUE(passage.apply);
    // The boost comes before the choice, both for the very throw that armed the passage.
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"health 40", "opened"}));
    Press(0);
    Run(0.3f);
    heard.Take();
    // No touch this time: once armed, the passage boosts on every later throw as well.
    Throw();
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"health 40", "opened"}));
    Throw();  // with the panel still open, the next choice waits for it
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"health 40"}));
    Press(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"tokens 5", "closed", "opened"}));
}

TEST_F(PassageTest, TwoArmedPassagesInOneThrowGiveTwoChoices) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5)};
    HeroHealthPassage& one = MakePassage();
    HeroHealthPassage& other = MakePassage();
    // Moved away from the first, so that each contact is with one passage.
    other.transform().setPosition({0, 5, 0});
    runtime.Step(kDt);
    // The signals are raised by hand because Throw can touch only one passage between them.
    Hook::onThrowStarting.Raise();
    Touch(one);
    Touch(other);
    Hook::onThrowEnding.Raise();
    runtime.Step(kDt);
    // Both boosts arrive, but the first opens the panel and the second choice has to wait, so
    // there is only one "opened" until a card is pressed.
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"health 40", "opened", "health 40"}));
    Press(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"tokens 5", "closed", "opened"}));
    Run(0.3f);
    Press(0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"tokens 5", "closed"}));
}

TEST_F(PassageTest, APassageMadeDuringAThrowCountsOutOfStep) {
    choice->upgradeData = {PowerUp(UpgradeType::TokenAdd, "a", 5)};
    Hook::onThrowStarting.Raise();
    // Created after the start signal, so the first throw signal this passage can hear is an
    // ending.
    HeroHealthPassage& passage = MakePassage();
    runtime.Step(kDt);
    Touch(passage);
    Hook::onThrowEnding.Raise();
    runtime.Step(kDt);
    // The passage was touched and the throw has ended, yet there is no boost: it behaves as if the
    // ending it heard were a start.
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{}));
    Hook::onThrowStarting.Raise();
    EXPECT_TRUE(heard.Take().empty());
    // The next start then acts as its ending, and the boost follows one frame later, as it does
    // after a normal throw.
    runtime.Step(kDt);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"health 40", "opened"}));
}

}  // namespace
