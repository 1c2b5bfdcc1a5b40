// Sound effects: their synthesis, and playing them with and without an audio device.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/AudioInternal.h"
#include "audio/SoundSynth.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "support/EnvVar.h"

namespace {

using namespace Engine;

// Measures each effect's length, peak and loudness from its raw samples. The assertion that there
// are samples comes first because the mean and the first and last sample need at least one.
TEST(SoundSynth, EveryEffectIsShortAudibleAndDeterministic) {
    for (std::string_view name : Audio::EffectNames()) {
        const auto samples = Desktop::SynthesizeEffect(name, 44100);
        ASSERT_FALSE(samples.empty()) << name;
        const double seconds = double(samples.size()) / 44100;
        EXPECT_GT(seconds, 0.03) << name;
        EXPECT_LT(seconds, 1.5) << name;
        float peak = 0;
        double energy = 0;
        for (float v : samples) {
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.2f) << name;
        // Root mean square over the whole effect. The peak alone would accept a single spike in
        // silence.
        EXPECT_GT(std::sqrt(energy / samples.size()), 0.02) << name << " is nearly silent";
        // No click: the effect fades in and out.
        EXPECT_LT(std::fabs(samples.front()), 0.05f) << name;
        EXPECT_LT(std::fabs(samples.back()), 0.05f) << name;
        // Exact comparison of floats: synthesis may not depend on unseeded randomness or on state
        // left by an earlier call.
        EXPECT_EQ(samples, Desktop::SynthesizeEffect(name, 44100)) << name;
    }
    // Has to be changed together with the list of effects.
    EXPECT_EQ(Audio::EffectNames().size(), 9u);
    EXPECT_TRUE(Desktop::SynthesizeEffect("trumpet", 44100).empty());
}

// Compares each pair once, 36 for nine names. Different lengths already count as different.
TEST(SoundSynth, EffectsSoundDifferent) {
    const auto names = Audio::EffectNames();
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(Desktop::SynthesizeEffect(names[i], 22050),
                      Desktop::SynthesizeEffect(names[j], 22050))
                << names[i] << " vs " << names[j];
}

// Counts the warnings logged since the console was last cleared, which the fixture does before
// each test.
int Warnings() {
    int n = 0;
    for (const auto& e : LogConsole::Entries())
        n += e.level == LogLevel::Warning;
    return n;
}

class AudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::Close();
        // The warning is given once and then remembered, so without this a test could miss the one
        // it expects.
        Desktop::ForgetAudioWarning();
        LogConsole::Clear();
        LogConsole::SetEchoToStderr(false);
    }
    void TearDown() override { Audio::Close(); }
};

TEST_F(AudioDevice, WithoutADeviceEffectsPlaySilentlyAfterOneWarning) {
    // SDL reads this variable when audio is initialised, so it must be set before Open.
    TestSupport::EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::IsAvailable());
    // True although nothing can be heard: the result tells that the effect is known, so game code
    // needs no case for a missing device.
    EXPECT_TRUE(Audio::Play("coin"));
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(AudioDevice, OnADeviceEveryEffectPlays) {
    // SDL's dummy driver accepts sound without any hardware, so this also runs on machines with no
    // sound card.
    TestSupport::EnvVar driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(Audio::Open());
    EXPECT_TRUE(Audio::IsAvailable());
    for (std::string_view name : Audio::EffectNames())
        EXPECT_TRUE(Audio::Play(name)) << name;
    EXPECT_EQ(Warnings(), 0);
    // An unknown name is reported once, however often it is asked for.
    EXPECT_FALSE(Audio::Play("trumpet"));
    EXPECT_FALSE(Audio::Play("trumpet"));
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
