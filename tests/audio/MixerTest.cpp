#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sound/Limiter.h"
#include "platform/sound/Loudness.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/RecordingAudioDevice.h"

namespace quillmere::platform {
namespace {

constexpr double TAU = 6.283185307179586;

std::shared_ptr<const AudioClip> Tone(float hz, float seconds, float amplitude, int rate = Mixer::SAMPLE_RATE) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = amplitude * static_cast<float>(std::sin(TAU * hz * static_cast<double>(i) / rate));
    }
    return clip;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(LoudnessTest, ASineIsMeasuredAsHeardOnTwoSpeakers) {
    // A 997 Hz sine of peak −20 dBFS in both speakers: −20 LUFS, true peak −20 dBTP.
    const auto clip = Tone(997.0f, 2.0f, 0.1f);
    const Loudness loudness = Loudness::Measure(clip->samples, clip->sampleRate);
    EXPECT_NEAR(loudness.integrated, -20.0, 0.1);
    EXPECT_NEAR(loudness.momentaryMax, -20.0, 0.1);
    EXPECT_NEAR(loudness.truePeak, -20.0, 0.1);
    EXPECT_NEAR(loudness.seconds, 2.0, 0.01);
    // Silence is reported as such, not as a number that passes a window.
    const Loudness silence = Loudness::Measure(std::vector<float>(44100, 0.0f), 44100);
    EXPECT_EQ(silence.integrated, Loudness::SILENCE);
    EXPECT_EQ(silence.momentaryMax, Loudness::SILENCE);
}

TEST(LimiterTest, APileOfVoicesStaysUnderTheCeilingAndQuietSoundPassesUntouched) {
    Mixer mixer;
    // Twelve loud tones at once: their sum would reach 7 times full scale.
    for (int i = 0; i < 12; ++i) mixer.Play(Tone(300.0f + 37.0f * static_cast<float>(i), 0.5f, 0.6f), 1.0f, false);
    std::vector<float> mix(Mixer::SAMPLE_RATE);
    mixer.Mix(mix.data(), mix.size());
    EXPECT_LE(Peak(mix), Limiter::CEILING);
    EXPECT_GT(Peak(mix), Limiter::CEILING * 0.9f);  // limited, not silenced
    EXPECT_LE(Loudness::Measure(mix, Mixer::SAMPLE_RATE).truePeak, -1.0);
    EXPECT_EQ(mixer.Voices(), 0u);  // the tones have ended

    // One quiet tone comes out as it went in, only a little later.
    Mixer quiet;
    const auto tone = Tone(440.0f, 0.2f, 0.3f);
    quiet.Play(tone, 1.0f, false);
    std::vector<float> out(Mixer::SAMPLE_RATE / 2);
    quiet.Mix(out.data(), out.size());
    const auto delay =
        static_cast<std::size_t>(std::max_element(out.begin(), out.end()) - out.begin()) -
        static_cast<std::size_t>(std::max_element(tone->samples.begin(), tone->samples.end()) - tone->samples.begin());
    EXPECT_LT(delay, 200u);  // a few milliseconds of look-ahead
    for (std::size_t i = 0; i < tone->samples.size(); ++i) ASSERT_NEAR(out[i + delay], tone->samples[i], 1e-5f) << i;
}

TEST(MixerTest, ClipsOfAnotherRateAreResampledAndVolumesGlide) {
    Mixer mixer;
    // A 22.05 kHz clip of 0.5 s lasts 0.5 s at the mixer's rate, at its pitch.
    const AudioDevice::Voice voice = mixer.Play(Tone(441.0f, 0.5f, 0.5f, 22050), 1.0f, false);
    std::vector<float> out(Mixer::SAMPLE_RATE);
    mixer.Mix(out.data(), out.size());
    int crossings = 0;
    for (std::size_t i = 1; i < out.size(); ++i) crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f) ? 1 : 0;
    EXPECT_NEAR(crossings, 441, 3);
    EXPECT_FALSE(mixer.IsPlaying(voice));

    // A stop and a mute fade within a few milliseconds: no step in the signal.
    const AudioDevice::Voice held = mixer.Play(Tone(200.0f, 2.0f, 0.5f), 1.0f, true);
    std::vector<float> before(1000);
    mixer.Mix(before.data(), before.size());
    mixer.SetListenerVolume(0.0f);
    std::vector<float> after(Mixer::SAMPLE_RATE / 50);
    mixer.Mix(after.data(), after.size());
    float step = std::fabs(after[0] - before.back());
    for (std::size_t i = 1; i < after.size(); ++i) step = std::max(step, std::fabs(after[i] - after[i - 1]));
    EXPECT_LT(step, 0.02f);
    EXPECT_LT(Peak({after.end() - 100, after.end()}), 1e-6f);  // silent after 20 ms
    EXPECT_TRUE(mixer.IsPlaying(held));  // muting stops nothing
    mixer.SetListenerVolume(1.0f);
    mixer.Stop(held);
    EXPECT_FALSE(mixer.IsPlaying(held));
    mixer.Mix(after.data(), after.size());
    EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(MixerTest, ALoopGoesBackToItsSteadyPart) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = Mixer::SAMPLE_RATE;
    clip->samples = {0.1f, 0.2f, 0.3f, 0.4f};  // a one-off start, then 0.3, 0.4, 0.3, 0.4 …
    clip->loopStart = 2;
    RecordingAudioDevice device;
    device.Play(clip, 1.0f, true);
    device.Advance(0.01);
    const std::vector<float>& heard = device.Samples();
    ASSERT_EQ(heard.size(), 441u);
    // Past the limiter's look-ahead (silence first), the pattern.
    const auto first = static_cast<std::size_t>(
        std::find_if(heard.begin(), heard.end(), [](float s) { return s > 0.05f; }) - heard.begin());
    ASSERT_LT(first + 8, heard.size());
    const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 0.3f, 0.4f, 0.3f, 0.4f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(heard[first + i], expected[i], 1e-6f) << i;

    // Frames of 1/60 s at 44.1 kHz add up to whole seconds of sound.
    RecordingAudioDevice frames;
    for (int i = 0; i < 120; ++i) frames.Advance(1.0 / 60.0);
    EXPECT_EQ(frames.Samples().size(), 88200u);
}

TEST(WavFileTest, WhatIsWrittenReadsBack) {
    const std::string path = (std::filesystem::temp_directory_path() / "quillmere-wav-test.wav").string();
    const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    ASSERT_TRUE(WavFile::Write(path, samples, 44100));
    std::vector<float> read;
    int rate = 0;
    ASSERT_TRUE(WavFile::Read(path, read, rate));
    EXPECT_EQ(rate, 44100);
    ASSERT_EQ(read.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(read[i], std::clamp(samples[i], -1.0f, 1.0f), 1e-4f);
    std::filesystem::remove(path);
    std::string error;
    EXPECT_FALSE(WavFile::Write("/nonexistent-folder/x.wav", samples, 44100, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quillmere::platform
