/*
 * Tests the automatic player at two levels. The rule tests hand plain values to the choice
 * functions for tokens, battle moves, offers and cards, and check the returned index or move, with
 * no scene running. The play tests install a fresh save store, open the real scenes on a headless
 * backend, and alternate one bot action with one engine frame until the awaited event or a frame
 * limit. The current save store is shared static state, so it is set before the runtime exists and
 * cleared after the runtime is gone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "Options.h"
#include "Scripts/Hook/Hook.h"
#include "engine/backend/Loop.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "scenes/Scenes.h"

using autoplay::BattleMove;
using autoplay::BattleView;
using autoplay::Offer;
using autoplay::Token;

TEST(AutoPlayerRules, SteersToTheRichestTokenStillAheadOfTheHook) {
    // The hook rises from y -45 towards the top at -25, so only tokens between those heights can
    // still be met. Of two equal tokens at -30 and -42, the one at -42 is nearer to the hook and
    // is expected.
    const float top = -25;
    const engine::Vec2 hook{0, -45};
    struct Case {
        const char* what;
        std::vector<Token> tokens;
        // Index into tokens, or empty when no token qualifies. Wherever a choice is expected it is
        // the second token, so a rule that simply took the first would fail.
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {"richer beats nearer", {{{1, -40}, 10}, {{-5, -30}, 40}}, 1},
        {"a passed token is out of reach", {{{0, -50}, 70}, {{3, -35}, 20}}, 1},
        {"above the top of the screen is unseen", {{{0, -20}, 70}, {{3, -35}, 20}}, 1},
        {"among equals the one reached first", {{{0, -30}, 20}, {{0, -42}, 20}}, 1},
        {"nothing ahead", {{{0, -60}, 40}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::ChooseToken(c.tokens, hook, top), c.chosen) << c.what;
}

// An upgrade must leave the price of the next throw. With 140 tokens, capacity at 120 leaves
// exactly the 20 a throw costs and is bought; with 130 it would leave 10, so the bot throws. The
// tower follows the same sum: 370 less 360 leaves 10, too little even under attack.
TEST(AutoPlayerRules, UpgradesFromTheSurplusAndThrowsWhileTheLaneWantsHeroes) {
    using autoplay::Style;
    // Rows may stop early: seven values leave gold, the buy-tokens button and both tower members
    // at the defaults of BattleView, and nine values leave just the tower pair.
    struct Case {
        const char* what;
        Style style;
        BattleView view;
        BattleMove move;
    };
    // tokens, throw, capacity, length, deeper tokens, heroes, enemies, gold, buy-tokens shown,
    // tower price, tower under attack
    const Case cases[] = {
        {"the tower first while it is under attack",
         Style::Moderate,
         {500, 20, 120, 120, true, 0, 3, -1, false, 360, true},
         BattleMove::BuyTower},
        {"no tower upgrade that eats the throw",
         Style::Moderate,
         {370, 20, 1000, 1000, false, 0, 3, -1, false, 360, true},
         BattleMove::Throw},
        {"no tower upgrade while the tower stands untouched",
         Style::Moderate,
         {500, 20, 1000, 1000, false, 0, 3, -1, false, 360, false},
         BattleMove::Throw},
        {"capacity when it leaves the next throw",
         Style::Moderate,
         {140, 20, 120, 120, false, 0, 0},
         BattleMove::BuyCapacity},
        {"no capacity that eats the throw",
         Style::Moderate,
         {130, 20, 120, 120, true, 0, 0},
         BattleMove::Throw},
        {"length only for deeper tokens",
         Style::Moderate,
         {200, 20, 250, 151, true, 0, 0},
         BattleMove::BuyLength},
        {"no length when nothing swims deeper",
         Style::Moderate,
         {200, 20, 250, 151, false, 0, 0},
         BattleMove::Throw},
        {"a price equal to the tokens is paid",
         Style::Moderate,
         {20, 20, 120, 120, false, 2, 0},
         BattleMove::Throw},
        {"too few tokens", Style::Moderate, {19, 20, 120, 120, false, 0, 3}, BattleMove::Wait},
        {"moderate: the lane holds enough heroes",
         Style::Moderate,
         {50, 20, 120, 120, false, 5, 2},
         BattleMove::Wait},
        {"eager throws whatever the lane holds",
         Style::Eager,
         {50, 20, 120, 120, false, 30, 0},
         BattleMove::Throw},
        {"cautious waits once its heroes outnumber the enemies",
         Style::Cautious,
         {50, 20, 120, 120, false, 4, 3},
         BattleMove::Wait},
        {"cautious throws while the enemies match its heroes",
         Style::Cautious,
         {50, 20, 120, 120, false, 3, 3},
         BattleMove::Throw},
        {"tokens bought when a wanted throw is short",
         Style::Eager,
         {10, 30, 120, 120, false, 0, 3, 150, true},
         BattleMove::BuyTokens},
        {"no purchase that still leaves the throw short",
         Style::Eager,
         {10, 50, 120, 120, false, 0, 3, 150, true},
         BattleMove::Wait},
        {"no purchase while its button counts down",
         Style::Eager,
         {10, 30, 120, 120, false, 0, 3, 150, false},
         BattleMove::Wait},
        {"a cautious player keeps its gold",
         Style::Cautious,
         {10, 30, 120, 120, false, 0, 3, 500, true},
         BattleMove::Wait},
        {"no purchase when the lane needs nothing",
         Style::Moderate,
         {10, 30, 120, 120, false, 9, 0, 5000, true},
         BattleMove::Wait},
    };
    // The style reaches the rule only through the habits made from it, so each row covers both
    // functions. EXPECT rather than ASSERT lets the remaining rows run after a failure, and the
    // label tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::ChooseBattleMove(c.view, autoplay::HabitsOf(c.style)), c.move)
            << c.what;
}

TEST(AutoPlayerRules, SpendsGoldOnTheOfferCheapestForWhatItLikes) {
    // Deliberately not sorted by price: the cheapest offer sits in the middle, at index 1.
    const std::vector<Offer> offers{{"tower", 200}, {"hero0", 150}, {"hero1", 400}};
    EXPECT_EQ(autoplay::ChooseOffer(1000, offers), 1u);
    // The boundary: gold equal to the price buys, one less buys nothing.
    EXPECT_EQ(autoplay::ChooseOffer(150, offers), 1u);
    EXPECT_EQ(autoplay::ChooseOffer(149, offers), std::nullopt);
    EXPECT_EQ(autoplay::ChooseOffer(1000, {}), std::nullopt);
    // Liked three times as much, the dearer card comes first; unpaid, it is passed over.
    const std::unordered_map<std::string, double> liking{{"hero1", 3.0}};
    // The price is weighed against the liking: 400 / 3 is about 133, which beats hero0 at 150.
    // With 399 gold the full 400 still cannot be paid, so hero0 is next.
    EXPECT_EQ(autoplay::ChooseOffer(1000, offers, liking), 2u);
    EXPECT_EQ(autoplay::ChooseOffer(399, offers, liking), 1u);
}

TEST(AutoPlayerRules, PicksThePowerUpCardItLikesBest) {
    using Cards = std::vector<std::string>;
    // Earlier in this list means preferred. The result is a position among the cards on show, not
    // in this list.
    const std::vector<std::string_view> order{"SHARP BLADES", "BLESSING", "STRONG HOOK"};
    EXPECT_EQ(autoplay::ChooseCard(Cards{"TREASURE", "BLESSING", "STRONG HOOK"}, order), 1u);
    // Of two equal cards the first is taken, and an unlisted title ahead of them does not win by
    // its position.
    EXPECT_EQ(autoplay::ChooseCard(Cards{"FORTIFY", "SHARP BLADES", "SHARP BLADES"}, order), 1u);
    EXPECT_EQ(autoplay::ChooseCard(Cards{"NEW CARD", "STRONG HOOK"}, order), 1u);
    // With no known title the first card is still picked, so a choice of unfamiliar cards cannot
    // stall the bot; only an empty choice gives no index.
    EXPECT_EQ(autoplay::ChooseCard(Cards{"NEW CARD", "OTHER CARD"}, order), 0u);
    EXPECT_EQ(autoplay::ChooseCard(Cards{}, order), std::nullopt);
}

// The bot in the real program, with nothing but the pointer: through the loading screen and the
// tutorial's cards it reaches the menu, starts the battle, throws, and steers its first catch to
// richer tokens than a straight rise meets (at the shipped token prices these seeds bring 37 a
// throw on average when steered; held still in the middle the rise meets mostly the cheapest kind,
// 4 a token).
TEST(AutoPlayer, PlaysTheFirstThrowThroughThePointer) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    int total = 0;
    const std::uint64_t seeds[] = {1, 2, 3, 4, 5, 6};
    for (std::uint64_t seed : seeds) {
        // The game's shared generator and the bot are both seeded with the same number, which ties
        // a failure to the seed printed in its message.
        engine::Random::Seed(seed);
        // A new store for each seed, so the Tutorial key checked below can only have been written
        // during this run.
        engine::SaveStore store;
        engine::SaveStore::SetCurrent(&store);
        {
            engine::HeadlessBackend backend;
            engine::Runtime runtime;
            RegisterScenes(runtime);
            runtime.OpenScene(deepcast::Options().scene);
            AutoPlayer bot(seed);
            std::optional<int> caught;
            // Declared after runtime and caught, which its callback captures by reference, so it
            // is destroyed before them. The catch is read while the throw is ending, and only the
            // first value is kept.
            engine::Subscription released = Hook::onThrowEnding.Subscribe([&] {
                for (const auto& object : runtime.scene().objects())
                    if (const Hook* hook = object->GetComponent<Hook>())
                        if (!caught) caught = hook->CatchValue();
            });
            // The limit counts frames, not real time: 2400 frames stand for 40 s at 60 a second.
            for (int frame = 0; frame < 60 * 40 && !caught; ++frame) {
                bot.Act(runtime.scene());
                engine::RunFrame(backend, runtime);
            }
            ASSERT_TRUE(caught) << "seed " << seed << ": no throw came back within 40 s";
            total += *caught;
            EXPECT_TRUE(store.HasKey("Tutorial"))
                << "seed " << seed << ": the tutorial was skipped";
        }
        // The inner block has ended, so the bot, runtime and backend were torn down while this
        // store was still current.
        engine::SaveStore::SetCurrent(nullptr);
        // A static count outlives the runtime; without this reset the next seed would start with
        // the throws of the last one.
        Hook::throwCount = 0;
    }
    // The sum over six seeds must reach 192, an average of 32 a throw, so one poor catch can be
    // made up by the others.
    EXPECT_GE(total, 32 * static_cast<int>(std::size(seeds)));
}

// A player with no energy, no gold and every free chest on its countdown wins the energy in the
// arcade's boat game, comes back and plays.
TEST(AutoPlayer, WinsTheEnergyPlayLacksInTheArcade) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    engine::Random::Seed(3);
    engine::SaveStore store;
    engine::SaveStore::SetCurrent(&store);
    // The save is filled before the scene opens, so the run starts from these values.
    for (const char* key : {"Gold", "Energy", "XP"}) store.SetInt(key, 0);
    store.SetInt("Tutorial", 1);
    // Each chest's time lies 3600 past the clock's fixed start, so none is due when the run begins
    // and the bot has to get its energy elsewhere.
    for (const char* chest : {"CardboardBox_FreeAt", "GoldBox_FreeAt", "LegendaryBox_FreeAt"})
        store.SetInt(chest, static_cast<int>(engine::WallClock::kFixedStart + 3600));
    {
        engine::HeadlessBackend backend;
        engine::Runtime runtime;
        RegisterScenes(runtime);
        runtime.OpenScene(deepcast::Options().scene);
        AutoPlayer bot(3);
        bool sawBoat = false;
        bool playing = false;
        for (int frame = 0; frame < 60 * 240 && !playing; ++frame) {
            bot.Act(runtime.scene());
            engine::RunFrame(backend, runtime);
            // Remembered across frames, because the boat scene has been left again by the time the
            // battle starts.
            sawBoat = sawBoat || runtime.scene().name() == "BoatGame";
            // The panel must be active along with its parents; its mere presence in the scene does
            // not count as a battle.
            for (const auto& object : runtime.scene().objects())
                if (object->name() == "GamePanel" && object->activeInHierarchy()) playing = true;
        }
        EXPECT_TRUE(sawBoat);
        ASSERT_TRUE(playing) << "no battle within 4 min";
        // Gold and XP were both set to 0 above, so a positive amount was earned during this run.
        EXPECT_GT(store.GetInt("Gold"), 0);  // the rounds paid gold and XP beside the energy
        EXPECT_GT(store.GetInt("XP"), 0);
        EXPECT_LT(store.GetInt("Energy"), 5);  // and PLAY took its price
    }
    engine::SaveStore::SetCurrent(nullptr);
}
