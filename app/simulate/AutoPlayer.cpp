#include "AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "Scripts/Hook/HookedHero.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec2;

namespace autoplay {

std::optional<std::size_t> ChooseToken(std::span<const Token> tokens, Vec2 hook, float topBand) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.position.y < hook.y || token.position.y > topBand) continue;
        if (!best) {
            best = i;
            continue;
        }
        const Token& chosen = tokens[*best];
        if (token.price > chosen.price ||
            (token.price == chosen.price && token.position.y < chosen.position.y))
            best = i;
    }
    return best;
}

std::string_view NameOf(Style style) {
    switch (style) {
        case Style::Cautious: return "cautious";
        case Style::Moderate: return "moderate";
        case Style::Eager: return "eager";
    }
    return "";
}

std::optional<Style> StyleNamed(std::string_view name) {
    for (Style style : kStyles)
        if (NameOf(style) == name) return style;
    return std::nullopt;
}

StyleHabits HabitsOf(Style style) {
    switch (style) {
        case Style::Cautious: return {1, 1000};
        case Style::Moderate: return {3, 400};
        case Style::Eager: return {std::numeric_limits<int>::max() / 2, 100};
    }
    return {};
}

BattleMove ChooseBattleMove(const BattleView& view, const StyleHabits& habits) {
    const int afterThrow = view.tokens - view.throwPrice;
    if (view.towerUnderAttack && afterThrow >= view.towerPrice) return BattleMove::BuyTower;
    if (afterThrow >= view.capacityPrice) return BattleMove::BuyCapacity;
    if (view.deeperTokens && afterThrow >= view.lengthPrice) return BattleMove::BuyLength;
    if (view.heroes >= view.enemies + habits.heroLead) return BattleMove::Wait;
    if (view.tokens >= view.throwPrice) return BattleMove::Throw;
    if (view.tokenPurchaseReady && view.gold >= habits.tokenPurchaseGold &&
        view.tokens + 30 >= view.throwPrice)
        return BattleMove::BuyTokens;
    return BattleMove::Wait;
}

std::optional<std::size_t> ChooseOffer(int gold, std::span<const Offer> offers,
                                       const std::unordered_map<std::string, double>& liking) {
    const auto cost = [&](const Offer& offer) {
        const auto found = liking.find(offer.name);
        return offer.price / (found == liking.end() ? 1.0 : found->second);
    };
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < offers.size(); ++i)
        if (offers[i].price <= gold && (!best || cost(offers[i]) < cost(offers[*best]))) best = i;
    return best;
}

std::optional<std::size_t> ChooseCard(std::span<const std::string> cards,
                                      std::span<const std::string_view> preference) {
    std::optional<std::size_t> best;
    std::size_t bestRank = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto known = std::find(preference.begin(), preference.end(), cards[i]);
        const std::size_t rank = static_cast<std::size_t>(known - preference.begin());
        if (!best || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

}  // namespace autoplay

namespace {

// Quest rewards and chests collected in one menu visit at most, in case one is refused and its
// button stays.
constexpr int kClaimsPerVisit = 20;
// The free chests of the shop page, by their buttons.
constexpr std::array<const char*, 3> kFreeChests{"CardboardBoxButton", "GoldBoxButton",
                                                 "LegendaryBoxButton"};
// How long a result panel is looked at, at 60 frames a second.
constexpr int kResultReadingFrames = 150;
// Where the finger goes down to steer: the middle of the screen, clear of every control.
constexpr Vec2 kSteerPoint{540, 960};
// The height at which the finger steers the boat of the arcade, clear of its controls.
constexpr float kBoatFingerY = 500;

// The first whole number a label shows ("30m +10 m" reads 30); -1 when it shows none.
int Number(const std::string& text) {
    const auto digit =
        std::find_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digit == text.end()) return -1;
    int value = 0;
    std::from_chars(text.data() + (digit - text.begin()), text.data() + text.size(), value);
    return digit != text.begin() && *(digit - 1) == '-' ? -value : value;
}

bool TakesPresses(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const engine::Graphic* graphic : object.GetComponents<engine::Graphic>())
        if (graphic->raycastTarget && graphic->enabled()) return true;
    for (engine::Transform* child : object.transform().children())
        if (TakesPresses(child->gameObject())) return true;
    return false;
}

}  // namespace

bool Sight::Look(Scene& scene) {
    // The scene is rebuilt after every battle: the objects seen in the last one are all gone.
    if (scene_ == &scene && anchor_) return false;
    scene_ = &scene;
    anchor_ = scene.objects().empty() ? nullptr : scene.objects().front().get();
    named_.clear();
    tokens_.clear();
    for (const auto& object : scene.objects()) {
        named_.try_emplace(object->name(), object.get());
        if (HookedHero* token = object->GetComponent<HookedHero>()) tokens_.emplace_back(token);
    }
    return true;
}

GameObject* Sight::Named(const std::string& name) const {
    auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second.get();
}

bool Sight::Shown(const std::string& name) const {
    GameObject* object = Named(name);
    return object && object->activeInHierarchy();
}

int Sight::Label(const std::string& name) const {
    GameObject* object = Named(name);
    const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? Number(label->text()) : -1;
}

GameObject* Sight::Active(const std::string& name) const {
    for (const auto& object : scene_->objects())
        if (object->name() == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

std::string Sight::ActiveText(const std::string& name) const {
    GameObject* object = Active(name);
    const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text() : "";
}

std::vector<autoplay::Token> Sight::SwimmingTokens() const {
    std::vector<autoplay::Token> tokens;
    for (const engine::Ref<HookedHero>& token : tokens_) {
        if (!token || !token->gameObject().activeInHierarchy()) continue;
        if (!token->coll || !token->coll->enabled()) continue;  // on the hook
        const engine::Vec3 position = token->gameObject().transform().position();
        tokens.push_back({{position.x, position.y}, token->Type().price});
    }
    return tokens;
}

AutoPlayer::AutoPlayer(std::uint64_t seed, autoplay::Style style)
    : random_(seed), habits_(autoplay::HabitsOf(style)) {
    cardPreference_.assign(autoplay::kPowerUpTitles.begin(), autoplay::kPowerUpTitles.end());
    std::shuffle(cardPreference_.begin(), cardPreference_.end(), random_);
    // Some players put everything into the tower, others into a favourite hero.
    std::uniform_real_distribution<double> liking(0.5, 2.0);
    for (const char* offer : {"tower", "hero0", "hero1", "hero2", "hero3"})
        offerLiking_[offer] = liking(random_);
}

std::optional<Vec2> AutoPlayer::TapPoint(Scene& scene, GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    auto* button = object->GetComponent<engine::Button>();
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!button || !rect || !button->isActiveAndEnabled() || !button->interactable() ||
        !TakesPresses(*object))
        return std::nullopt;
    // Aimed where the last frame showed it, as a player aims.
    const engine::UiSystem& ui = scene.Service<engine::UiSystem>();
    const Vec2 centre = rect->ScreenRect().Center();
    // Covered by a panel or a notice, or on a page that is not shown, it cannot be pressed.
    if (ui.ControlAt(centre) != button) return std::nullopt;
    return centre;
}

void AutoPlayer::Act(Scene& scene) {
    // A new scene is taken in before anything on it is pressed.
    if (sight_.Look(scene)) {
        refusedInBattle_.clear();
        lastPurchase_ = autoplay::BattleMove::Wait;
        lastTowerHealth_ = -1;
        Pause();
    }
    if (releaseNext_) {
        releaseNext_ = false;
        Press(false, pointer_);
        return;
    }
    if (Steer(scene)) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (sight_.Named("BoatGameManager")) {
        ActInBoat(scene);
        return;
    }
    // The power-up panel covers everything while it is open: its pick comes first.
    if (sight_.Shown("PowerUpPanel")) {
        ActOnPowerUps(scene);
        return;
    }
    const bool won = sight_.Shown("GameWinPanel");
    if (won || sight_.Shown("GameLosePanel")) {
        // The panel is read before it is left: what the battle paid counts up on it.
        if (!resultRead_) {
            resultRead_ = true;
            waitFrames_ = kResultReadingFrames;
            return;
        }
        Tap(scene, sight_.Named(won ? "GameWinButton" : "GameLoseButton"));
        return;
    }
    resultRead_ = false;
    // A first run opens on the tutorial's cards: each is read and passed on.
    for (int card = 1; sight_.Named("TutorialPanel" + std::to_string(card)); ++card) {
        if (!sight_.Shown("TutorialPanel" + std::to_string(card))) continue;
        GameObject* next = sight_.Named("TutorailPanel" + std::to_string(card + 1) + "Button");
        if (!next) break;                // the last card only points at PLAY
        if (!Tap(scene, next)) Pause();  // it grows in first
        return;
    }
    if (sight_.Shown("MenuPanel")) {
        ActInMenu(scene);
    } else if (sight_.Shown("GamePanel")) {
        refused_.clear();
        claims_ = 0;
        ActInBattle(scene);
    }
}

void AutoPlayer::ActInMenu(Scene& scene) {
    if (!spendsInMenu_) {
        PressPlay(scene);
        return;
    }
    const int gold = sight_.Label("GoldText0");
    if (!lastOffer_.empty() && gold == goldBeforeOffer_) refused_.push_back(lastOffer_);
    lastOffer_.clear();
    const auto refused = [&](const std::string& offer) {
        return std::find(refused_.begin(), refused_.end(), offer) != refused_.end();
    };
    // The hero cards on the hero page, and what their upgrades cost when last seen.
    int cards = 0;
    while (sight_.Active("CardDetailsPanelButton" + std::to_string(cards))) ++cards;
    heroPrices_.resize(static_cast<std::size_t>(std::max<int>(cards, heroPrices_.size())), -1);

    std::vector<autoplay::Offer> offers;
    const int towerPrice = sight_.Label("UpgradePriceText");
    if (towerPrice >= 0 && !refused("tower")) offers.push_back({"tower", towerPrice});
    for (int card = 0; card < cards; ++card) {
        const std::string offer = "hero" + std::to_string(card);
        const int price = heroPrices_[static_cast<std::size_t>(card)];
        if (price >= 0 && !refused(offer)) offers.push_back({offer, price});
    }
    const auto chosen = autoplay::ChooseOffer(gold, offers, offerLiking_);
    const std::string choice = chosen ? offers[*chosen].name : "";

    if (GameObject* details = sight_.Active("HeroDetailsPanel")) {
        // A panel in motion (opening or closing) is waited for.
        if (details->transform().localScale().x < 0.99f) {
            Pause();
            return;
        }
        heroPrices_[static_cast<std::size_t>(openCard_)] =
            Number(sight_.ActiveText("HeroUpgradePriceText"));
        if (choice == "hero" + std::to_string(openCard_))
            Buy(scene, sight_.Active("UpgradeHeroButton"), choice, gold);
        else
            Tap(scene, sight_.Active("TogglePanelButton"));
        return;
    }
    // The arcade covers the menu: it is left again unless the energy Play lacks is won there.
    if (sight_.Shown("ArcadePanel")) {
        if (ShortOfEnergy())
            GoForEnergy(scene);
        else if (!Tap(scene, sight_.Named("CloseArcadeButton")))
            Pause();
        return;
    }
    // Quest rewards and free chests are taken before any spending, and a chest is bought for
    // energy before any upgrade when Play cannot be paid.
    if (Collect(scene)) return;
    if (ShortOfEnergy() && BuyEnergy(scene, gold)) return;
    // A hero card whose price it has not seen yet is looked at first.
    for (int card = 0; card < cards; ++card) {
        if (heroPrices_[static_cast<std::size_t>(card)] >= 0) continue;
        OpenCard(scene, card);
        return;
    }
    if (choice == "tower") {
        if (!Buy(scene, sight_.Named("TowerMenuUpgradeButton"), choice, gold)) ShowPage(scene, 2);
    } else if (choice.starts_with("hero")) {
        OpenCard(scene, std::stoi(choice.substr(4)));
    } else if (ShortOfEnergy()) {
        GoForEnergy(scene);
    } else {
        PressPlay(scene);
    }
}

void AutoPlayer::PressPlay(Scene& scene) {
    if (Tap(scene, sight_.Named("PlayButton")))
        playPressed_ = true;
    else
        ShowPage(scene, 2);
}

void AutoPlayer::GoForEnergy(Scene& scene) {
    energyWanted_ = sight_.Label("PlayPriceText") - sight_.Label("EnergyText0");
    // A first visit walks through the arcade's cards; the last one goes by itself.
    for (int card = 1; card <= 4; ++card)
        if (Tap(scene, sight_.Named("TutorialPanel" + std::to_string(card) + "OffButton"))) return;
    if (sight_.Shown("MenuTutorialPanel5")) {
        Pause();
        return;
    }
    if (Tap(scene, sight_.Named("BoatGameStartButton"))) return;
    if (!Tap(scene, sight_.Named("OpenArcadeButton"))) ShowPage(scene, 2);
}

void AutoPlayer::ActInBoat(Scene& scene) {
    if (sight_.Shown("RoundOverPanel")) {
        if (boatHeld_) {
            boatHeld_ = false;
            Press(false, pointer_);
            Pause();  // the card is read
            return;
        }
        if (!roundCounted_) {
            roundCounted_ = true;
            energyWanted_ -= std::max(sight_.Label("RoundEnergyText"), 0);
        }
        Tap(scene, sight_.Named(energyWanted_ > 0 ? "PlayAgainButton" : "BackButton"));
        return;
    }
    roundCounted_ = false;
    GameObject* token = sight_.Named("Token");
    auto* rect = token ? token->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !token->activeInHierarchy()) return;
    // The boat goes under the token where it was when the player last looked.
    if (glanceFrames_ > 0) {
        --glanceFrames_;
    } else {
        std::uniform_int_distribution<int> frames(8, 20);
        glanceFrames_ = frames(random_);
        steerX_ = engine::Canvas::ScreenToReference(rect->ScreenRect().Center()).x;
    }
    boatHeld_ = true;
    Press(true, {steerX_, kBoatFingerY});
}

bool AutoPlayer::Collect(Scene& scene) {
    // A chest's reward is looked at, then put away.
    for (const char* popUp : {"RewardPopUp", "RewardPopUpShop"}) {
        if (!sight_.Shown(popUp)) continue;
        if (!Tap(scene, sight_.Named("Close" + std::string(popUp) + "Button"))) Pause();
        return true;
    }
    if (claims_ >= kClaimsPerVisit) return false;
    // A quest's claim button shows once the quest is done; its row is named after the quest.
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy() || !object->name().starts_with("ClaimButton")) continue;
        if (Tap(scene, object.get()))
            ++claims_;
        else
            ShowPage(scene, 4);
        return true;
    }
    for (const char* chest : kFreeChests) {
        GameObject* button = sight_.Named(chest);
        auto* control = button ? button->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->activeInHierarchy() || !control || !control->interactable())
            continue;
        if (Tap(scene, button))
            ++claims_;
        else
            ShowPage(scene, 0);
        return true;
    }
    return false;
}

bool AutoPlayer::ShortOfEnergy() const {
    return sight_.Shown("PlayPriceRow") &&
           sight_.Label("EnergyText0") < sight_.Label("PlayPriceText");
}

bool AutoPlayer::BuyEnergy(Scene& scene, int gold) {
    // The dearer chest pays more energy; each can be bought once a menu visit.
    for (const char* chest : {"GoldBoxBuy", "CardboardBoxBuy"}) {
        GameObject* button = sight_.Named(std::string(chest) + "Button");
        const int price = sight_.Label(std::string(chest) + "Caption");
        if (!button || !button->activeSelf() || price < 0 || gold < price) continue;
        if (!Tap(scene, button)) ShowPage(scene, 0);
        return true;
    }
    return false;
}

bool AutoPlayer::Buy(Scene& scene, GameObject* button, const std::string& offer, int gold) {
    if (!Tap(scene, button)) return false;
    lastOffer_ = offer;
    goldBeforeOffer_ = gold;
    return true;
}

void AutoPlayer::OpenCard(Scene& scene, int card) {
    openCard_ = card;
    if (!Tap(scene, sight_.Active("CardDetailsPanelButton" + std::to_string(card))))
        ShowPage(scene, 1);
}

void AutoPlayer::ShowPage(Scene& scene, int page) {
    // A page on its way in is waited for.
    if (!Tap(scene, sight_.Named("ShowPageButton" + std::to_string(page)))) Pause();
}

void AutoPlayer::ActOnPowerUps(Scene& scene) {
    std::vector<std::string> cards;
    while (sight_.Active("UpgradeNameText" + std::to_string(cards.size())))
        cards.push_back(sight_.ActiveText("UpgradeNameText" + std::to_string(cards.size())));
    const auto chosen = autoplay::ChooseCard(cards, cardPreference_);
    // The cards grow in one after another: until the chosen one can be pressed, look again.
    if (!chosen || !Tap(scene, sight_.Active("SelectButton" + std::to_string(*chosen)))) {
        Pause();
        return;
    }
    if (firstPowerUp_.empty()) firstPowerUp_ = cards[*chosen];
}

void AutoPlayer::ActInBattle(Scene& scene) {
    if (!sight_.Shown("StartThrowButton")) return;
    autoplay::BattleView view;
    view.tokens = sight_.Label("TokenText");
    if (lastPurchase_ != autoplay::BattleMove::Wait && view.tokens == tokensBeforePurchase_)
        refusedInBattle_.push_back(lastPurchase_);
    lastPurchase_ = autoplay::BattleMove::Wait;
    const auto offered = [&](autoplay::BattleMove purchase, const char* button) {
        return sight_.Shown(button) && std::find(refusedInBattle_.begin(), refusedInBattle_.end(),
                                                 purchase) == refusedInBattle_.end();
    };
    view.throwPrice = sight_.Label("ThrowPriceText");
    view.capacityPrice = sight_.Label("StrengthCostText");
    view.lengthPrice = sight_.Label("LengthCostText");
    const int length = sight_.Label("LengthValueText");
    const float reach = -static_cast<float>(length + 20);
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (object->CompareTag("Hero")) ++view.heroes;
        if (object->CompareTag("Enemy")) ++view.enemies;
    }
    for (const autoplay::Token& token : sight_.SwimmingTokens())
        view.deeperTokens = view.deeperTokens || token.position.y < reach;
    const int towerHealth = sight_.Label("TowerHealthText");
    view.towerUnderAttack = lastTowerHealth_ >= 0 && towerHealth < lastTowerHealth_;
    lastTowerHealth_ = towerHealth;
    view.towerPrice = sight_.Label("OfflineCostText");
    // A button it cannot see (the hook panel hidden), or one that was refused, is no offer.
    if (!offered(autoplay::BattleMove::BuyTower, "TowerUpgradeButton"))
        view.towerPrice = view.tokens + 1;
    if (!offered(autoplay::BattleMove::BuyCapacity, "BuyStrengthButton"))
        view.capacityPrice = view.tokens + 1;
    if (!offered(autoplay::BattleMove::BuyLength, "BuyLengthButton"))
        view.lengthPrice = view.tokens + 1;
    view.gold = sight_.Label("GoldText0");
    view.tokenPurchaseReady = TapPoint(scene, sight_.Named("Buy30TokenButton")).has_value();

    const autoplay::BattleMove move = autoplay::ChooseBattleMove(view, habits_);
    // With nothing to do but watch, the battle is sped up (a throw sets it back to normal).
    if (move == autoplay::BattleMove::Wait && engine::Time::timeScale() == 1 &&
        Tap(scene, sight_.Named("GameSpeedControllerButton")))
        return;
    // A purchase that leaves the tokens as they were was refused.
    const auto purchase = [&](const char* button) {
        if (!Tap(scene, sight_.Named(button))) return;
        lastPurchase_ = move;
        tokensBeforePurchase_ = view.tokens;
    };
    switch (move) {
        case autoplay::BattleMove::BuyTower:
            purchase("TowerUpgradeButton");
            break;
        case autoplay::BattleMove::BuyCapacity:
            purchase("BuyStrengthButton");
            break;
        case autoplay::BattleMove::BuyLength:
            purchase("BuyLengthButton");
            break;
        case autoplay::BattleMove::BuyTokens:
            Tap(scene, sight_.Named("Buy30TokenButton"));
            break;
        case autoplay::BattleMove::Throw:
            Tap(scene, sight_.Named("StartThrowButton"));
            break;
        case autoplay::BattleMove::Wait:
            Pause();
            break;
    }
}

bool AutoPlayer::Steer(Scene& scene) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera) return false;
    const float cameraY = camera->gameObject().transform().position().y;
    const bool rising = cameraY > lastCameraY_ && cameraY < -1;
    lastCameraY_ = cameraY;
    if (!rising) {
        if (steering_) {
            steering_ = false;
            Press(false, pointer_);
            Pause();
            return true;
        }
        return cameraY < -1;  // the dive: nothing to press until the hook rises
    }
    GameObject* hook = sight_.Named("Hook");
    if (!hook) return false;
    if (!steering_) {
        steering_ = true;
        steerX_ = kSteerPoint.x;
        glanceFrames_ = 0;
        Press(true, kSteerPoint);  // the finger goes down where nothing can be pressed
        return true;
    }
    // The player looks at the water now and then, a reaction time apart, and moves the finger
    // under the token it picked, as the screen showed it then.
    if (glanceFrames_ > 0) {
        --glanceFrames_;
    } else {
        std::uniform_int_distribution<int> frames(8, 20);
        glanceFrames_ = frames(random_);
        const engine::Vec3 at = hook->transform().position();
        const float screenTop = cameraY + camera->orthographicSize;
        const std::vector<autoplay::Token> tokens = sight_.SwimmingTokens();
        if (const auto chosen = autoplay::ChooseToken(tokens, {at.x, at.y}, screenTop)) {
            const engine::Vec3 screen = camera->WorldToScreenPoint(
                {tokens[*chosen].position.x, tokens[*chosen].position.y, 0});
            steerX_ = std::clamp(engine::Canvas::ScreenToReference({screen.x, screen.y}).x, 0.0f,
                                 1080.0f);
        }
    }
    Press(true, {steerX_, kSteerPoint.y});
    return true;
}

bool AutoPlayer::Tap(Scene& scene, GameObject* button) {
    const std::optional<Vec2> point = TapPoint(scene, button);
    if (!point) return false;
    Press(true, *point);
    releaseNext_ = true;
    Pause();
    return true;
}

void AutoPlayer::Press(bool held, Vec2 reference) {
    pointer_ = reference;
    engine::Pointer::Set(held, engine::Canvas::ReferenceToScreen(reference));
}

void AutoPlayer::Pause() {
    // A player's pace: a third of a second to most of a second between one decision and the next.
    std::uniform_int_distribution<int> frames(20, 48);
    waitFrames_ = frames(random_);
}
