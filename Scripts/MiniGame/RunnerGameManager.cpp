/*
 * Runs a jumping game with a single rock object that is sent again from the right after it leaves
 * on the left. OnUpdate moves the runner and the rock, then tests for a hit, a clearing and the
 * rock's exit, in that order. EndRound pays the score and sets roundEnded_, which blocks OnUpdate
 * and Jump until PlayAgain resets the round.
 */
#include "Scripts/MiniGame/RunnerGameManager.h"

#include <string>

#include "Scripts/MiniGame/RoundOverPanel.h"
#include "engine/core/Log.h"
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
    // Any height above 0 means the hero is in the air, so there is no second hop.
    if (roundEnded_ || height_ > 0) return;
    rise_ = jumpSpeed;
}

void RunnerGameManager::PlayAgain() {
    if (!roundEnded_) return;
    roundEnded_ = false;
    score = 0;
    height_ = rise_ = 0;
    if (runner) runner->anchoredPosition.y = groundY;
    SendRock();
    ShowScore();
    if (roundOver) roundOver->Hide();
}

void RunnerGameManager::OnUpdate() {
    if (!runner || !rock || roundEnded_) return;
    const float dt = engine::Time::deltaTime();
    // On the ground gravity still pulls here each frame; the clamp below zeroes both values, so no
    // falling speed builds up. With the defaults a hop peaks near 344 px and lasts about 0.8 s.
    rise_ -= gravity * dt;
    height_ += rise_ * dt;
    if (height_ <= 0) {
        height_ = 0;
        rise_ = 0;
    }
    runner->anchoredPosition.y = groundY + height_;

    rock->anchoredPosition.x -= rockSpeed * dt;
    const float gap = rock->anchoredPosition.x - runner->anchoredPosition.x;
    // With a reach of 80 the rock is dangerous over 160 px, about a quarter second at 650 px/s,
    // and the hero must be at least 80 px up all that time.
    if (!rockScored_ && gap < reach && gap > -reach && height_ < reach) {
        EndRound();  // knocked down
        return;
    }
    if (!rockScored_ && gap <= -reach) {
        // Keeps the same rock from scoring again in each frame until SendRock clears the flag.
        rockScored_ = true;
        ++score;
        if (score > best) best = score;
        if (score >= rocksPerRound) {
            // The return below skips the ShowScore at the end, so the last rock is shown here.
            ShowScore();
            EndRound();
            return;
        }
    } else if (rock->anchoredPosition.x < kRockEndX) {
        SendRock();
    }
    ShowScore();
}

void RunnerGameManager::EndRound() {
    roundEnded_ = true;
    const MiniGameReward::Payout paid = reward.Pay(score);
    engine::Log::Info("The runner's round cleared " + std::to_string(score) + " rocks and paid " +
                      std::to_string(paid.gold) + " gold, " + std::to_string(paid.energy) +
                      " energy and " + std::to_string(paid.xp) + " XP");
    if (roundOver)
        roundOver->Show(std::to_string(score) + (score == 1 ? " ROCK" : " ROCKS") + " CLEARED",
                        paid);
}

void RunnerGameManager::SendRock() {
    if (!rock) return;
    // The random extra delays the rock by up to 500 / 650, about 0.77 s.
    rock->anchoredPosition = {kRockStartX + engine::Random::Range(0.0f, 500.0f), groundY};
    rockScored_ = false;
}

void RunnerGameManager::ShowScore() {
    if (scoreText)
        scoreText->setText("ROCKS CLEARED " + std::to_string(score) + " / " +
                           std::to_string(rocksPerRound));
    if (bestText) bestText->setText("BEST " + std::to_string(best));
}
