/*
 * Loads wave and music JSON through the game's own loaders, then checks both the settings that
 * come back and the log lines written on the way. One test reads the shipped files, which must
 * load without a log line and get harder from arena to arena. The others write a small JSON text
 * to a temporary file, load it, and compare the reports with what was kept of the faulty records.
 * KnownKinds supplies the enemy templates, so no scene is needed. Each LogCapture has to exist
 * before the load it watches.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/MusicContent.h"
#include "Scripts/Data/WaveContent.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Every enemy kind's name makes a template, as the scene's enemy templates do.
Template KnownKinds(const std::string& name) {
    // The template does nothing because these tests count templates and never spawn from them; it
    // just has to be non-empty.
    if (name == "Skeleton" || name == "Brute" || name == "Skeleton Archer")
        return [](GameObject&) {};
    // An empty template marks the name as unknown, which is how "Dragon" below ends up reported
    // and left out of its group.
    return {};
}

// Gives 0 for a wave without groups. Each group's enemyLevel is dereferenced, so it must have been
// resolved by the load.
int MaxLevel(const Wave& wave) {
    int level = 0;
    for (const WaveSegmet& segment : wave.segments)
        for (const WaveSegmentEnemyManage& group : segment.segmentEnemys)
            level = std::max(level, group.enemyLevel->enemyLevel);
    return level;
}

// A group spawns every one of its templates enemyCount times, so two templates with a count of 3
// add 6.
int Enemies(const Wave& wave) {
    int count = 0;
    for (const WaveSegmet& segment : wave.segments)
        for (const WaveSegmentEnemyManage& group : segment.segmentEnemys)
            count += group.enemyCount * static_cast<int>(group.enemy.size());
    return count;
}

// Plain mean over segments, not weighted by how many enemies each one brings. The wave needs at
// least one segment: 0/0 gives NaN, and a comparison with NaN fails.
float MeanInterval(const Wave& wave) {
    float sum = 0;
    for (const WaveSegmet& segment : wave.segments) sum += segment.segmetDuration;
    return sum / static_cast<float>(wave.segments.size());
}

TEST(ShippedWaves, ThirteenArenasLoadCleanlyAndGrowHarder) {
    LogCapture log;
    const BattleSettings battle = BattleSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/battle.json");
    const WaveSettings settings =
        WaveSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/waves.json", battle, KnownKinds);
    const MusicSettings music = MusicSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/music.json");
    // A line of any level fails the test, warnings included, and ADD_FAILURE goes on so that all
    // of them are listed in one run.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;

    ASSERT_GE(settings.waves.size(), 13u);
    EXPECT_FALSE(settings.playHint.empty());
    EXPECT_FALSE(settings.everyArenaWonHint.empty());
    for (std::size_t i = 1; i < settings.waves.size(); ++i) {
        SCOPED_TRACE(settings.waves[i].waveName);
        const Wave& before = settings.waves[i - 1];
        const Wave& wave = settings.waves[i];
        EXPECT_GE(wave.segments.size(), before.segments.size());
        // The first arena's tower stands long enough for a new player's first battle to teach the
        // throw; from the second arena on each tower is sturdier than the last.
        if (i > 1) {
            EXPECT_GT(wave.waveTower->maxHealth, before.waveTower->maxHealth);
        }
        // Level and interval may stay equal between neighbours, but the enemy total has to rise
        // with each arena.
        EXPECT_GE(MaxLevel(wave), MaxLevel(before));
        EXPECT_GT(Enemies(wave), Enemies(before));
        EXPECT_LE(MeanInterval(wave), MeanInterval(before));
    }
    // Levels never fall along the list, so the last arena holds the highest one.
    EXPECT_EQ(MaxLevel(settings.waves.back()), 12);

    // Both themes loop for a while and stay within the generated clips' length.
    for (const ClipPtr& theme : {music.menuTheme, music.battleTheme}) {
        ASSERT_TRUE(theme);
        EXPECT_GT(theme->length(), 8);
        EXPECT_LT(theme->length(), AudioClip::kMaxGeneratedSeconds);
    }
}

// The process id and test name in the path keep tests running in parallel from overwriting each
// other's file.
struct WaveFileTest : ::testing::Test {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("deepcast_waves_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    BattleSettings battle = BattleSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/battle.json");

    ~WaveFileTest() override { std::filesystem::remove(path); }

    WaveSettings Load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load opens it. Opening truncates, which lets one test call Load
        // repeatedly.
        std::ofstream(path, std::ios::binary) << text;
        return WaveSettings::Load(path.string(), battle, KnownKinds);
    }
    std::vector<std::string> Lines(const LogCapture& log, LogLevel level) const {
        std::vector<std::string> found;
        for (const LogLine& line : log.Lines())
            if (line.level == level) found.push_back(line.text);
        return found;
    }
};

TEST_F(WaveFileTest, EmptyWavesAndGroupsAreKeptWithOneWarningNamingTheArena) {
    LogCapture log;
    const WaveSettings settings = Load(R"({"playHint": "p", "everyArenaWonHint": "w", "waves": [
        {"waveName": "Quiet", "waveTower": {"maxHealth": 500}, "segments": []},
        {"waveName": "Hollow", "waveTower": {"maxHealth": 600}, "segments": [
            {"segmetDuration": 2, "segmentEnemys": [
                {"enemy": [], "enemyLevel": {"enemyName": "Skeleton", "enemyLevel": 0}, "enemyCount": 2}
            ]}]}]})");
    ASSERT_EQ(settings.waves.size(), 2u);
    EXPECT_TRUE(settings.waves[0].segments.empty());
    ASSERT_EQ(settings.waves[1].segments.size(), 1u);
    ASSERT_EQ(settings.waves[1].segments[0].segmentEnemys.size(), 1u);
    EXPECT_TRUE(settings.waves[1].segments[0].segmentEnemys[0].enemy.empty());
    const std::string file = path.string();
    // Comparing whole lists pins the number and order of the warnings too. JSON paths count from 0
    // and arenas from 1, so waves[1] is arena 2.
    EXPECT_EQ(
        Lines(log, LogLevel::Warning),
        (std::vector<std::string>{
            file + ": waves[0]: arena 1 (Quiet) has no segments; its battle brings no enemies",
            file + ": waves[1].segments[0].segmentEnemys[0]: a group of arena 2 (Hollow) has "
                   "no templates; its segment ends there"}));
    EXPECT_TRUE(Lines(log, LogLevel::Error).empty());
}

TEST_F(WaveFileTest, BrokenRecordsAreReportedAndLaterArenasKeepTheirNumbers) {
    LogCapture log;
    const WaveSettings settings = Load(R"({"playHint": "p", "everyArenaWonHint": "w", "waves": [
        7,
        {"waveName": "Second", "waveTower": {"maxHealth": -3}, "segments": [
            {"segmetDuration": 2, "segmentEnemys": [
                {"enemy": ["Dragon", "Skeleton"], "enemyLevel": {"enemyName": "Skeleton", "enemyLevel": 1}, "enemyCount": 1},
                {"enemy": ["Skeleton"], "enemyLevel": {"enemyName": "Skeleton", "enemyLevel": 99}, "enemyCount": 1},
                {"enemy": ["Brute"], "enemyLevel": {"enemyName": "Brute", "enemyLevel": 2}, "enemyCount": 0}
            ]}]},
        {"waveName": "Third", "waveTower": {"maxHealth": 900}, "segments": [
            {"segmetDuration": 3, "segmentEnemys": [
                {"enemy": ["Brute"], "enemyLevel": {"enemyName": "Brute", "enemyLevel": 2}, "enemyCount": 2}
            ]}]}]})");
    // The bare 7 still takes up a slot; dropping it would turn "Third" into arena 2.
    ASSERT_EQ(settings.waves.size(), 3u);
    EXPECT_EQ(settings.waves[2].waveName, "Third");
    EXPECT_EQ(settings.waves[2].waveTower->maxHealth, 900);
    EXPECT_EQ(settings.waves[1].waveTower->maxHealth, 1000);  // the default for a bad health
    // An unknown template costs its group just that entry, while level 99 and a count of 0 each
    // cost the whole group, so one of three remains.
    ASSERT_EQ(settings.waves[1].segments[0].segmentEnemys.size(), 1u);
    EXPECT_EQ(settings.waves[1].segments[0].segmentEnemys[0].enemy.size(), 1u);  // no "Dragon"
    const std::vector<std::string> errors = Lines(log, LogLevel::Error);
    // One error per fault, in file order: the 7, the health of -3, "Dragon", level 99 and the
    // count of 0.
    ASSERT_EQ(errors.size(), 5u);
    const std::string file = path.string();
    EXPECT_TRUE(errors[0].starts_with(file + ": waves[0]: expected an object")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with(file + ": waves[1].waveTower.maxHealth:")) << errors[1];
    EXPECT_NE(errors[2].find("\"Dragon\""), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("no level 99 of an enemy called \"Skeleton\""), std::string::npos)
        << errors[3];
    EXPECT_TRUE(errors[4].starts_with(file + ": waves[1].segments[0].segmentEnemys[2].enemyCount"))
        << errors[4];
}

// Without a wave the enemy tower would get no health and no battle could end.
TEST_F(WaveFileTest, NoWaveToPlayGivesOneArenaWithATowerAndOneReport) {
    for (const char* text : {"", R"({"playHint": "p", "everyArenaWonHint": "w", "waves": []})",
                             R"({"playHint": "p", "everyArenaWonHint": "w", "waves": 3})"}) {
        SCOPED_TRACE(text);
        // Made anew for each text, so the single line expected below belongs to this load alone.
        LogCapture log;
        const WaveSettings settings = Load(text);
        ASSERT_EQ(settings.waves.size(), 1u);
        EXPECT_TRUE(settings.waves[0].segments.empty());
        EXPECT_EQ(settings.waves[0].waveTower->maxHealth, 1000);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(WaveFileTest, AThemeThatCannotBeReadStaysSilentWithAReport) {
    std::ofstream(path, std::ios::binary) << R"({
        "menuTheme": {"beatsPerMinute": 90, "voices": [{"waveform": "sine", "volume": 0.5, "notes": "C4 H4"}]},
        "battleTheme": {"beatsPerMinute": 120, "voices": [{"waveform": "square", "volume": 0.5, "notes": "A4:2 - Bb3:0.5"}]}})";
    LogCapture log;
    const MusicSettings music = MusicSettings::Load(path.string());
    // One unreadable note silences its whole theme, though C4 before it is fine; the other theme
    // still loads.
    EXPECT_FALSE(music.menuTheme);
    ASSERT_TRUE(music.battleTheme);
    // The notes last 2 + 1 + 0.5 = 3.5 beats, the rest without a length counting as one, and a
    // beat at 120 per minute takes 0.5 s: 1.75 s in all.
    EXPECT_FLOAT_EQ(music.battleTheme->length(), 3.5f * 0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("menuTheme.voices[0].notes"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("\"H4\""), std::string::npos);
}

}  // namespace
