#include "Scripts/Hook/Hook.h"

#include <string>

#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {
constexpr int kDiveBelowLength = 20;   // the camera dives 20 m deeper than the hook length
constexpr float kAttachHeight = -10;   // the hook joins the camera below this on the way down
constexpr float kRiseTopHeight = -25;  // the rise ends once the camera is above this
constexpr float kDetachHeight = -11;   // the hook leaves the camera above this on the way back
constexpr float kReturnSeconds = 2;
constexpr engine::Vec3 kRestPosition{0, -10, 0};
constexpr float kShakeSeconds = 5;
constexpr float kShakeDegrees = 45;
}  // namespace

void Hook::OnStart() {
    StartRoutine(StartUp());
}

bool Hook::CameraReady() const {
    engine::Camera* camera = engine::Camera::Main(scene());
    return camera && camera->pixelWidth() > 0 && camera->pixelHeight() > 0 &&
           camera->rect().width > 0;
}

engine::Routine Hook::StartUp() {
    while (!CameraReady()) co_await engine::NextFrame();
    mainCamera = engine::Camera::Main(scene());
    coll = gameObject().GetComponent<engine::Collider>();
    hookedHero.clear();
    UpdatePriceText();
    gameLose_ = TowerController::onGameLose.Subscribe([this] { ResetThrowCount(); });
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { ResetThrowCount(); });
}

int Hook::NextThrowPrice() {
    const HookManager* stats = HookManager::instance.get();
    return engine::SaturatingMultiply(throwCount,
                                      stats ? stats->tokensPerThrow : kDefaultTokensPerThrow);
}

void Hook::UpdatePriceText() {
    if (throwPriceText) throwPriceText->setText(std::to_string(NextThrowPrice()));
}

void Hook::Enter(ThrowState state) {
    state_ = state;
    // Nothing is caught on the way down; the collider stays on at rest, where contacts are
    // ignored (see OnTriggerBegin).
    if (coll) coll->setEnabled(state != ThrowState::Diving);
    canMove = state == ThrowState::Diving || state == ThrowState::Rising;
}

void Hook::StartThrow() {
    // Before the start-up routine has found the camera there is nothing to dive with.
    if (!mainCamera) {
        engine::Log::Warning("The hook cannot be thrown yet: the main camera is not ready");
        return;
    }
    if (!hookManager) {
        engine::Log::Error("The hook has no HookManager; the throw is not started");
        return;
    }
    // The throw's depth and capacity come from the scene's single HookManager.
    if (!HookManager::instance) {
        engine::Log::Error("The scene has no HookManager instance; the throw is not started");
        return;
    }
    // A second start while the camera is still out would empty the catch list and leave the
    // tokens in hand on the hook for good.
    if (state_ != ThrowState::Ready) {
        engine::Log::Warning("A throw is under way; the start is ignored");
        return;
    }
    if (!hookManager->TryPurchaseToken(NextThrowPrice())) return;
    throwCount += 1;
    UpdatePriceText();

    const HookManager& stats = *HookManager::instance;
    length = stats.hookLength - kDiveBelowLength;
    strength = stats.hookStrength;
    heroCount = 0;
    // (L + 20) / 10 seconds: the dive takes half of it, the full rise six times it.
    const float t = static_cast<float>(kDiveBelowLength - stats.hookLength) * 0.1f;

    engine::Transform& camera = mainCamera->transform();
    engine::Ref<Hook> self(this);
    engine::Ref<engine::Transform> cameraRef(camera);
    cameraTween = engine::MoveY(camera, static_cast<float>(length), t * 2 * 0.25f)
                      .OnUpdate([self, cameraRef] {
                          if (self && cameraRef && cameraRef->position().y <= kAttachHeight)
                              self->transform().SetParent(cameraRef.get(), true);
                      })
                      .OnComplete([self, t] {
                          if (self) self->StartRise(t);
                      });
    Enter(ThrowState::Diving);
    hookedHero.clear();
    BattleState::Of(scene()).throwUnderWay = true;
    onThrowStarting.Raise();
}

void Hook::StartRise(float t) {
    Enter(ThrowState::Rising);
    if (!mainCamera) return;
    engine::Ref<Hook> self(this);
    engine::Ref<engine::Transform> cameraRef(mainCamera->transform());
    cameraTween = engine::MoveY(mainCamera->transform(), 0, t * 6).OnUpdate([self, cameraRef] {
        if (self && cameraRef && cameraRef->position().y >= kRiseTopHeight) self->StopThrow();
    });
}

void Hook::StopThrow() {
    // At rest there is nothing to bring back: a stop then would release the last catch again.
    if (state_ == ThrowState::Ready) {
        engine::Log::Warning("No throw is under way; the stop is ignored");
        return;
    }
    Enter(ThrowState::Returning);
    cameraTween.Kill(false);
    if (!mainCamera) return;
    engine::Ref<Hook> self(this);
    engine::Ref<engine::Transform> cameraRef(mainCamera->transform());
    cameraTween = engine::MoveY(mainCamera->transform(), 0, kReturnSeconds)
                      .OnUpdate([self, cameraRef] {
                          if (self && cameraRef && cameraRef->position().y >= kDetachHeight)
                              self->transform().SetParent(nullptr, true);
                      })
                      .OnComplete([self] {
                          if (self) self->Release();
                      });
}

int Hook::CatchValue() const {
    int sum = 0;
    for (const engine::Ref<HookedHero>& hero : hookedHero)
        if (hero) sum = engine::SaturatingAdd(sum, hero->type.price);
    return sum;
}

void Hook::Release() {
    transform().setPosition(kRestPosition);
    // Ready before the signal, so an end-of-throw listener may start the next throw.
    Enter(ThrowState::Ready);
    for (const engine::Ref<HookedHero>& hero : hookedHero) {
        if (!hero) continue;
        hero->transform().SetParent(nullptr, true);
        hero->ResetHero();
    }
    const int sum = CatchValue();
    if (hookManager) {
        hookManager->token = engine::SaturatingAdd(hookManager->token, sum);
        hookManager->UpdateTokenText();
    }
    engine::Log::Info(std::to_string(sum));
    BattleState::Of(scene()).throwUnderWay = false;
    onThrowEnding.Raise();
}

void Hook::OnUpdate() {
    if (!mainCamera || !canMove || !engine::Pointer::held()) return;
    // A press on a button or a panel is the UI's, not a steer.
    if (auto* ui = scene().FindService<engine::UiSystem>(); ui && ui->pressTakenByUi()) return;
    const engine::Vec2 pointer = engine::Pointer::position();
    const float x = mainCamera->ScreenToWorldPoint({pointer.x, pointer.y, 0}).x;
    engine::Vec3 position = transform().position();
    transform().setPosition({x, position.y, position.z});
}

void Hook::OnTriggerBegin(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("HookedHero")) return;
    // Only a throw on its way up catches; a token that swims into the resting hook stays free.
    if (state_ != ThrowState::Rising && state_ != ThrowState::Returning) return;
    // Full: nothing more sticks. (>= rather than ==, so a lowered capacity cannot overfill it.)
    if (heroCount >= strength) return;
    auto* hero = object.GetComponent<HookedHero>();
    if (!hero) {
        engine::Log::Warning(object.name() + " is tagged HookedHero but is no token");
        return;
    }
    heroCount += 1;
    hero->Hooked();
    hookedHero.emplace_back(hero);

    engine::Transform& token = object.transform();
    token.SetParent(&transform(), true);
    if (hookedTransform) {
        token.setPosition(hookedTransform->position());
        token.setRotation(hookedTransform->rotation());
    }
    engine::ShakeRotation(token, kShakeSeconds, {0, 0, kShakeDegrees}, 10, 90, false)
        .OnComplete([tokenRef = engine::Ref<engine::Transform>(token)] {
            if (tokenRef) tokenRef->setRotation(engine::Quat::Identity());
        });
    if (heroCount == strength) StopThrow();
}
