#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::GameTest;

namespace {

// How loud a source sounds as the game plays it, in dB below full scale: the RMS of its clip
// over the part of it that sounds (a short effect is judged while it is heard, not diluted by
// its fade), times the source's volume.
double Loudness(const AudioSource& source) {
    const std::vector<std::int16_t>& samples = source.clip->samples();
    double sum = 0;
    std::size_t sounding = 0;
    // In windows of 10 ms; those under -60 dB are silence between notes or the tail.
    const std::size_t window = AudioClip::kSampleRate / 100;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double part = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double s = samples[i] / 32768.0;
            part += s * s;
        }
        if (part / window < 1e-6) continue;
        sum += part;
        sounding += window;
    }
    if (sounding == 0) return -120;
    const double rms = std::sqrt(sum / sounding) * source.volume;
    return 20 * std::log10(std::max(rms, 1e-6));
}

}  // namespace

// The themes and the effects are mixed to one loudness: every effect within 5 dB of the effects'
// median, the themes under the effects by no more than 6 dB and within 1.5 dB of each other.
TEST(SoundMix, ThemesAndEffectsShareOneLoudness) {
    SaveStore store;
    game_test::UseStore use(store);
    Runtime runtime;
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    RegisterScenes(runtime);
    ASSERT_TRUE(runtime.OpenScene("GAME"));
    runtime.Step(0.05f);
    std::vector<std::pair<std::string, double>> effects, themes;
    for (const auto& object : runtime.scene().objects())
        for (const auto& component : object->components()) {
            auto* source = dynamic_cast<const AudioSource*>(component.get());
            if (!source || !source->clip || !source->clip->isGenerated()) continue;
            (source->isMusic ? themes : effects)
                .emplace_back(source->clip->name(), Loudness(*source));
        }
    ASSERT_EQ(themes.size(), 2u);
    ASSERT_FALSE(effects.empty());
    std::vector<double> sorted;
    for (const auto& effect : effects) sorted.push_back(effect.second);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& [name, level] : effects) {
        EXPECT_NEAR(level, median, 5) << name;
        std::printf("%-12s %6.1f dB\n", name.c_str(), level);
    }
    for (const auto& [name, level] : themes) {
        EXPECT_LE(level, median) << name;
        EXPECT_GE(level, median - 6) << name;
        std::printf("%-12s %6.1f dB (theme)\n", name.c_str(), level);
    }
    EXPECT_NEAR(themes[0].second, themes[1].second, 1.5);
}
