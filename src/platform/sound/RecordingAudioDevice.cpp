/*
 * Appends mixed sound to one growing buffer, carrying fractions of a sample between calls so that
 * the recording's length doesn't drift from the time advanced.
 */
#include "platform/sound/RecordingAudioDevice.h"

#include <cmath>

#include "platform/sound/Loudness.h"

namespace quillmere::platform {

void RecordingAudioDevice::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    owed_ += seconds * mixer_.SampleRate();
    const double whole = std::floor(owed_);
    // At 44100 Hz, 0.0101 s is 445.41 samples: 445 are mixed now and 0.41 waits.
    owed_ -= whole;
    const auto count = static_cast<std::size_t>(whole);
    const std::size_t at = samples_.size();
    samples_.resize(at + count);
    mixer_.Mix(samples_.data() + at, count);
}

bool RecordingAudioDevice::Save(const std::string& path, std::string* error) const {
    return WavFile::Write(path, samples_, mixer_.SampleRate(), error);
}

}  // namespace quillmere::platform
