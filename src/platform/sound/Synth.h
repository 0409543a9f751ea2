#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioClip.h"

namespace quillmere::platform {

// Makes clips from a few simple voices, so the game ships no sound files.
// Each partial is a tone (or noise) with a pitch glide and a quick attack
// followed by an exponential decay; the clip is their sum, peak-normalised.
class Synth final {
public:
    enum class Wave { Sine, Triangle, Square, Noise };

    struct Partial {
        float start = 0.0f;  // seconds into the clip
        float duration = 0.2f;  // seconds
        float fromHz = 440.0f;  // pitch at the start ...
        float toHz = 440.0f;  // ... and at the end (exponential glide)
        Wave wave = Wave::Sine;
        float gain = 1.0f;
        float attack = 0.005f;  // seconds to full level
        float decay = 6.0f;  // per second, exp(−decay × t) after the attack
        float vibratoHz = 0.0f;  // pitch wobble, ±2 %
        float release = 0.005f;  // seconds of fade at the end, so no partial ends on a click
    };

    // The mixer's rate: the clips play without resampling.
    static constexpr int SAMPLE_RATE = 44100;

    // Peak-normalised to `peak`; `loopable` cross-fades the ends so the clip
    // loops without a click.
    static std::shared_ptr<const AudioClip> Render(std::string name, const std::vector<Partial>& partials,
                                                   float peak = 0.8f, bool loopable = false);
    // A clip that loops without a seam: the partials are laid on a circle of
    // `seconds` (what sounds past the end goes on at the start), and the clip
    // opens with `intro` seconds that swell into the loop, heard once; the
    // loop starts after them. Not normalised.
    static std::shared_ptr<AudioClip> RenderLoop(std::string name, const std::vector<Partial>& partials, float seconds,
                                                 float intro);
};

}  // namespace quillmere::platform
