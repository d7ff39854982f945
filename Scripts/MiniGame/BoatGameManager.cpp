/*
 * Runs a catching game with a single token object that is put back at the top after each landing.
 * OnUpdate moves the boat and the token, judges the landing, then either drops the token again or
 * calls EndRound. EndRound pays the reward and sets roundEnded_, which halts OnUpdate until
 * PlayAgain clears it.
 */
#include "Scripts/MiniGame/BoatGameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/MiniGame/RoundOverPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kDropY = 1350;  // under the score
constexpr float kMargin = 120;  // the boat and the tokens stay this far from the sides
}  // namespace

void BoatGameManager::OnStart() {
    DropToken();
    ShowScore();
}

void BoatGameManager::PlayAgain() {
    // Ignored while a round runs, so a stray call can't wipe its count.
    if (!roundEnded_) return;
    roundEnded_ = false;
    caught = missed = 0;
    if (token) token->gameObject().SetActive(true);
    DropToken();
    ShowScore();
    if (roundOver) roundOver->Hide();
}

void BoatGameManager::OnUpdate() {
    if (!boat || !token || roundEnded_) return;
    if (engine::Pointer::held()) {
        const float x = engine::Canvas::ScreenToReference(engine::Pointer::position()).x;
        boat->anchoredPosition.x =
            std::clamp(x, kMargin, engine::Canvas::kReferenceWidth - kMargin);
    }
    // At the default speed a token falls the 1350 - 520 = 830 px to the boat in about 1.6 s.
    token->anchoredPosition.y -= fallSpeed * engine::Time::deltaTime();
    if (token->anchoredPosition.y > boatY) return;
    // Judged once, in the first frame the token is at or below boatY. The edge counts as caught:
    // with the default width, 130 px off is a catch and 131 px a miss.
    if (std::abs(token->anchoredPosition.x - boat->anchoredPosition.x) <= catchWidth)
        ++caught;
    else
        ++missed;
    ShowScore();
    if (caught + missed >= tokensPerRound) {
        EndRound();
        return;
    }
    DropToken();
}

void BoatGameManager::EndRound() {
    roundEnded_ = true;
    // No check is needed: OnUpdate, the only caller, has already tested the token.
    token->gameObject().SetActive(false);  // none drops until the next round
    const MiniGameReward::Payout paid = reward.Pay(caught);
    engine::Log::Info("The boat's round caught " + std::to_string(caught) + " of " +
                      std::to_string(caught + missed) + " tokens and paid " +
                      std::to_string(paid.gold) + " gold, " + std::to_string(paid.energy) +
                      " energy and " + std::to_string(paid.xp) + " XP");
    if (roundOver)
        roundOver->Show(std::to_string(caught) + " OF " + std::to_string(caught + missed) +
                            " TOKENS CAUGHT",
                        paid);
}

void BoatGameManager::DropToken() {
    if (!token) return;
    token->anchoredPosition = {
        engine::Random::Range(kMargin, engine::Canvas::kReferenceWidth - kMargin), kDropY};
}

void BoatGameManager::ShowScore() {
    // The max keeps LEFT from going negative, as it would after a landing with tokensPerRound set
    // to 0.
    if (scoreText)
        scoreText->setText("CAUGHT " + std::to_string(caught) + "  MISSED " +
                           std::to_string(missed) + "  LEFT " +
                           std::to_string(std::max(tokensPerRound - caught - missed, 0)));
}
