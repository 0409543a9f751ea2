/*
 * Holds the two volume choices, steps through them, applies them to the mixer groups and stores
 * them as JSON. Load and Save go through FromJson and ToJson, so stored text passes the step check
 * on its way in.
 */
#include "audio/SoundSettings.h"

#include <iterator>

#include "audio/AudioData.h"
#include "platform/core/Json.h"
#include "platform/core/SettingsStore.h"

namespace quillmere {

bool SoundSettings::IsStep(int percent) {
    for (const int step : STEPS) {
        if (step == percent) return true;
    }
    return false;
}

int SoundSettings::NextStep(int percent) {
    int next = STEPS[std::size(STEPS) - 1];
    for (const int step : STEPS) {
        // STEPS rises, so the last step below `percent` wins: 60 gives 50, and 0 goes round to
        // 100.
        if (step < percent) next = step;
    }
    return percent <= STEPS[0] ? STEPS[std::size(STEPS) - 1] : next;
}

void SoundSettings::Apply(AudioData& audio) const {
    for (const auto& group : audio.mixerGroups) {
        if (!group) continue;
        if (group->name == "Music") {
            group->volume = static_cast<float>(musicVolume) / 100.0f;
        } else {
            group->volume = static_cast<float>(effectsVolume) / 100.0f;
        }
    }
}

std::string SoundSettings::ToJson() const {
    Json out;
    json::Write(out, *this);
    return out.dump();
}

SoundSettings SoundSettings::FromJson(const std::string& text) {
    SoundSettings settings;
    const Json in = Json::parse(text, nullptr, false);
    // Parsing is told not to throw, so malformed text arrives here as a discarded value and gives
    // the defaults.
    if (in.is_discarded()) return settings;
    json::Read(in, settings);
    const SoundSettings defaults;
    // Each field falls back alone: effects 60 with music 50 becomes 100 and 50.
    if (!IsStep(settings.effectsVolume)) settings.effectsVolume = defaults.effectsVolume;
    if (!IsStep(settings.musicVolume)) settings.musicVolume = defaults.musicVolume;
    return settings;
}

SoundSettings SoundSettings::Load(SettingsStore& store) {
    const std::optional<std::string> text = store.GetString(KEY);
    return text ? FromJson(*text) : SoundSettings{};
}

bool SoundSettings::Save(SettingsStore& store) const { return store.SetString(KEY, ToJson()); }

}  // namespace quillmere
