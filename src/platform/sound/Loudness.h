#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillmere::platform {

// Loudness of mono samples as ITU-R BS.1770 / EBU R 128 define it, measured
// by libebur128: the loudest 400 ms (momentary), the gated loudness of the
// whole (integrated) and the true peak. The samples are the game's mono
// mix, heard on two speakers (dual mono). −200 stands for silence.
struct Loudness {
    static constexpr double SILENCE = -200.0;

    double momentaryMax = SILENCE;  // LUFS
    double integrated = SILENCE;  // LUFS
    double truePeak = SILENCE;  // dBTP
    double samplePeak = 0.0;  // the largest |sample|, 0 … 1 and above
    double seconds = 0.0;

    static Loudness Measure(const float* samples, std::size_t count, int sampleRate);
    // Only the loudest 400 ms, or only the integrated loudness: quicker, for
    // levelling many clips.
    static double MomentaryMax(const float* samples, std::size_t count, int sampleRate);
    static double Integrated(const float* samples, std::size_t count, int sampleRate);
    static Loudness Measure(const std::vector<float>& samples, int sampleRate) {
        return Measure(samples.data(), samples.size(), sampleRate);
    }
};

// Mono 16-bit PCM WAV files: what the recordings and the sound check write.
struct WavFile {
    // Samples in −1 … 1 (beyond is clipped); false with `error` set when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      std::string* error = nullptr);
    // A file Write made (mono or the first channel of more, 16-bit PCM); false when it is not one.
    static bool Read(const std::string& path, std::vector<float>& samples, int& sampleRate);
};

}  // namespace quillmere::platform
