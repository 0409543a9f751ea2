#pragma once

#include <string>

namespace quillmere {
class SettingsStore;
class AudioData;

// How loud the player wants the effects (board, rewards and interface) and
// the music (the themes, the jingle, the night), in percent, kept in the
// player's data folder beside the saved game. Sound on or off is the saved
// game's own switch. A stored record, read tolerantly; a value that is not
// one of the steps reads as its default.
struct SoundSettings {
    static constexpr const char* KEY = "Quillmere_Sound";
    static constexpr int STEPS[] = {0, 25, 50, 75, 100};

    int effectsVolume = 100;
    int musicVolume = 100;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("effectsVolume", self.effectsVolume);
        v("musicVolume", self.musicVolume);
    }

    // The step below `percent` (100, 75, 50, 25, 0), round to the loudest after silence.
    static int NextStep(int percent);
    static bool IsStep(int percent);

    // Sets the catalogue's mixer groups: "Effects" and "Interface" to the
    // effects volume, "Music" to the music's.
    void Apply(AudioData& audio) const;

    static SoundSettings Load(SettingsStore& store);
    // False (logged by the store) when it could not be written.
    bool Save(SettingsStore& store) const;
    std::string ToJson() const;
    static SoundSettings FromJson(const std::string& text);
};

}  // namespace quillmere
