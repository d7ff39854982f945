#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class HookedHero;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The autoplay bot's rules, apart from the scene so each can be checked on a fixed situation.
namespace autoplay {

// A hero token as the player sees it swim: where it is and what its kind is worth.
struct Token {
    engine::Vec2 position;
    int price = 0;
};

// The token a rising hook steers to: the richest one still ahead of it (above the hook and below
// `topBand`, the top of the screen, beyond which the player sees nothing), the nearest in height
// among equals, so it is reached first. Null when none is ahead.
std::optional<std::size_t> ChooseToken(std::span<const Token> tokens, engine::Vec2 hook,
                                       float topBand);

// Three kinds of player. They differ in how readily they throw and spend gold in a battle; each
// career also draws its own liking of power-ups and upgrades from its seed.
enum class Style { Cautious, Moderate, Eager };
inline constexpr std::array<Style, 3> kStyles{Style::Cautious, Style::Moderate, Style::Eager};
std::string_view NameOf(Style style);
std::optional<Style> StyleNamed(std::string_view name);

struct StyleHabits {
    // A throw pauses the battle; a player throws while the lane holds fewer heroes than the
    // enemies there and this many more (eager: whenever the tokens pay it).
    int heroLead = 0;
    // The +30 tokens are bought with gold when a wanted throw cannot be paid and the wallet
    // holds at least this much.
    int tokenPurchaseGold = 0;
};
StyleHabits HabitsOf(Style style);

// The battle's numbers as the hook panel, the throw button and the top bar show them.
struct BattleView {
    int tokens = 0;
    int throwPrice = 0;
    int capacityPrice = 0;
    int lengthPrice = 0;
    bool deeperTokens = false;  // some token swims below what the hook reaches
    int heroes = 0;             // on the lane
    int enemies = 0;
    int gold = -1;                   // -1: not shown
    bool tokenPurchaseReady = false;  // the buy-tokens button can be pressed
    int towerPrice = 0;               // the in-battle tower upgrade's
    bool towerUnderAttack = false;    // the player's tower lost health since the last look
};
enum class BattleMove { Wait, BuyTower, BuyCapacity, BuyLength, BuyTokens, Throw };
// Upgrades come out of the surplus, each when the tokens pay it and still the next throw: the
// tower's +100 health while the tower is under attack; +1 capacity; then +10 m while tokens swim
// deeper than the hook reaches. Else a throw whenever the tokens pay it and the lane wants heroes,
// or tokens bought with gold when they do not.
BattleMove ChooseBattleMove(const BattleView& view, const StyleHabits& habits);

// A lasting upgrade the menu offers ("tower", "hero2") and its price in gold.
struct Offer {
    std::string name;
    int price = 0;
};
// Between battles the gold goes, one upgrade at a time, to the offer it pays that is cheapest for
// how much the player likes it: price / liking, the liking of an offer found in `liking` by name
// (1 when absent). Null: go and play.
std::optional<std::size_t> ChooseOffer(int gold, std::span<const Offer> offers,
                                       const std::unordered_map<std::string, double>& liking = {});

// The power-up cards by the titles they show.
inline constexpr std::array<std::string_view, 6> kPowerUpTitles{
    "SHARP BLADES", "BLESSING", "STRONG HOOK", "LONG LINE", "FORTIFY", "TREASURE"};
// The card to pick among those on the panel, left to right: the first in `preference`; a title
// not in it ranks last; among equals the leftmost. Null when there are none.
std::optional<std::size_t> ChooseCard(std::span<const std::string> cards,
                                      std::span<const std::string_view> preference);

}  // namespace autoplay

// What the bot sees of a scene: its objects by name, its labels, the tokens in the water.
class Sight {
  public:
    // Takes in the scene about to be played; a new scene is looked over once (true then).
    bool Look(engine::Scene& scene);
    // The object of the scene called `name`, as it was built.
    engine::GameObject* Named(const std::string& name) const;
    bool Shown(const std::string& name) const;  // active in the hierarchy
    // The first whole number the label `name` shows, -1 when none.
    int Label(const std::string& name) const;
    // An object called `name` that is active now: for what comes and goes (cards, pop-ups),
    // whose copies may share a name with one on its way out.
    engine::GameObject* Active(const std::string& name) const;
    std::string ActiveText(const std::string& name) const;
    std::vector<autoplay::Token> SwimmingTokens() const;

  private:
    engine::Scene* scene_ = nullptr;
    engine::Ref<engine::GameObject> anchor_;  // expires with the scene it was taken from
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> named_;
    std::vector<engine::Ref<HookedHero>> tokens_;
};

// Plays the GAME scene as a player does, only through the primary pointer: it taps the controls
// it can see at their place on screen and drags the hook. Each Act looks at the scene and sets the
// pointer for the frame about to run; a tap takes two frames (press, release), and every decision
// waits a short reaction time drawn from the bot's own seeded generator, so a seed replays exactly.
class AutoPlayer {
  public:
    explicit AutoPlayer(std::uint64_t seed, autoplay::Style style = autoplay::Style::Moderate);

    void Act(engine::Scene& scene);

    // The title of the first power-up card the career picked; empty before any.
    const std::string& firstPowerUp() const { return firstPowerUp_; }
    // Off: in the menu it goes straight to PLAY, buying, claiming and opening nothing, so a
    // battle played from a save is fought with what the save holds.
    void SetSpendsInMenu(bool spends) { spendsInMenu_ = spends; }
    // Whether PLAY was pressed since the last call.
    bool TakePlayPress() { return std::exchange(playPressed_, false); }

    // The reference point of `button` when a tap would press it now.
    static std::optional<engine::Vec2> TapPoint(engine::Scene& scene, engine::GameObject* button);

  private:
    void ActInMenu(engine::Scene& scene);
    void ActInBattle(engine::Scene& scene);
    void ActOnPowerUps(engine::Scene& scene);
    // Claims a ready quest reward or opens a free chest; false when there is none.
    bool Collect(engine::Scene& scene);
    // Whether the Play button asks more energy than the wallet shows.
    bool ShortOfEnergy() const;
    // Buys a chest the shown gold pays, for the energy it may bring; false when none can be.
    bool BuyEnergy(engine::Scene& scene, int gold);
    // With no chest to buy, the arcade's boat game wins the energy Play lacks.
    void GoForEnergy(engine::Scene& scene);
    // Steers the boat under the falling token; plays rounds until they paid the energy wanted.
    void ActInBoat(engine::Scene& scene);
    // Steers a rising hook; true while a throw is under way.
    bool Steer(engine::Scene& scene);
    // Presses `button` now and lets go on the next Act. False when it cannot be tapped.
    bool Tap(engine::Scene& scene, engine::GameObject* button);
    // Taps a button that buys `offer`, remembering the gold it saw before.
    bool Buy(engine::Scene& scene, engine::GameObject* button, const std::string& offer, int gold);
    // Opens the details of a hero card, going to the hero page first when it is not shown.
    void OpenCard(engine::Scene& scene, int card);
    void ShowPage(engine::Scene& scene, int page);
    void PressPlay(engine::Scene& scene);
    void Press(bool held, engine::Vec2 reference);
    // Waits a reaction time before the next decision.
    void Pause();

    Sight sight_;
    std::mt19937_64 random_;
    autoplay::StyleHabits habits_;
    // This career's taste, drawn from its seed: the power-ups in the order it likes them, and how
    // much it likes each lasting upgrade.
    std::vector<std::string_view> cardPreference_;
    std::unordered_map<std::string, double> offerLiking_;
    std::string firstPowerUp_;
    // The hook is steered to where the token was when the player last looked.
    float steerX_ = 540;
    int glanceFrames_ = 0;
    int waitFrames_ = 0;
    bool releaseNext_ = false;
    engine::Vec2 pointer_{540, 960};
    bool steering_ = false;
    float lastCameraY_ = 0;
    bool resultRead_ = false;
    // A menu offer tapped without a change of gold is refused (the hook is at its limit, say):
    // it is left alone until the menu is shown again.
    std::vector<std::string> refused_;
    std::string lastOffer_;
    int goldBeforeOffer_ = -1;
    // The same in a battle, by the tokens: an upgrade at its limit stays refused to the end of it.
    std::vector<autoplay::BattleMove> refusedInBattle_;
    autoplay::BattleMove lastPurchase_ = autoplay::BattleMove::Wait;
    int tokensBeforePurchase_ = -1;
    int lastTowerHealth_ = -1;  // shown at the last look in this battle; -1: none yet
    // The upgrade price of each hero card when its details were last open; -1: not seen yet.
    std::vector<int> heroPrices_;
    int openCard_ = 0;
    int claims_ = 0;  // quest rewards claimed in this menu visit
    bool spendsInMenu_ = true;
    bool playPressed_ = false;
    int energyWanted_ = 0;  // what Play lacked when the bot left for the arcade
    bool boatHeld_ = false;
    bool roundCounted_ = false;
};
