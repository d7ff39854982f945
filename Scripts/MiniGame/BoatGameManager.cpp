#include "Scripts/MiniGame/BoatGameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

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

void BoatGameManager::OnUpdate() {
    if (!boat || !token) return;
    if (engine::Pointer::held()) {
        const float x = engine::Canvas::ScreenToReference(engine::Pointer::position()).x;
        boat->anchoredPosition.x =
            std::clamp(x, kMargin, engine::Canvas::kReferenceWidth - kMargin);
    }
    token->anchoredPosition.y -= fallSpeed * engine::Time::deltaTime();
    if (token->anchoredPosition.y > boatY) return;
    if (std::abs(token->anchoredPosition.x - boat->anchoredPosition.x) <= catchWidth)
        ++caught;
    else
        ++missed;
    DropToken();
    ShowScore();
}

void BoatGameManager::DropToken() {
    if (!token) return;
    token->anchoredPosition = {
        engine::Random::Range(kMargin, engine::Canvas::kReferenceWidth - kMargin), kDropY};
}

void BoatGameManager::ShowScore() {
    if (scoreText)
        scoreText->setText("CAUGHT " + std::to_string(caught) + "   MISSED " +
                           std::to_string(missed));
}
