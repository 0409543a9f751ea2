/*
 * Renders the clips of the catalogue at their playing level, measures their loudness, and writes
 * WAV files with a table of the results. Run makes the folder, has Measure build the rows, then
 * walks the catalogue again to write and print. AsHeard serves both passes, so the file and the
 * figures come from the same samples.
 */
#include "audio/SoundCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>

namespace quillmere {

std::vector<float> SoundCheck::AsHeard(const Sound& sound, const platform::AudioClip& clip) {
    const float group =
        sound.outputAudioMixerGroup ? std::clamp(sound.outputAudioMixerGroup->volume, 0.0f, 1.0f) : 1.0f;
    const float gain = (sound.mute ? 0.0f : sound.volume) * group;
    std::vector<float> heard;
    // At 48000 samples a second, 576000 are wanted. A clip of 240000 whose loop starts at 48000
    // grows by 192000 a time, to 432000 and then 624000, so the result ends on a whole loop.
    if (sound.loop && !clip.samples.empty()) {
        // Once from the start, then the loop's part again and again.
        const auto wanted = static_cast<std::size_t>(LOOP_SECONDS * clip.sampleRate);
        // Keeping the start below the size leaves at least one sample to repeat, without which the
        // loop below would not end. The test for an empty clip keeps size() - 1 from wrapping
        // round.
        const std::size_t loopStart = std::min(clip.loopStart, clip.samples.size() - 1);
        heard.reserve(wanted + clip.samples.size());
        heard.assign(clip.samples.begin(), clip.samples.end());
        while (heard.size() < wanted) {
            heard.insert(heard.end(), clip.samples.begin() + static_cast<std::ptrdiff_t>(loopStart),
                         clip.samples.end());
        }
    } else {
        heard = clip.samples;
    }
    for (float& s : heard) s *= gain;
    return heard;
}

std::vector<SoundCheck::Row> SoundCheck::Measure(const AudioData& audio) {
    std::vector<Row> rows;
    for (const Sound& sound : audio.sounds) {
        for (const auto& clip : sound.audioClips) {
            if (!clip) continue;
            Row row;
            row.event = sound.audioEvent;
            row.group = sound.outputAudioMixerGroup ? sound.outputAudioMixerGroup->name : "";
            row.clip = clip->name;
            const std::vector<float> heard = AsHeard(sound, *clip);
            row.loudness = platform::Loudness::Measure(heard, clip->sampleRate);
            // The measured length covers the repeats, so a loop's row gets the length of the clip
            // itself.
            if (sound.loop) row.loudness.seconds = clip->Length();
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

bool SoundCheck::Run(const AudioData& audio, const std::string& folder, std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (error) {
        err << "quillmere: --sound-check " << folder << ": " << error.message() << '\n';
        return false;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-32s %-10s %9s %9s %8s %7s  %s\n", "event", "group", "momentary", "integr.",
                  "peak", "length", "file");
    out << line;
    std::snprintf(line, sizeof line, "%-32s %-10s %9s %9s %8s %7s\n", "", "", "max LUFS", "LUFS", "dBTP", "s");
    out << line;
    const std::vector<Row> rows = Measure(audio);
    std::size_t index = 0;
    for (const Sound& sound : audio.sounds) {
        for (const auto& clip : sound.audioClips) {
            if (!clip) continue;
            // Rows are matched by position, so this walk must skip the same null clips as Measure
            // does.
            const Row& row = rows[index++];
            const std::string file = row.clip + ".wav";
            std::string why;
            if (!platform::WavFile::Write((std::filesystem::path(folder) / file).string(), AsHeard(sound, *clip),
                                          clip->sampleRate, &why)) {
                err << "quillmere: --sound-check: " << why << '\n';
                return false;
            }
            std::snprintf(line, sizeof line, "%-32s %-10s %9.1f %9.1f %8.1f %7.2f  %s\n", row.event.c_str(),
                          row.group.c_str(), row.loudness.momentaryMax, row.loudness.integrated, row.loudness.truePeak,
                          row.loudness.seconds, file.c_str());
            out << line;
        }
    }
    return true;
}

}  // namespace quillmere
