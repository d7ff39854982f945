/*
 * Measures how long the software renderer takes to present whole frames, first of a scene built by
 * hand and then of the GAME scene. The registered case at the end drives it: it selects SDL's
 * dummy drivers, writes a generated picture to a temporary folder, draws from that folder at two
 * window sizes, deletes it and turns to the shipped content. Both drawing functions open their own
 * runtime and backend, so when a window fails to open only that part is skipped.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/Bench.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A 256 px picture with soft, partly transparent edges, like the game's art.
void WriteBadge(const fs::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 256; ++y) {
        // The pitch counts bytes and may include padding, so the row offset is added to a byte
        // pointer before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 256; ++x) {
            int d2 = (x - 128) * (x - 128) + (y - 128) * (y - 128);
            // Comparing squared distances saves a square root. In column 128, row 10 gives 13924
            // and is opaque, row 5 gives 15129 and is half transparent, and the corner (0, 0)
            // gives 32768 and is clear.
            Uint8 alpha = d2 < 120 * 120 ? 255 : d2 < 128 * 128 ? 128 : 0;
            row[x] = SDL_MapRGBA(s->format, Uint8(x), Uint8(y), 200, alpha);
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// Anchors and pivot share one corner, so the box's x and y become the position and its width and
// height the size, unconverted.
RectTransform& AddUi(Scene& scene, GameObject& canvas, Rect r) {
    GameObject& object = scene.CreateObject("ui", &canvas.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    return rect;
}

// A game screen's worth: a camera, 50 sprites (some turned, some mirrored), a particle burst,
// and a HUD of 15 panels and 15 labels with colour markup, drawn by the software renderer in a
// window of the given size.
void DrawFrames(const fs::path& content, int width, int height) {
    Runtime runtime;
    SdlBackendOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.softwareRenderer = true;
    options.contentRoot = content.string();
    std::string why;
    auto backend = CreateSdlBackend(options, why);
    if (!backend) {
        std::printf("sdl: no window (%s)\n", why.c_str());
        return;
    }
    Scene& scene = runtime.scene();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<Camera>().orthographicSize = 16;
    SpritePtr badge = Sprites::Load("badge.png", 100);
    for (int i = 0; i < 50; ++i) {
        GameObject& object = scene.CreateObject("sprite");
        // Seven columns run from x -7.5 to 7.5. The last sprite, 49, stands alone in the eighth
        // row at y 15.
        object.transform().setPosition({float(i % 7) * 2.5f - 7.5f, float(i / 7) * 4 - 13, 0});
        object.transform().setRotation(Quat::Euler(0, 0, float(i % 3) * 20));
        // Tilt, mirroring and sorting order repeat every 3, 4 and 5 sprites, so they mix instead
        // of always falling together.
        object.transform().setLocalScale({i % 4 == 0 ? -1.5f : 1.5f, 1.5f, 1});
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = badge;
        renderer.sortingOrder = i % 5;
    }
    auto& effect = scene.CreateObject("burst").AddComponent<ParticleEffect>();
    effect.burst.count = 40;
    // Long against the single step below, so that the particles are still alive when the frames
    // are measured.
    effect.burst.lifetime = 1000;
    effect.burst.size = 0.3f;
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    std::vector<Text*> labels;
    for (int i = 0; i < 15; ++i) {
        // Steps of 340 and 360 exceed the 320 by 140 box, so neighbours never overlap; the last
        // box ends at 1040 by 1680.
        Rect box{40 + float(i % 3) * 340, 100 + float(i / 3) * 360, 320, 140};
        AddUi(scene, canvas, box).gameObject().AddComponent<Image>().sprite = badge;
        Text& label = AddUi(scene, canvas, box).gameObject().AddComponent<Text>();
        label.fontSize = 48;
        label.alignment = Alignment::MiddleCenter;
        label.setText("<color=#ffd23f>" + std::to_string(i * 100) + "</color> gold");
        labels.push_back(&label);
    }
    // The only step: the measured frames present a scene that stands still.
    runtime.Step(1.0f / 60);

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    bench::Measure("sdl: present a " + size + " frame, software renderer", 50,
                   [&] { backend->Present(scene); });
    // Keeps counting across frames, 1 to 15 in the first and 16 to 30 in the next, so no label can
    // reuse text drawn earlier.
    int counter = 0;
    bench::Measure("sdl: " + size + ", every label's text changed", 50, [&] {
        for (Text* label : labels) label->setText(std::to_string(++counter) + " gold");
        backend->Present(scene);
    });
}

// One frame of the game itself: the GAME scene at rest, as the player first sees it.
void DrawGameScene(int width, int height) {
    Runtime runtime;
    SdlBackendOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.softwareRenderer = true;
    options.contentRoot = DEEPCAST_CONTENT_DIR;
    options.nineSliceInsets = {{"art/panel.png", 32}};
    std::string why;
    auto backend = CreateSdlBackend(options, why);
    if (!backend) {
        std::printf("sdl: no window (%s)\n", why.c_str());
        return;
    }
    RegisterScenes(runtime);
    runtime.OpenScene("GAME");
    // Half a second of game time passes untimed; the figure covers presenting alone.
    runtime.StepFrames(30, 1.0f / 60);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    bench::Measure("sdl: present a " + size + " frame of the GAME scene", 50,
                   [&] { backend->Present(runtime.scene()); });
}

static bench::Register sdl("sdl", [] {
    // Must come before a backend starts SDL; the final 1 replaces a value already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path content =
        fs::temp_directory_path() / ("deepcast_bench_sdl_" + std::to_string(getpid()));
    fs::create_directories(content);
    WriteBadge(content / "badge.png");
    DrawFrames(content, 1080, 1920);  // a phone screen
    DrawFrames(content, 540, 960);    // the default window
    fs::remove_all(content);
    DrawGameScene(1080, 1920);
});

}  // namespace
