/*
 * Checks the engine's 2D rendering by comparing numbers, names and log lines rather than finished
 * pictures. The fixture owns a Runtime and its scene on a screen of fixed size; a test puts
 * components on objects, steps the runtime by fixed times and then reads component state or the
 * list that CollectSprites builds. The animator and particle fixtures derive from it and add one
 * ready-made object each. Screen size, time scale, random seed and the sprite registry's root and
 * size reader are reached through static calls, so tests set the values they depend on, and some
 * put them back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

// Fills in the size by hand, so no image file is needed and the image name can serve as a label
// that tests read back from the draw list.
SpritePtr MakeSprite(std::string image, Vec2 size, float ppu = 100, Vec2 pivot = {0.5f, 0.5f}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::move(image);
    sprite->size = size;
    sprite->pixelsPerUnit = ppu;
    sprite->pivot = pivot;
    return sprite;
}

// The tolerance is absolute and serves for world units and pixels alike. EXPECT rather than ASSERT
// lets a failure on x still report y.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own runtime and
// scene.
struct RenderTest : ::testing::Test {
    // The expected numbers of the camera tests follow from this size: with a half height of 5
    // units, 1920 pixels cover 10 units.
    RenderTest() { Screen::SetSize(1080, 1920); }
    Runtime runtime;
    // Must stay declared after runtime: members are initialised in declaration order, and this
    // reference is taken from it.
    Scene& scene = runtime.scene();

    // Collects afresh on each call, so the result shows the scene as it is at that moment; a
    // vector kept from an earlier call does not follow later changes.
    std::vector<DrawItem> Drawn() {
        std::vector<DrawItem> items;
        CollectSprites(scene, items);
        return items;
    }
};

// --- Camera ---

TEST_F(RenderTest, ScreenToWorldAtCornersAndCentreAndBack) {
    GameObject& object = scene.CreateObject("camera");
    // An off-centre position makes the test notice a mapping that forgets to add or subtract where
    // the camera stands.
    object.transform().setPosition({2, -3, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 5;
    // Portrait 1080 x 1920: 5 units up and down, 5 * 1080 / 1920 = 2.8125 left and right.
    struct Case {
        Vec2 screen;
        Vec2 world;
    } cases[] = {
        {{0, 0}, {2 - 2.8125f, -8}},   {{1080, 0}, {2 + 2.8125f, -8}},
        {{0, 1920}, {2 - 2.8125f, 2}}, {{1080, 1920}, {2 + 2.8125f, 2}},
        {{540, 960}, {2, -3}},         {{810, 480}, {2 + 1.40625f, -5.5f}},
    };
    // Screen y counts upwards from the bottom. For {810, 480}, x is three quarters across, half of
    // 2.8125 right of the centre, and y is a quarter up, 2.5 below it: {3.40625, -5.5}.
    for (const Case& c : cases) {
        std::string what = std::to_string(c.screen.x) + "," + std::to_string(c.screen.y);
        // The third value is the distance in front of the camera: 10 from z -10 gives world z 0,
        // and the way back must return the same 10.
        Vec3 world = camera.ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        ExpectNear(world.xy(), c.world, what);
        EXPECT_FLOAT_EQ(world.z, 0) << what;
        Vec3 back = camera.WorldToScreenPoint(world);
        ExpectNear(back.xy(), c.screen, what + " round trip");
        EXPECT_FLOAT_EQ(back.z, 10) << what;
    }
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 1920);
    EXPECT_EQ(camera.rect(), (Rect{0, 0, 1, 1}));
}

TEST_F(RenderTest, ViewportMapsOntoItsPartOfTheScreen) {
    Camera& camera = scene.CreateObject("camera").AddComponent<Camera>();
    // The rectangle is in fractions of the screen: x 0.5 and width 0.5 of 1080 pixels give a
    // viewport from 540 to 1080.
    camera.setRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera.pixelRect(), (Rect{540, 0, 540, 1920}));
    EXPECT_EQ(camera.pixelWidth(), 540);
    // The left edge of the viewport is the left edge of the view, half as wide as before.
    ExpectNear(camera.ScreenToWorldPoint({540, 960, 0}).xy(), {-5 * 540.0f / 1920, 0}, "left");
    // The camera stands at the origin, which lands in the middle of the viewport, 540 + 540 / 2 =
    // 810, and not in the middle of the screen.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}).xy(), {810, 960}, "centre");

    camera.setRect({0.8f, -1, 0.5f, 3});  // clamped to the screen
    EXPECT_FLOAT_EQ(camera.rect().x, 0.8f);
    // The right edge would be at 1.3, so the width is cut to 1 - 0.8. That difference is not
    // exactly 0.2 in float, hence the tolerance. Vertically, -1 to 2 is cut to 0 to 1.
    EXPECT_NEAR(camera.rect().width, 0.2f, 1e-6f);
    EXPECT_EQ(camera.rect().y, 0);
    EXPECT_EQ(camera.rect().height, 1);
    camera.orthographicSize = 0;  // a degenerate view maps everything to its centre, never to inf
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint({3, 3, 0}).x));
    EXPECT_TRUE(std::isfinite(camera.ScreenToWorldPoint({3, 3, 0}).x));
}

TEST_F(RenderTest, MainCameraIsFirstActiveTaggedObjectWithEnabledCamera) {
    EXPECT_EQ(Camera::Main(scene), nullptr);
    // Created before the camera expected at first, so that switching it on later shows that
    // creation order decides, not the order of activation.
    GameObject& inactive = scene.CreateObject("inactive");
    inactive.setTag("MainCamera");
    inactive.AddComponent<Camera>();
    inactive.SetActive(false);
    scene.CreateObject("untagged").AddComponent<Camera>();
    scene.CreateObject("no camera").setTag("MainCamera");
    GameObject& disabled = scene.CreateObject("disabled");
    disabled.setTag("MainCamera");
    disabled.AddComponent<Camera>().setEnabled(false);
    GameObject& main = scene.CreateObject("main");
    main.setTag("MainCamera");
    Camera& mainCamera = main.AddComponent<Camera>();

    // Each object made before main fails exactly one condition: not active, no tag, no camera, or
    // camera disabled.
    EXPECT_EQ(Camera::Main(scene), &mainCamera);
    inactive.SetActive(true);
    EXPECT_EQ(Camera::Main(scene), inactive.GetComponent<Camera>());
    inactive.SetActive(false);
    main.SetActive(false);
    // What is left is an active camera without the tag and a tagged one that is disabled. Neither
    // is taken as a fallback, so callers must expect null.
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST_F(RenderTest, ScreenQuadPutsItemsOnTopDownPixels) {
    GameObject& object = scene.CreateObject("camera");
    object.transform().setPosition({2, -3, -10});
    CameraView view = object.AddComponent<Camera>().view();
    // 1920 pixels over a view 10 units high.
    EXPECT_FLOAT_EQ(view.pixelsPerUnit(), 192);
    // A world rectangle starts at its lower left corner: the centre {2, -3} less the half extents
    // 2.8125 and 5.
    EXPECT_EQ(view.worldRect(), (Rect{2 - 2.8125f, -8, 5.625f, 10}));

    DrawItem item;
    item.center = {2, -2};  // one unit above the middle
    item.size = {1, 0.5f};
    item.rotation = 30;
    item.flipX = true;
    ScreenQuad quad = ToScreenQuad(item, view);
    // The centre is one unit, 192 pixels, above the middle: 960 + 192 = 1152 from the bottom, so
    // 1920 - 1152 = 768 from the top. Taking off half the size, 96 and 48, gives the top left
    // corner {444, 720}.
    EXPECT_EQ(quad.rect, (Rect{540 - 96, 1920 - 1152 - 48, 192, 96}));
    // With y pointing down the sense of rotation is reversed, so the angle changes sign while the
    // flips pass through unchanged.
    EXPECT_FLOAT_EQ(quad.angle, -30);
    EXPECT_TRUE(quad.flipX);
    EXPECT_FALSE(quad.flipY);
}

// --- Sprites and renderers ---

// A file named by content is read only when it is a plain file inside the content folder, once
// every link is followed: no absolute path, no way up, no link out, no pipe, no device.
TEST(ContentFiles, OnlyPlainFilesInsideTheFolderAreRead) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path base =
        fs::temp_directory_path() / ("deepcast_content_" + std::to_string(getpid()));
    // Clears what an earlier run with the same id may have left; create_symlink throws if the link
    // already exists.
    fs::remove_all(base);
    const fs::path root = base / "content";
    fs::create_directories(root / "art");
    // The unnamed stream is destroyed at the end of the statement, which closes the file and
    // writes its contents before anything looks at it.
    std::ofstream(root / "art" / "hook.png") << "png";
    std::ofstream(base / "secret.txt") << "secret";
    // Two links that both sit inside the folder: the first leads out and must be refused, the
    // second leads to a file within and must be accepted. Only the target tells them apart.
    fs::create_symlink(base / "secret.txt", root / "art" / "out.png");
    fs::create_symlink(root / "art" / "hook.png", root / "art" / "in.png");
    // Opening a pipe to read normally waits for a writer, so a loader that took it for an image
    // could hang.
    ASSERT_EQ(mkfifo((root / "art" / "pipe.png").c_str(), 0600), 0);
    // Each name is paired with the exact message expected. /dev/zero is both outside and a device,
    // and must be reported as outside: the place takes precedence over the kind of file.
    const std::pair<std::string, std::string> cases[] = {
        {"art/hook.png", ""},
        {"art/in.png", ""},
        {"art/../art/hook.png", ""},
        {"../secret.txt", "lies outside the content folder"},
        {"art/out.png", "lies outside the content folder"},
        {"/etc/hostname", "lies outside the content folder"},
        {"/dev/zero", "lies outside the content folder"},
        {"art/pipe.png", "is not a plain file"},
        {"art", "is not a plain file"},
        {"art/none.png", "cannot be found (No such file or directory)"},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(ContentFileProblem(root.string(), JoinContentPath(root.string(), name)), problem)
            << name;
    fs::remove_all(base);
}

TEST_F(RenderTest, SpriteRegistrySharesSpritesAndReadsSizesThroughTheBackend) {
    // Records the paths the reader is asked for, which shows both how a path is joined and when a
    // sprite is shared instead of read again.
    std::vector<std::string> asked;
    Sprites::SetContentRoot("/game/content");
    // Stands in for the backend. It holds a reference to a local of this test, so it must not stay
    // installed once the test ends.
    Sprites::SetSizeReader([&](const std::string& path) -> std::optional<Vec2> {
        asked.push_back(path);
        if (path.ends_with("missing.png")) return std::nullopt;
        return Vec2{64, 32};
    });
    LogCapture log;
    SpritePtr a = Sprites::Load("art/hook.png");
    // Sprites are shared only when image, pixels per unit and pivot all match; another value for
    // either of the last two gives a separate sprite and another size read.
    EXPECT_EQ(Sprites::Load("art/hook.png"), a);
    EXPECT_NE(Sprites::Load("art/hook.png", 50), a);
    EXPECT_NE(Sprites::Load("art/hook.png", 100, {0.5f, 0}), a);
    EXPECT_EQ(a->image, "art/hook.png");
    EXPECT_EQ(a->size, (Vec2{64, 32}));
    // The reader gets the path joined to the content root, while the sprite keeps the name as it
    // was asked for.
    EXPECT_EQ(asked.front(), "/game/content/art/hook.png");
    EXPECT_EQ(asked.size(), 3u);  // once per distinct sprite
    EXPECT_TRUE(log.Lines().empty());

    // A file that cannot be read still gives a sprite, of size zero, so callers can use the
    // pointer and the log carries the problem.
    EXPECT_EQ(Sprites::Load("missing.png")->size, (Vec2{0, 0}));
    EXPECT_EQ(Sprites::Load(""), nullptr);
    // A negative number of pixels per unit is replaced by 100.
    EXPECT_EQ(Sprites::Load("odd.png", -3)->pixelsPerUnit, 100);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(
        log.Contains("Image /game/content/missing.png cannot be read; its sprite has no size"));

    // Takes away the reader before the vector it writes to goes out of scope, and moves the root
    // away from this test's folder.
    Sprites::SetSizeReader(nullptr);
    Sprites::SetContentRoot("content");
    // The sprite loaded earlier under this name was 64 x 32. Size zero shows that it is not handed
    // out again after the reset, and that without a reader no size is known.
    EXPECT_EQ(Sprites::Load("art/hook.png")->size, (Vec2{0, 0}));
}

TEST_F(RenderTest, DrawDataFollowsScaleRotationPivotAndMirroring) {
    // 200 x 100 pixels at 100 per unit: 2 x 1 units, pivot at its bottom-left corner.
    SpritePtr sprite = MakeSprite("wide", {200, 100}, 100, {0, 0});
    // Expected values follow from the pivot, which stays at {1, 1}. Plain: the centre lies {1,
    // 0.5} from it, at {2, 1.5}. Upside down: the height doubles and points down, offset {1, -1},
    // giving {2, 0}. Scaled and turned: offset {2, 1} turned by 90 degrees is {-1, 2}, giving {0,
    // 3}.
    struct Case {
        const char* what;
        Vec3 parentScale;
        Vec3 localScale;
        float rotationZ;
        Vec2 center, size;
        float rotation;
        // Sizes stay positive and the sign of the scale goes into the flips. The signs of parent
        // and child multiply, so mirroring twice gives no flip.
        bool flipX, flipY;
    } cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 1}, 0, {2, 1.5f}, {2, 1}, 0, false, false},
        {"mirrored", {1, 1, 1}, {-1, 1, 1}, 0, {0, 1.5f}, {2, 1}, 0, true, false},
        {"mirrored by parent", {-1, 1, 1}, {1, 1, 1}, 0, {0, 1.5f}, {2, 1}, 0, true, false},
        {"mirrored twice", {-1, 1, 1}, {-1, 1, 1}, 0, {2, 1.5f}, {2, 1}, 0, false, false},
        {"upside down", {1, 1, 1}, {1, -2, 1}, 0, {2, 0}, {2, 2}, 0, false, true},
        {"scaled and turned", {2, 2, 1}, {1, 1, 1}, 90, {0, 3}, {4, 2}, 90, false, false},
    };
    for (const Case& c : cases) {
        GameObject& parent = scene.CreateObject(c.what);
        parent.transform().setLocalScale(c.parentScale);
        GameObject& child = scene.CreateObject("sprite", &parent.transform());
        // Sets the world position, so the pivot is at {1, 1} whatever the parent's scale; a local
        // position would be mirrored or doubled with the parent.
        child.transform().setPosition({1, 1, 0});
        child.transform().setLocalScale(c.localScale);
        child.transform().setLocalRotation(Quat::Euler(0, 0, c.rotationZ));
        auto& renderer = child.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.color = {1, 0, 0, 0.5f};
        DrawItem item = renderer.DrawData();
        ExpectNear(item.center, c.center, c.what);
        ExpectNear(item.size, c.size, c.what);
        EXPECT_NEAR(item.rotation, c.rotation, 1e-3f) << c.what;
        EXPECT_EQ(item.flipX, c.flipX) << c.what;
        EXPECT_EQ(item.flipY, c.flipY) << c.what;
        EXPECT_EQ(item.color, (Color{1, 0, 0, 0.5f})) << c.what;
        EXPECT_EQ(item.sprite, sprite) << c.what;
    }

    // Turned half round the vertical axis (as enemies are spawned, to face the heroes): the
    // picture is mirrored, not upside down.
    GameObject& turned = scene.CreateObject("turned");
    turned.transform().setPosition({1, 1, 0});
    turned.transform().setRotation(Quat::Euler(0, 180, 0));
    auto& renderer = turned.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    DrawItem item = renderer.DrawData();
    // The half turn sends the offset {1, 0.5} to {-1, 0.5}, so the result equals that of the case
    // mirrored by scale.
    ExpectNear(item.center, {0, 1.5f}, "turned");
    EXPECT_NEAR(item.rotation, 0, 1e-3f);
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
}

TEST_F(RenderTest, DrawListSortsByOrderThenCreationAndSkipsWhatIsNotDrawn) {
    // Returns the renderer so that a caller can change one thing about it. The names run in
    // creation order, which makes ties easy to read in the expected lists.
    auto add = [&](std::string name, int order) -> SpriteRenderer& {
        auto& r = scene.CreateObject(name).AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name, {10, 10});
        r.sortingOrder = order;
        return r;
    };
    add("a", 2);
    SpriteRenderer& b = add("b", 0);
    add("c", 1);
    // This one, f and g each miss one condition for being drawn: no sprite, not enabled, object
    // not active.
    add("d", 0).sprite = nullptr;
    add("e", 0);
    add("f", -1).setEnabled(false);
    GameObject& g = add("g", -1).gameObject();
    g.SetActive(false);
    add("h", 2);
    GameObject& sparks = scene.CreateObject("sparks");
    sparks.transform().setPosition({4, 5, 0});
    auto& effect = sparks.AddComponent<ParticleEffect>();
    // Leaves the burst to the explicit Play below. No step follows it, so both particles are still
    // at the emitter when collected.
    effect.playOnEnable = false;
    effect.burst.count = 2;
    effect.burst.size = 0.3f;
    effect.sortingOrder = 1;
    effect.Play();
    add("i", 1);

    std::vector<DrawItem> items = Drawn();
    std::vector<std::string> order;
    // Particles carry no sprite and show up as a star.
    for (const DrawItem& item : items) order.push_back(item.sprite ? item.sprite->image : "*");
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "c", "*", "*", "i", "a", "h"}));
    EXPECT_EQ(items[3].center, (Vec2{4, 5}));
    // A particle is a square whose side is the burst's size.
    EXPECT_EQ(items[3].size, (Vec2{0.3f, 0.3f}));

    // Switched on later, they still take their place by creation: b, switched off and on again,
    // still goes before e; g, shown now, goes after e, which was made before it.
    b.setEnabled(false);
    b.setEnabled(true);
    g.SetActive(true);
    // The order is changed after the renderer became active, and the next collection must already
    // use it: at -1 it would come first, at 0 it falls between e and c.
    g.GetComponent<SpriteRenderer>()->sortingOrder = 0;
    order.clear();
    for (const DrawItem& item : Drawn()) order.push_back(item.sprite ? item.sprite->image : "*");
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "g", "c", "*", "*", "i", "a", "h"}));
}

// Orders anywhere in the int range, differing in any of their bytes, sort as numbers; equal ones
// keep their creation order.
TEST_F(RenderTest, DrawListSortsOrdersOfEveryRange) {
    // The values sit on both sides of byte boundaries, such as 255 and 256, and include negatives
    // and both ends of int, where comparing by subtraction would overflow. The pairs b and k, c
    // and f, d and m share an order and test that ties stay stable.
    const std::vector<std::pair<std::string, int>> sprites{
        {"a", 300},     {"b", -70000}, {"c", 5},         {"d", INT_MAX}, {"e", INT_MIN},
        {"f", 5},       {"g", 256},    {"h", -1},        {"i", 0},       {"j", 65536},
        {"k", -70000},  {"l", 255},    {"m", INT_MAX}};
    for (const auto& [name, order] : sprites) {
        auto& r = scene.CreateObject(name).AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name, {10, 10});
        r.sortingOrder = order;
    }
    std::vector<std::string> order;
    for (const DrawItem& item : Drawn()) order.push_back(item.sprite->image);
    EXPECT_EQ(order, (std::vector<std::string>{"e", "b", "k", "h", "i", "c", "f", "l", "g", "a",
                                               "j", "d", "m"}));
}

// Pooled objects come and go many times and some are destroyed: the list keeps its order
// (sortingOrder, then creation) through every switch and every sweep of the places left behind.
TEST_F(RenderTest, DrawListKeepsItsOrderWhileObjectsComeAndGo) {
    constexpr int kCount = 24;
    // After Destroy a pointer in here must not be used again; gone marks those entries, and shown
    // holds the switch position the test expects.
    std::vector<GameObject*> objects;
    std::vector<bool> shown(kCount, true), gone(kCount, false);
    for (int i = 0; i < kCount; ++i) {
        // Every fifth is an effect of one still particle, behind a renderer that draws nothing.
        GameObject& o = scene.CreateObject(std::to_string(i));
        // The x position is the object's index, which lets the drawn items be traced back to their
        // objects.
        o.transform().setPosition({static_cast<float>(i), 0, 0});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sortingOrder = i % 3;
        if (i % 5 == 4) {
            auto& effect = o.AddComponent<ParticleEffect>();
            effect.burst.count = 1;
            effect.burst.speed = 0;
            // Far longer than the whole run, 40 steps of 1/60 s, so a particle vanishes only
            // because its object was switched off or destroyed.
            effect.burst.lifetime = 1000;
            effect.sortingOrder = i % 3;
        } else {
            r.sprite = MakeSprite(std::to_string(i), {10, 10});
        }
        objects.push_back(&o);
    }
    // The standard fixes the output of this generator, so a seed gives the same run everywhere.
    // The plain remainder is used for the same reason: the results of the library's distributions
    // differ between implementations.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 6; ++k) {
            // An object may be picked twice in one round, which switches it off and on again with
            // no step between.
            const auto i = random() % kCount;
            if (gone[i]) continue;
            // The first rounds only switch, so that reordering is tried alone before destruction
            // joins in. The second draw is made only once the round number allows it.
            if (round > 20 && random() % 8 == 0) {
                Destroy(*objects[i]);
                gone[i] = true;
            } else {
                shown[i] = !shown[i];
                objects[i]->SetActive(shown[i]);
            }
        }
        runtime.Step(1.0f / 60);  // an effect switched on bursts here
        std::vector<int> expected, drawn;
        // Builds the expected list without sorting: for order 1 the inner loop visits 1, 4, 7 and
        // so on to 22, which is creation order within one sortingOrder.
        for (int order = 0; order < 3; ++order)
            for (int i = order; i < kCount; i += 3)
                if (shown[i] && !gone[i]) expected.push_back(i);
        for (const DrawItem& item : Drawn()) drawn.push_back(static_cast<int>(item.center.x));
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(RenderTest, ColourTweenReachesItsEndAndDiesWithTheObject) {
    auto& renderer = scene.CreateObject("flash").AddComponent<SpriteRenderer>();
    renderer.color = {1, 1, 1, 1};
    bool completed = false;
    // Half way through, at 0.1 s of 0.2 s, linear easing gives green 0.5 and alpha 1 - 0.25 =
    // 0.75.
    TweenColor(renderer, {1, 0, 0, 0.5f}, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    runtime.Step(0.1f);
    EXPECT_NEAR(renderer.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(renderer.color.a, 0.75f, 1e-4f);
    runtime.Step(0.15f);
    // The steps add up to 0.25 s, beyond the end at 0.2 s. The colour must be exactly the target,
    // neither overshooting nor stopping just short.
    EXPECT_EQ(renderer.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(completed);

    // Lasts 1 s, so it is still running when its target is destroyed. The handle is kept because
    // it can be asked afterwards, unlike the renderer reference.
    Tween back = TweenColor(renderer, Color::White(), 1);
    runtime.Step(0.1f);
    Destroy(renderer.gameObject());
    runtime.StepFrames(2, 0.1f);  // the renderer is gone; the tween must not touch it
    EXPECT_FALSE(back.IsActive());
}

// --- Animator ---

struct AnimatorTest : RenderTest {
    // These members need the base fixture's scene, which exists by now because a base is
    // constructed before the members of the class derived from it.
    GameObject& object = scene.CreateObject("hero");
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    Animator& animator = object.AddComponent<Animator>();
    SpritePtr rest = MakeSprite("rest", {10, 10});
    std::vector<SpritePtr> frames{MakeSprite("f0", {10, 10}), MakeSprite("f1", {10, 10}),
                                  MakeSprite("f2", {10, 10})};

    // Gives the renderer a sprite that belongs to no state, so that a restored picture cannot be
    // mistaken for a frame.
    AnimatorTest() { renderer.sprite = rest; }
    std::string Shown() const { return renderer.sprite->image; }
};

TEST_F(AnimatorTest, MotionsRideOnThePoseAndStopRestoresIt) {
    object.transform().setLocalPosition({1, 2, 0});
    // With scale 2, a pulse of 0.1 gives 2.2 if it multiplies the scale and 2.1 if it is added, so
    // the check below can tell them apart.
    object.transform().setLocalScale({2, 2, 1});
    animator.AddState("bob", AnimationState::Bob(0.5f, 1));
    animator.AddState("pulse", AnimationState::Pulse(0.1f, 1));

    animator.Play("bob");
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_EQ(animator.currentState(), "bob");
    runtime.Step(0.25f);  // a quarter period: the crest
    EXPECT_NEAR(object.transform().localPosition().y, 2.5f, 1e-4f);
    // Something else moves the object meanwhile; the bob stays on top of it.
    object.transform().setLocalPosition(object.transform().localPosition() + Vec3{3, 1, 0});
    runtime.Step(0.5f);  // the trough
    // The same number as at the crest, from other parts: the pose has moved from 2 to 3 while the
    // bob went from +0.5 to -0.5.
    EXPECT_NEAR(object.transform().localPosition().y, 2.5f, 1e-4f);

    animator.Play("pulse");  // switching takes the bob away first
    EXPECT_NEAR(object.transform().localPosition().y, 3, 1e-4f);
    runtime.Step(0.25f);
    EXPECT_NEAR(object.transform().localScale().x, 2.2f, 1e-4f);
    EXPECT_NEAR(object.transform().localScale().y, 2.2f, 1e-4f);
    EXPECT_FLOAT_EQ(object.transform().localScale().z, 1);

    animator.Stop();
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_NEAR(object.transform().localScale().x, 2, 1e-4f);
    // Restoring takes away only the motion. The move made from outside, {3, 1}, stays on top of
    // the starting {1, 2}.
    EXPECT_EQ(object.transform().localPosition(), (Vec3{4, 3, 0}));
    EXPECT_EQ(Shown(), "rest");
}

TEST_F(AnimatorTest, FrameSequencesLoopOrHoldOnGameTime) {
    // At 4 frames a second each frame lasts 0.25 s and the sequence 0.75 s. It loops unless the
    // last argument is false.
    animator.AddState("run", AnimationState::Frames(frames, 4));
    animator.AddState("attack", AnimationState::Frames(frames, 4, false));

    animator.Play("run");
    // The first frame is shown by Play itself, before any step.
    EXPECT_EQ(Shown(), "f0");
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        runtime.Step(0.1f);
        animator.Play("run");  // playing the running state again does not restart it
        shown.push_back(Shown());
    }
    // Samples at 0.1 s to 0.8 s: f1 is due from 0.25 s and f2 from 0.5 s, and at 0.8 s the loop
    // has wrapped to 0.05 s, back at f0.
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f0", "f1", "f1", "f2", "f2", "f2", "f0"}));

    Time::setTimeScale(0);  // frames follow game time
    runtime.StepFrames(5, 0.1f);
    EXPECT_EQ(Shown(), "f0");
    // The scale is static state, so it is put back for the steps below and for later tests.
    Time::setTimeScale(1);

    animator.Play("attack");
    runtime.StepFrames(7, 0.1f);  // 0.7 s: the last frame is due until 0.75 s
    EXPECT_TRUE(animator.isPlaying());
    runtime.Step(0.1f);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(Shown(), "f2");
    // A sequence that has ended holds its last frame and keeps its name as the current state,
    // unlike Stop, which clears the name and restores the sprite.
    EXPECT_EQ(animator.currentState(), "attack");
    animator.Play("attack");  // a finished state plays again from the start
    EXPECT_EQ(Shown(), "f0");

    animator.Stop();
    // The sprite from before the first state comes back, even though several states have played
    // since.
    EXPECT_EQ(Shown(), "rest");
}

TEST_F(AnimatorTest, UnknownOrBrokenStatesWarnAndKeepTheCurrentState) {
    LogCapture log;
    animator.AddState("run", AnimationState::Frames(frames, 4));
    animator.AddState("empty", AnimationState::Frames({}, 4));
    animator.AddState("frozen", AnimationState::Bob(1, 0));
    // Both are refused when added, one for having no frames and one for a period of zero, so Play
    // never meets them.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_FALSE(animator.HasState("empty"));
    EXPECT_FALSE(animator.HasState("frozen"));

    animator.Play("run");
    // Drops the two lines from above, so that the count below covers only the calls to Play.
    log.Clear();
    animator.Play("walk");
    animator.Play("walk");
    ASSERT_EQ(log.Lines().size(), 1u);  // once per name, not once per frame
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("walk"), std::string::npos);
    EXPECT_EQ(animator.currentState(), "run");
    EXPECT_TRUE(animator.isPlaying());
}

TEST_F(AnimatorTest, DeactivatingTheObjectStopsAndRestores) {
    animator.AddState("bob", AnimationState::Bob(1, 1));
    animator.Play("bob");
    runtime.Step(0.25f);
    EXPECT_NEAR(object.transform().localPosition().y, 1, 1e-4f);
    object.SetActive(false);
    // The offset is gone at once, without a step; the comparison is exact, so not even a rounding
    // remainder may stay on the position.
    EXPECT_EQ(object.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(animator.isPlaying());
}

// --- Particles ---

struct ParticleTest : RenderTest {
    GameObject& object = scene.CreateObject("sparks");
    // Must stay declared after object, because AddEffect uses it during initialisation.
    ParticleEffect& effect = AddEffect();

    ParticleEffect& AddEffect() {
        // The batch stays open until the function returns, so the settings below are all made
        // within it.
        Scene::Batch batch(scene);
        auto& e = object.AddComponent<ParticleEffect>();
        e.playOnEnable = false;
        e.burst.count = 10;
        e.burst.lifetime = 1;
        // Lets a lifetime fall to half the set value, which is where the range 0.5 to 1 in the
        // test below comes from.
        e.burst.randomness = 0.5f;
        e.burst.speed = 2;
        e.burst.gravity = {0, -1};
        e.burst.color = {1, 0.5f, 0, 0.8f};
        return e;
    }
};

TEST_F(ParticleTest, BurstFlysFadesAndEndsWithinItsLifetime) {
    object.transform().setPosition({3, 4, 0});
    Random::Seed(7);
    effect.Play();
    // Play throws the burst at once. ASSERT stops here on a wrong count, since later lines index
    // the particles.
    ASSERT_EQ(effect.particles().size(), 10u);
    for (const Particle& p : effect.particles()) {
        EXPECT_EQ(p.position, (Vec2{3, 4}));
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        EXPECT_LE(p.velocity.Length(), 2.0001f);
    }
    // A copy, because the effect's own particles age and vanish in the steps that follow.
    std::vector<Particle> first = effect.particles();

    runtime.StepFrames(9, 0.05f);  // 0.45 s: younger than the shortest lifetime
    ASSERT_EQ(effect.particles().size(), 10u);
    for (const Particle& p : effect.particles()) {
        // Alpha falls in a straight line over the particle's own lifetime: at 0.45 s of 0.9 s, 0.8
        // has become 0.4.
        EXPECT_NEAR(p.color.a, 0.8f * (1 - p.age / p.lifetime), 1e-5f);
        EXPECT_LT(p.color.a, 0.8f);
        // Speed alone carries a particle at most 2 * 0.45 = 0.9 units. Gravity of 1 adds about
        // 0.45 * 0.45 / 2 = 0.1, which the 0.2 leaves room for.
        EXPECT_LE((p.position - Vec2{3, 4}).Length(), 2 * 0.45f + 0.2f);
    }
    EXPECT_TRUE(effect.isPlaying());
    runtime.StepFrames(12, 0.05f);  // 1.05 s
    EXPECT_TRUE(effect.particles().empty());
    EXPECT_FALSE(effect.isPlaying());

    Random::Seed(7);  // the same seed throws the same burst
    effect.Play();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(effect.particles()[i].velocity, first[i].velocity);
        EXPECT_EQ(effect.particles()[i].lifetime, first[i].lifetime);
    }
}

TEST_F(ParticleTest, PlayOnEnableLeavesFromWhereThePoolPlacedIt) {
    // The object is already active, so the flag takes effect only through the switch off and on
    // below.
    effect.playOnEnable = true;
    object.SetActive(false);
    object.SetActive(true);
    object.transform().setPosition({-2, 7, 0});  // placed after activation, in the same frame
    // The effect already counts as playing although the burst is thrown only in the next step, so
    // code that waits for an effect to finish does not see it as over too early.
    EXPECT_TRUE(effect.isPlaying());
    runtime.Step(0.05f);
    ASSERT_EQ(effect.particles().size(), 10u);
    // Exactly the new position: the burst waited for the placement, and its particles do not move
    // yet in the step that throws them.
    EXPECT_EQ(effect.particles()[0].position, (Vec2{-2, 7}));

    object.SetActive(false);  // released to the pool: nothing left to draw
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(Drawn().empty());
}

}  // namespace
