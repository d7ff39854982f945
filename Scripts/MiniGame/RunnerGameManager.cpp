#include "Scripts/MiniGame/RunnerGameManager.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kRockStartX = 1200;  // just off the right edge
constexpr float kRockEndX = -120;    // just off the left edge
}  // namespace

void RunnerGameManager::OnStart() {
    SendRock();
    ShowScore();
}

void RunnerGameManager::Jump() {
    if (height_ > 0) return;
    rise_ = jumpSpeed;
}

void RunnerGameManager::OnUpdate() {
    if (!runner || !rock) return;
    const float dt = engine::Time::deltaTime();
    rise_ -= gravity * dt;
    height_ += rise_ * dt;
    if (height_ <= 0) {
        height_ = 0;
        rise_ = 0;
    }
    runner->anchoredPosition.y = groundY + height_;

    rock->anchoredPosition.x -= rockSpeed * dt;
    const float gap = rock->anchoredPosition.x - runner->anchoredPosition.x;
    if (!rockScored_ && gap < reach && gap > -reach && height_ < reach) {
        score = 0;  // knocked down: the run starts over
        SendRock();
    } else if (!rockScored_ && gap <= -reach) {
        rockScored_ = true;
        ++score;
        if (score > best) best = score;
    } else if (rock->anchoredPosition.x < kRockEndX) {
        SendRock();
    }
    ShowScore();
}

void RunnerGameManager::SendRock() {
    if (!rock) return;
    rock->anchoredPosition = {kRockStartX + engine::Random::Range(0.0f, 500.0f), groundY};
    rockScored_ = false;
}

void RunnerGameManager::ShowScore() {
    if (scoreText) scoreText->setText("ROCKS CLEARED " + std::to_string(score));
    if (bestText) bestText->setText("BEST " + std::to_string(best));
}
