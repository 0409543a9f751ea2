/*
 * Measures loudness by feeding samples to libebur128 meters, and writes and reads 16-bit PCM WAV
 * files. Measure runs two meters over the same samples, one on the clip alone and one on the clip
 * padded with silence, while MomentaryMax and Integrated each run a single meter for one figure.
 * Momentary values come from LoudestWindow, which must be given a fresh meter since it reads the
 * meter's running window. Results pass through Finite or Decibels, so silence and failed
 * measurements both end as SILENCE.
 */
#include "platform/sound/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#include <ebur128.h>

namespace quillmere::platform {
namespace {

// Takes a linear amplitude: 1.0 gives 0 dB and 0.5 about −6 dB. Zero has no logarithm, so it
// becomes SILENCE.
double Decibels(double value) { return value > 0.0 ? 20.0 * std::log10(value) : Loudness::SILENCE; }
// The library reports silence as minus infinity. Folding that into the one SILENCE value lets
// Measure test for it with ==.
double Finite(double lufs) { return std::isfinite(lufs) && lufs > Loudness::SILENCE ? lufs : Loudness::SILENCE; }

struct StateDeleter {
    // The library takes the pointer's address in order to null it; here that clears only the local
    // parameter.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// Writes the low byte first whatever the machine's own byte order, as WAV requires.
void PutU32(std::ofstream& out, std::uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
}
void PutU16(std::ofstream& out, std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    out.write(reinterpret_cast<const char*>(bytes), 2);
}
std::uint32_t U32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift; a top byte of 128 or more would otherwise
    // shift into the sign bit of an int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The loudest 400 ms window of `samples`, fed to `meter` (momentary mode) in
// steps of 1/`stepsPerSecond` s and followed by 400 ms of silence, so a clip
// shorter than the window is measured whole.
double LoudestWindow(ebur128_state& meter, const float* samples, std::size_t count, int sampleRate,
                     int stepsPerSecond) {
    // At 44100 Hz and 100 steps this is 441 samples. The minimum of 1 keeps the loop moving when
    // the rate is below the step count.
    const std::size_t stepSize = static_cast<std::size_t>(std::max(sampleRate / stepsPerSecond, 1));
    // 400 ms of padding: 17640 zeros at 44100 Hz.
    const std::size_t total = count + static_cast<std::size_t>(sampleRate) * 4 / 10;
    std::vector<float> chunk(stepSize, 0.0f);
    double loudest = Loudness::SILENCE;
    for (std::size_t at = 0; at < total; at += stepSize) {
        const std::size_t n = std::min(stepSize, total - at);
        for (std::size_t i = 0; i < n; ++i) chunk[i] = at + i < count ? samples[at + i] : 0.0f;
        ebur128_add_frames_float(&meter, chunk.data(), n);
        double momentary = 0.0;
        // The meter looks back over the last 400 ms, so it is asked after every step; asking once
        // at the end would see only the padding.
        if (ebur128_loudness_momentary(&meter, &momentary) == EBUR128_SUCCESS) {
            loudest = std::max(loudest, Finite(momentary));
        }
    }
    return loudest;
}

}  // namespace

Loudness Loudness::Measure(const float* samples, std::size_t count, int sampleRate) {
    Loudness result;
    if (sampleRate <= 0) return result;
    result.seconds = static_cast<double>(count) / sampleRate;
    for (std::size_t i = 0; i < count; ++i)
        result.samplePeak = std::max(result.samplePeak, std::fabs(double{samples[i]}));

    // Two meters: the integrated loudness and the true peak of the samples
    // alone; the momentary maximum fed in 10 ms steps (so the loudest 400 ms
    // window is found) and followed by 400 ms of silence (so a clip shorter
    // than the window is measured whole).
    const auto rate = static_cast<unsigned long>(sampleRate);
    std::unique_ptr<ebur128_state, StateDeleter> whole(ebur128_init(1, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    // Integrated mode is on here too, for the fallback below that needs a gated measure of the
    // padded clip.
    std::unique_ptr<ebur128_state, StateDeleter> windows(ebur128_init(1, rate, EBUR128_MODE_M | EBUR128_MODE_I));
    if (!whole || !windows) return result;
    // The game's mono mix plays on both speakers: measured as heard, that is
    // 3 dB above the same samples on one.
    ebur128_set_channel(whole.get(), 0, EBUR128_DUAL_MONO);
    ebur128_set_channel(windows.get(), 0, EBUR128_DUAL_MONO);
    if (count > 0) ebur128_add_frames_float(whole.get(), samples, count);

    result.momentaryMax = LoudestWindow(*windows, samples, count, sampleRate, 100);
    double integrated = 0.0;
    if (ebur128_loudness_global(whole.get(), &integrated) == EBUR128_SUCCESS) result.integrated = Finite(integrated);
    // Shorter than one 400 ms block: the padded measure.
    if (result.integrated == SILENCE && ebur128_loudness_global(windows.get(), &integrated) == EBUR128_SUCCESS) {
        // A clip of 300 ms gives `whole` no complete block, but `windows` has seen 700 ms. A long
        // silent clip comes this way too and stays at SILENCE.
        result.integrated = Finite(integrated);
    }
    double peak = 0.0;
    // The library gives the peak as a linear amplitude, unlike its loudness figures.
    if (ebur128_true_peak(whole.get(), 0, &peak) == EBUR128_SUCCESS) result.truePeak = Decibels(peak);
    return result;
}

double Loudness::MomentaryMax(const float* samples, std::size_t count, int sampleRate) {
    if (sampleRate <= 0) return SILENCE;
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(1, static_cast<unsigned long>(sampleRate), EBUR128_MODE_M));
    if (!state) return SILENCE;
    ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
    // 20 ms steps: a window's loudness is a sum over 400 ms, so finer steps cost much and find little more.
    return LoudestWindow(*state, samples, count, sampleRate, 50);
}

double Loudness::Integrated(const float* samples, std::size_t count, int sampleRate) {
    // Unlike MomentaryMax, this adds no padding, so a clip shorter than one 400 ms block gives
    // SILENCE here while Measure still finds a value.
    if (sampleRate <= 0 || count == 0) return SILENCE;
    std::unique_ptr<ebur128_state, StateDeleter> state(
        ebur128_init(1, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I));
    if (!state) return SILENCE;
    ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
    ebur128_add_frames_float(state.get(), samples, count);
    double integrated = 0.0;
    return ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS ? Finite(integrated) : SILENCE;
}

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, a size of
    // 236 and a file of 244.
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, followed by bytes per frame and bits per sample; all three must agree with
    // mono 16-bit data.
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 inside 16 bits, where 32768 would overflow. Read divides by
        // 32768, so a written 1.0 comes back as about 0.99997.
        const auto value = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        const auto bits = static_cast<std::uint16_t>(value);
        bytes[2 * i] = static_cast<unsigned char>(bits);
        bytes[2 * i + 1] = static_cast<unsigned char>(bits >> 8);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that late point is caught by the
    // check below.
    out.close();
    if (!out) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// `samples` changes only on success, but `sampleRate` is set as soon as the format chunk is read,
// so it may have changed even when this returns false.
bool WavFile::Read(const std::string& path, std::vector<float>& samples, int& sampleRate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    int channels = 0;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const unsigned char* chunk = file.data() + at;
        const std::size_t size = U32(chunk + 4);
        // A chunk that claims more bytes than the file holds is refused, which keeps the reads
        // below inside the buffer.
        if (at + 8 + size > file.size()) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (U16(chunk + 8) != 1) return false;  // PCM only
            channels = U16(chunk + 10);
            sampleRate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Also refuses a data chunk that comes before the format chunk, since `channels` is
            // then still 0.
            if (channels <= 0 || bits != 16) return false;
            // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const auto value =
                    static_cast<std::int16_t>(U16(chunk + 8 + 2 * i * static_cast<std::size_t>(channels)));
                samples[i] = static_cast<float>(value) / 32768.0f;
            }
            return true;
        }
        // Chunks are padded to an even length that their size leaves out: a chunk of 5 bytes moves
        // on by 14, header included.
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace quillmere::platform
