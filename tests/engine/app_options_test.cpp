/*
 * Pins down how a command line becomes Options: values read, defaults kept, the exact wording of
 * errors, and where progress is saved by default. The parsing tests go through Parse, which
 * supplies a fixed default save path, so their results do not depend on the machine. ParseOptions
 * reports a bad command line as text in its result, which lets one table compare messages
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Options.h"

using deepcast::ParsedOptions;
using deepcast::ParseOptions;

namespace {

// Takes the arguments without a program name. The views point at string literals in the tests, so
// they stay valid for the whole test.
ParsedOptions Parse(std::vector<std::string_view> arguments) {
    return ParseOptions(arguments, "default.db");
}

TEST(AppOptions, ReadsEveryOption) {
    // The seed is the largest 64-bit unsigned value, 2^64 - 1, so reading it through a signed or
    // floating type would show up. No option is named after fixedFrames: giving --dt is what turns
    // it on, as the defaults test confirms from the other side.
    ParsedOptions parsed =
        Parse({"--headless", "--seed", "18446744073709551615", "--save", "p.db", "--script",
               "s.txt", "--log", "l.txt", "--dt", "0.02", "--software", "--screenshot", "f.png",
               "--scene", "Demo", "--content", "mods/content", "--verbose"});
    ASSERT_EQ(parsed.error, "");
    const deepcast::Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.savePath, "p.db");
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.logPath, "l.txt");
    EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
    EXPECT_TRUE(o.fixedFrames);
    EXPECT_TRUE(o.softwareRenderer);
    EXPECT_EQ(o.screenshotPath, "f.png");
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_EQ(o.contentPath, "mods/content");
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
}

TEST(AppOptions, DefaultsWhenAbsent) {
    ParsedOptions parsed = Parse({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    // The seed stays without a value instead of becoming 0, so "not given" can be told from a real
    // seed of 0, which the parser accepts.
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_EQ(parsed.options.savePath, "default.db");
    EXPECT_EQ(parsed.options.scriptPath, "");
    EXPECT_FLOAT_EQ(parsed.options.frameTime, 1.0f / 60.0f);
    EXPECT_FALSE(parsed.options.fixedFrames);
    EXPECT_EQ(parsed.options.scene, "Loading");
    EXPECT_EQ(parsed.options.contentPath, "");
    EXPECT_FALSE(parsed.options.softwareRenderer);
    EXPECT_FALSE(parsed.options.verbose);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(AppOptions, RejectsMalformedCommandLines) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    // Messages are compared in full, so rewording one in the parser means changing it here. The
    // 20-digit seed is above 2^64 - 1 and must be refused, not wrapped. "12x" and "1/60" begin
    // with valid digits, so they catch a parser that stops at the first bad character. "nan"
    // compares false with every bound, so it slips past a check that only looks for values too low
    // or too high.
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"game.txt"}, "unknown option 'game.txt'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--headless", "--dt"}, "--dt needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number 0 or more, got '-1'"},
        {{"--seed", "12x"}, "--seed needs a whole number 0 or more, got '12x'"},
        {{"--seed", "99999999999999999999"},
         "--seed needs a whole number 0 or more, got '99999999999999999999'"},
        {{"--dt", "0"}, "--dt needs seconds per frame, more than 0 and at most 1, got '0'"},
        {{"--dt", "-0.5"}, "--dt needs seconds per frame, more than 0 and at most 1, got '-0.5'"},
        {{"--dt", "nan"}, "--dt needs seconds per frame, more than 0 and at most 1, got 'nan'"},
        {{"--dt", "2"}, "--dt needs seconds per frame, more than 0 and at most 1, got '2'"},
        {{"--dt", "1/60"}, "--dt needs seconds per frame, more than 0 and at most 1, got '1/60'"},
        {{"--save", ""}, "--save needs a file name"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--content", ""}, "--content needs a folder name"},
    };
    for (const Case& c : cases) {
        // Adds the first argument to a failure's message, as every case shares one EXPECT line.
        // Each case therefore needs at least one argument. EXPECT rather than ASSERT lets the
        // remaining cases run after a mismatch.
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(Parse(c.arguments).error, c.error);
    }
}

// The data folder wins over the home folder, and null is accepted for either. With no data folder
// the path goes under .local/share in the home folder; with neither it is relative to the current
// directory.
TEST(AppOptions, DefaultSavePathFollowsTheDataFolder) {
    using deepcast::DefaultSavePath;
    EXPECT_EQ(DefaultSavePath("/data", "/home/u"), "/data/deepcast/progress.db");
    EXPECT_EQ(DefaultSavePath("", "/home/u"), "/home/u/.local/share/deepcast/progress.db");
    EXPECT_EQ(DefaultSavePath(nullptr, "/home/u"), "/home/u/.local/share/deepcast/progress.db");
    EXPECT_EQ(DefaultSavePath(nullptr, nullptr), "./deepcast/progress.db");
}

}  // namespace
