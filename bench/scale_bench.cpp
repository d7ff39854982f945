// The scaling suite: what one object costs with 100, 1,000 and 10,000 of them, for every engine
// cost that used to grow faster than the work, and the heap allocations of a frame. Lines read
//   scale case=NAME n=N ns_per_object=… allocations_per_frame=…
// and, once every case has run, how much the cost of one object grew from 100 to 10,000 (a flat
// cost stays within 2x of itself):
//   scale case=NAME growth_100_to_10000=…

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Hero/Hero.h"
#include "Scripts/Hook/HeroSpawner.h"
#include "Scripts/Hook/Hook.h"
#include "bench/Bench.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr int kSizes[] = {100, 1000, 10000};

// The cost of one object with the fewest and the most objects, by case.
std::map<std::string, std::map<int, double>>& Figures() {
    static std::map<std::string, std::map<int, double>> figures;
    return figures;
}

void Print(const std::string& name, int n, double nsPerObject, double allocationsPerFrame) {
    std::printf("scale case=%s n=%d ns_per_object=%.1f allocations_per_frame=%.2f\n", name.c_str(),
                n, nsPerObject, allocationsPerFrame);
    Figures()[name][n] = nsPerObject;
}

void PrintGrowth() {
    constexpr int kFewest = kSizes[0], kMost = kSizes[std::size(kSizes) - 1];
    for (const auto& [name, byCount] : Figures()) {
        const auto fewest = byCount.find(kFewest), most = byCount.find(kMost);
        if (fewest == byCount.end() || most == byCount.end()) continue;
        std::printf("scale case=%s growth_%d_to_%d=%.2f\n", name.c_str(), kFewest, kMost,
                    most->second / fewest->second);
    }
}

// Times `frame` (one frame's worth of work on n objects) after a few untimed runs.
void Report(const std::string& name, int n, const std::function<void()>& frame) {
    const int runs = std::max(5, 200000 / n);
    for (int i = 0; i < 5; ++i) frame();
    std::uint64_t allocations = bench::Allocations();
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i) frame();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    Print(name, n, ns / runs / n, static_cast<double>(bench::Allocations() - allocations) / runs);
}

// For work that builds and tears down its n objects: `prepare` (untimed) sets a frame up, `frame`
// is the timed part.
void ReportOnce(const std::string& name, int n, const std::function<void()>& prepare,
                const std::function<void()>& frame) {
    const int runs = std::max(3, 20000 / n);
    double ns = 0;
    std::uint64_t allocations = 0;
    for (int i = 0; i < runs + 1; ++i) {
        prepare();
        std::uint64_t before = bench::Allocations();
        auto start = Clock::now();
        frame();
        if (i == 0) continue;  // warm-up
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        allocations += bench::Allocations() - before;
    }
    Print(name, n, ns / runs / n, static_cast<double>(allocations) / runs);
}

// Swims sideways across a strip and wraps around, like a token of the field.
struct Swimmer : Component {
    float speed = 1;
    float width = 10;
    void OnUpdate() override {
        Vec3 p = transform().position();
        p.x += speed * kFrame;
        if (p.x > width) p.x -= width;
        transform().setPosition(p);
    }
};

struct Spinner : Component {
    float angle = 0;
    void OnUpdate() override { angle += Time::deltaTime(); }
};

struct Waiter : Component {
    void OnStart() override {
        StartRoutine([]() -> Routine {
            for (;;) co_await WaitSeconds(10);
        }());
    }
};

// Asks for the main camera every frame, as the tokens of the field do.
struct CameraUser : Component {
    Camera* seen = nullptr;
    void OnUpdate() override { seen = Camera::Main(scene()); }
};

// A crowd of colliders on one layer that does not touch itself, swimming through each other at a
// density of about four neighbours each, with one listener on the default layer among them. As
// the game's token field, the crowd's layer is passive (kept out of Box2D); the second row keeps
// it in Box2D.
void PhysicsCrowd(int n, bool passive) {
    constexpr int kCrowd = 8;
    Runtime runtime;
    Scene& scene = runtime.scene();
    scene.Service<PhysicsWorld>().SetLayersTouch(kCrowd, kCrowd, false);
    scene.Service<PhysicsWorld>().SetLayerPassive(kCrowd, passive);
    const float side = std::sqrt(static_cast<float>(n)) * 1.2f;
    for (int i = 0; i < n; ++i) {
        GameObject& object = scene.CreateObject("token");
        object.setLayer(kCrowd);
        object.transform().setPosition({Random::Range(0.0f, side), Random::Range(0.0f, side), 0});
        object.AddComponent<CircleCollider>().isTrigger = true;
        auto& swimmer = object.AddComponent<Swimmer>();
        swimmer.speed = Random::Range(0.5f, 2.0f);
        swimmer.width = side;
    }
    scene.CreateObject("hook").AddComponent<CircleCollider>();
    runtime.Step(kFrame);
    Report(passive ? "physics_crowd" : "physics_crowd_in_box2d", n, [&] { runtime.Step(kFrame); });
}

// Chains of objects 32 deep, the roots moved every frame, every object's world pose read.
void WorldTransforms(int n) {
    constexpr int kDepth = 32;
    Scene scene;
    std::vector<Transform*> roots, all;
    for (int i = 0; i < n; ++i) {
        Transform* parent = i % kDepth == 0 ? nullptr : all.back();
        Transform& t = scene.CreateObject("link", parent).transform();
        t.setLocalPosition({0.5f, 0.25f, 0});
        t.setLocalRotation(Quat::Euler(0, 0, 3));
        t.setLocalScale({1.01f, 0.99f, 1});
        if (!parent) roots.push_back(&t);
        all.push_back(&t);
    }
    float x = 0;
    volatile float sink = 0;  // so the reads are not optimised away
    Report("world_transform", n, [&] {
        x += 0.01f;
        for (Transform* root : roots) root->setLocalPosition({x, 0, 0});
        for (Transform* t : all)
            sink = sink + t->position().x + t->rotation().z + t->lossyScale().x;
    });
}

// n objects with a component created in one frame: their creation and first-frame steps.
void CreateInOneFrame(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    ReportOnce(
        "create_and_start", n,
        [&] {
            for (const auto& object : scene.objects()) Destroy(*object);
            runtime.Step(kFrame);
        },
        [&] {
            for (int i = 0; i < n; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
            runtime.Step(kFrame);
        });
}

// n objects, each with a waiting routine, destroyed in one frame.
void DestroyWithRoutines(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    ReportOnce(
        "destroy_with_routines", n,
        [&] {
            for (int i = 0; i < n; ++i) scene.CreateObject("waiter").AddComponent<Waiter>();
            runtime.Step(kFrame);
        },
        [&] {
            for (const auto& object : scene.objects()) Destroy(*object);
            runtime.Step(kFrame);
        });
}

// One object made and destroyed a frame among n that stay: the flush's cost per destroyed object.
void DestroyOneAmongMany(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    for (int i = 0; i < n; ++i) scene.CreateObject("still");
    auto frame = [&] {
        Destroy(scene.CreateObject("brief"));
        runtime.Step(kFrame);
    };
    for (int i = 0; i < 5; ++i) frame();
    const int runs = 2000;
    std::uint64_t allocations = bench::Allocations();
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i) frame();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    Print("destroy_one_among_n", n, ns / runs,
          static_cast<double>(bench::Allocations() - allocations) / runs);
}

// n objects that each ask for the main camera every frame; the camera is the newest object.
void MainCamera(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    for (int i = 0; i < n; ++i) scene.CreateObject("token").AddComponent<CameraUser>();
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.setTag("MainCamera");
    camera.AddComponent<Camera>();
    runtime.Step(kFrame);
    Report("camera_main", n, [&] { runtime.Step(kFrame); });
}

// A canvas of n nodes: rows of a horizontal layout group, each with panels and labels.
void UiRefresh(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    Screen::SetSize(1080, 1920);
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject* row = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) {
            row = &scene.CreateObject("row", &canvas.transform());
            row->AddComponent<RectTransform>();
            row->AddComponent<HorizontalLayoutGroup>();
            continue;
        }
        GameObject& node = scene.CreateObject("node", &row->transform());
        node.AddComponent<RectTransform>().sizeDelta = {40, 40};
        if (i % 2 == 0)
            node.AddComponent<Image>();
        else
            node.AddComponent<Text>().setText("<color=#ffd23f>" + std::to_string(i) + "</color>");
    }
    runtime.Step(kFrame);
    Report("ui_refresh", n, [&] { runtime.Step(kFrame); });
    std::vector<UiDrawItem> items;
    Report("ui_collect", n, [&] { CollectUi(scene, items); });
}

// n sprites among as many UI objects and inactive sprites, collected for drawing.
void SpriteCollect(int n) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    SpritePtr sprite = std::make_shared<Sprite>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < n; ++i) {
        GameObject& object = scene.CreateObject("sprite");
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.sortingOrder = i % 7;
        scene.CreateObject("ui", &canvas.transform()).AddComponent<RectTransform>();
        GameObject& hidden = scene.CreateObject("hidden");
        hidden.AddComponent<SpriteRenderer>().sprite = sprite;
        hidden.SetActive(false);
    }
    runtime.Step(kFrame);
    std::vector<DrawItem> items;
    Report("collect_sprites", n, [&] { CollectSprites(scene, items); });
}

int CountTokens(Scene& scene) {
    return static_cast<int>(scene.FindAllWithTag("HookedHero").size());
}

template <typename T>
T& FindComponent(Scene& scene) {
    for (const auto& object : scene.objects())
        if (auto* found = object->GetComponent<T>()) return *found;
    std::printf("the GAME scene has lost a component the bench needs\n");
    std::abort();
}

// The game itself, headless: the GAME scene at rest with the field it starts with and with 400
// and 800 more tokens, and the frames of a throw through the starting field.
void GameScene() {
    SaveStore store;
    SaveStore::SetCurrent(&store);
    Screen::SetSize(1080, 1920);
    Pointer::Set(false, {});
    Random::Seed(1);
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    for (int extra : {0, 400, 800}) {
        Runtime runtime;
        RegisterScenes(runtime);
        runtime.OpenScene(kGameSceneName);
        runtime.Step(kFrame);
        Scene& scene = runtime.scene();
        if (extra > 0) {
            auto& spawner = FindComponent<HeroSpawner>(scene);
            const float kinds = static_cast<float>(spawner.heroTypes.size());
            for (auto& type : spawner.heroTypes) type.heroCount = static_cast<float>(extra) / kinds;
            spawner.HeroSpawn();
        }
        runtime.StepFrames(60, kFrame);
        const int tokens = CountTokens(scene);
        Report("game_scene_at_rest", tokens, [&] { runtime.Step(kFrame); });
        if (extra > 0) continue;

        // The frames of a throw, from the press to its end, once a first throw and a second of
        // battle after it have warmed the scene up.
        Hook& hook = FindComponent<Hook>(scene);
        bool ended = false;
        Subscription ending = Hook::onThrowEnding.Subscribe([&] { ended = true; });
        auto throwOnce = [&] {
            ended = false;
            hook.ResetThrowCount();
            hook.StartThrow();
            int frames = 1;
            for (runtime.Step(kFrame); !ended && frames < 3600; ++frames) runtime.Step(kFrame);
            return frames;
        };
        throwOnce();
        runtime.StepFrames(60, kFrame);  // the units it brought take their first steps
        std::uint64_t allocations = bench::Allocations();
        auto start = Clock::now();
        const int frames = throwOnce();
        double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        Print("game_scene_throw", tokens, ns / frames / tokens,
              static_cast<double>(bench::Allocations() - allocations) / frames);

        // The same once the heroes of those throws have fallen, as in a long battle: the catch
        // spawns them again from their pools.
        for (const auto& object : scene.objects())
            if (auto* hero = object->GetComponent<Hero>(); hero && !hero->isDead())
                hero->HeroTakeDamage(std::numeric_limits<int>::max());
        runtime.Step(kFrame);
        allocations = bench::Allocations();
        start = Clock::now();
        const int warmFrames = throwOnce();
        ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        Print("game_scene_throw_after_deaths", tokens, ns / warmFrames / tokens,
              static_cast<double>(bench::Allocations() - allocations) / warmFrames);
    }
    SaveStore::SetCurrent(nullptr);
}

static bench::Register scale("scale", [] {
    for (bool passive : {true, false})
        for (int n : kSizes) PhysicsCrowd(n, passive);
    for (int n : kSizes) WorldTransforms(n);
    for (int n : kSizes) CreateInOneFrame(n);
    for (int n : kSizes) DestroyWithRoutines(n);
    for (int n : kSizes) DestroyOneAmongMany(n);
    for (int n : kSizes) MainCamera(n);
    for (int n : kSizes) UiRefresh(n);
    for (int n : kSizes) SpriteCollect(n);
    GameScene();
    PrintGrowth();
});

}  // namespace
