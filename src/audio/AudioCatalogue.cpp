/*
 * Builds the game's sounds from code instead of audio files. A table gives each event a kind of
 * sound, a base pitch, a volume and playing rules; Recipe turns kind and pitch into a list of
 * partials, and Synth renders those into clips. Create walks the table, then adds one matching
 * sound per gem, and ties each sound to one of three mixer groups shared through pointers.
 * EventNames walks the same table and the same gem range without rendering, so the two have to be
 * changed together.
 */
#include "audio/AudioCatalogue.h"

#include <cmath>
#include <string_view>

#include "platform/sound/Synth.h"

namespace quillmere {
namespace {

using platform::Synth;
using Partial = Synth::Partial;
using Wave = Synth::Wave;

// Each kind needs its own case in Recipe; one without a case would get an empty list of partials
// and so nothing to render.
enum class Kind {
    PopUp,      // a bright rising pop: something appears
    PopDown,    // a soft falling pop: something goes away
    Click,      // a short tap
    Chime,      // a bell-like two-note chime
    Sparkle,    // quick high arpeggio
    Coin,       // a coin ring
    Whoosh,     // rising air
    WhooshDown, // falling air
    Boom,       // a soft explosion
    Thud,       // a dull low hit
    Crack,      // ice cracking
    Shatter,    // ice breaking
    Jingle,     // a short happy tune
    Sad,        // a falling minor phrase
    Pad,        // a slow soft chord (loops)
    Tick,       // a counter tick
    Buzz,       // a gentle "no"
    Pluck,      // a plucked note
};

// Moves a pitch by equal-tempered semitones, each a factor of 2^(1/12). From 440 Hz, 12 steps give
// 880, 7 steps (a fifth) about 659, and negative steps go down.
float Semitones(float hz, float steps) { return hz * std::pow(2.0f, steps / 12.0f); }

// Each partial is filled in by position, so the order of the numbers must follow Synth::Partial.
// The first number staggers the partials in time, and the third and fourth are the pitches a
// partial starts and ends at. Most pitches are multiples of hz, which lets one recipe serve many
// events; fixed pitches are used for some noise.
std::vector<Partial> Recipe(Kind kind, float hz) {
    switch (kind) {
        case Kind::PopUp:
            // The pitch slides up to 1.8 times its start, so 523 Hz ends near 941. The quieter
            // partial starts an octave higher and climbs in the same way, which brightens the pop.
            return {{0.0f, 0.12f, hz, hz * 1.8f, Wave::Sine, 1.0f, 0.003f, 25.0f},
                    {0.0f, 0.08f, hz * 2.0f, hz * 3.2f, Wave::Triangle, 0.25f, 0.002f, 35.0f}};
        case Kind::PopDown:
            // The slide of PopUp turned round: it starts above hz and ends below it, so 440 Hz
            // runs from 704 down to 352.
            return {{0.0f, 0.14f, hz * 1.6f, hz * 0.8f, Wave::Sine, 1.0f, 0.003f, 22.0f}};
        case Kind::Click:
            // The noise has fixed pitches, so the edge of the tap stays the same while hz changes
            // only its tone.
            return {{0.0f, 0.05f, hz, hz * 0.9f, Wave::Triangle, 1.0f, 0.001f, 60.0f},
                    {0.0f, 0.02f, 4000.0f, 3000.0f, Wave::Noise, 0.2f, 0.001f, 120.0f}};
        case Kind::Chime:
            // Two notes a fifth apart, the second 0.12 later, each with an overtone at 2.76 times
            // its pitch. That ratio is no whole number, which makes the tone metallic like a bell.
            // The first two partials must stay the complete first note, because Create takes just
            // those two for the gem sounds.
            return {{0.0f, 0.6f, hz, hz, Wave::Sine, 1.0f, 0.004f, 5.0f},
                    {0.0f, 0.4f, hz * 2.76f, hz * 2.76f, Wave::Sine, 0.3f, 0.004f, 9.0f},
                    {0.12f, 0.7f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.9f, 0.004f, 4.5f},
                    {0.12f, 0.4f, Semitones(hz, 7.0f) * 2.76f, Semitones(hz, 7.0f) * 2.76f, Wave::Sine, 0.25f,
                     0.004f, 9.0f}};
        case Kind::Sparkle: {
            std::vector<Partial> notes;
            // A major chord carried on into the next octave. The loop below counts to 5, so a step
            // added here needs the count changed too.
            const float steps[] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f};
            for (int i = 0; i < 5; ++i) {
                const float f = Semitones(hz, steps[i]);
                // The starts are 0.045 apart, from 0 to 0.18, so the notes run into each other as
                // one quick flourish.
                notes.push_back({0.045f * static_cast<float>(i), 0.3f, f, f, Wave::Sine, 0.8f, 0.002f, 10.0f});
            }
            return notes;
        }
        case Kind::Coin:
            // A short note, then one about a fourth higher (1.335 times) that rings on, with a
            // sine an octave above that. For 1319 Hz the second note is near 1761.
            return {{0.0f, 0.09f, hz, hz, Wave::Square, 0.5f, 0.001f, 12.0f},
                    {0.07f, 0.5f, hz * 1.335f, hz * 1.335f, Wave::Square, 0.5f, 0.001f, 7.0f},
                    {0.07f, 0.5f, hz * 2.67f, hz * 2.67f, Wave::Sine, 0.3f, 0.001f, 9.0f}};
        case Kind::Whoosh:
            // Noise moving up two octaves, as 4 times the pitch is twice a doubling. WhooshDown
            // swaps the two ends, so the same hz covers the same range in both.
            return {{0.0f, 0.35f, hz, hz * 4.0f, Wave::Noise, 1.0f, 0.15f, 8.0f}};
        case Kind::WhooshDown:
            return {{0.0f, 0.35f, hz * 4.0f, hz, Wave::Noise, 1.0f, 0.1f, 8.0f}};
        case Kind::Boom:
            // The blast is noise at fixed pitches; hz moves only the sine under it, which drops an
            // octave. At 90 Hz it sinks to 45.
            return {{0.0f, 0.7f, 1200.0f, 120.0f, Wave::Noise, 1.0f, 0.004f, 6.0f},
                    {0.0f, 0.5f, hz, hz * 0.5f, Wave::Sine, 0.9f, 0.003f, 7.0f}};
        case Kind::Thud:
            // The low sine falls to 0.6 of its pitch and carries the weight, while a short noise
            // at fixed pitches marks the moment of the hit.
            return {{0.0f, 0.25f, hz, hz * 0.6f, Wave::Sine, 1.0f, 0.002f, 16.0f},
                    {0.0f, 0.06f, 900.0f, 300.0f, Wave::Noise, 0.4f, 0.001f, 50.0f}};
        case Kind::Crack:
            // The snap itself is fixed noise. The pitch reaches only the quieter triangle that
            // follows 0.03 later, so variants of a crack differ in that tail alone.
            return {{0.0f, 0.08f, 5000.0f, 2500.0f, Wave::Noise, 1.0f, 0.001f, 40.0f},
                    {0.03f, 0.1f, hz, hz * 0.7f, Wave::Triangle, 0.4f, 0.001f, 30.0f}};
        case Kind::Shatter: {
            // One burst of noise with fixed pitches, followed by small ringing notes that do
            // depend on hz.
            std::vector<Partial> bits{{0.0f, 0.3f, 6000.0f, 2000.0f, Wave::Noise, 1.0f, 0.001f, 12.0f}};
            for (int i = 0; i < 4; ++i) {
                // The notes lie 0, 3, 6 and 9 semitones above hz, a stack of minor thirds that
                // does not settle in a key. They start 0.03 apart.
                const float f = Semitones(hz, static_cast<float>(3 * i));
                bits.push_back({0.03f * static_cast<float>(i), 0.2f, f, f, Wave::Sine, 0.35f, 0.001f, 18.0f});
            }
            return bits;
        }
        case Kind::Jingle: {
            // Up the major chord and a held top note with a fifth under it.
            std::vector<Partial> tune;
            const float steps[] = {0.0f, 4.0f, 7.0f, 12.0f};
            for (int i = 0; i < 4; ++i) {
                const float f = Semitones(hz, steps[i]);
                // The four notes start at 0, 0.13, 0.26 and 0.39, each doubled an octave higher by
                // a soft sine in the next line.
                tune.push_back({0.13f * static_cast<float>(i), 0.35f, f, f, Wave::Triangle, 0.8f, 0.004f, 5.0f});
                tune.push_back({0.13f * static_cast<float>(i), 0.3f, f * 2.0f, f * 2.0f, Wave::Sine, 0.2f, 0.004f, 8.0f});
            }
            // Starts at 0.52, which is 4 times 0.13, so the held notes fall on the beat after the
            // run. If the spacing or the number of notes changes, this start has to change as
            // well.
            tune.push_back({0.52f, 1.0f, Semitones(hz, 12.0f), Semitones(hz, 12.0f), Wave::Triangle, 0.9f, 0.01f, 2.5f,
                            5.0f});
            tune.push_back({0.52f, 1.0f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.5f, 0.01f, 2.5f});
            return tune;
        }
        case Kind::Sad: {
            std::vector<Partial> phrase;
            // A minor chord taken downwards: fifth, minor third, root.
            const float steps[] = {7.0f, 3.0f, 0.0f};
            for (int i = 0; i < 3; ++i) {
                const float f = Semitones(hz, steps[i]);
                // Each note sags to 0.98 of its pitch, about a third of a semitone, which gives
                // the phrase its drooping sound.
                phrase.push_back({0.22f * static_cast<float>(i), 0.45f, f, f * 0.98f, Wave::Triangle, 0.8f, 0.01f, 4.0f});
            }
            return phrase;
        }
        case Kind::Pad:
            // A minor chord: root, minor third and fifth. The three partials share start and
            // length, so when the clip loops they come round together as one chord.
            return {{0.0f, 2.0f, hz, hz, Wave::Sine, 0.6f, 0.4f, 0.2f, 0.3f},
                    {0.0f, 2.0f, Semitones(hz, 3.0f), Semitones(hz, 3.0f), Wave::Sine, 0.4f, 0.4f, 0.2f, 0.25f},
                    {0.0f, 2.0f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.4f, 0.4f, 0.2f, 0.2f}};
        case Kind::Tick:
            return {{0.0f, 0.04f, hz, hz, Wave::Sine, 1.0f, 0.001f, 70.0f}};
        case Kind::Buzz:
            // Two square waves about 1 percent apart beat against each other, which makes the buzz
            // rough. At 196 Hz the second starts near 198, about two beats a second.
            return {{0.0f, 0.25f, hz, hz * 0.94f, Wave::Square, 0.7f, 0.005f, 6.0f},
                    {0.0f, 0.25f, hz * 1.01f, hz * 0.95f, Wave::Square, 0.5f, 0.005f, 6.0f}};
        case Kind::Pluck:
            // The sine an octave above is shorter and quieter, so it colours the start of the note
            // and is gone before the note ends.
            return {{0.0f, 0.3f, hz, hz, Wave::Triangle, 1.0f, 0.002f, 14.0f},
                    {0.0f, 0.15f, hz * 2.0f, hz * 2.0f, Wave::Sine, 0.3f, 0.002f, 20.0f}};
    }
    // Reached only for a value without a case; the empty list means there is nothing to play.
    return {};
}

// Decides which mixer group a sound is sent to, so that effects, interface and music can be set
// apart in loudness.
enum class Group { Effects, Interface, Music };

// One row of the table, filled in by position. Fields with a default may be left off at the end
// only, so a row that sets a late one has to spell out those before it, as level_start does to
// reach the last field. A new field belongs at the end, or existing rows would shift.
struct Entry {
    std::string_view event;
    Kind kind;
    // The pitch of the first variant in Hz; further variants are derived from it.
    float hz;
    float volume = 0.8f;
    Group group = Group::Effects;
    int variants = 1;  // clips, each a little higher
    Sound::PlayOrder order = Sound::PlayOrder::Random;
    // Goes both to the renderer and to the finished sound, so the clip is made for looping and
    // played that way. Of the rows below only night_falls sets it.
    bool loop = false;
    // Set by level_start alone, so that in-sequence sounds can begin anew with each level.
    bool resetsOtherSequences = false;
};

// Short names that keep the rows of the table on one line.
constexpr Group UI = Group::Interface;
constexpr Sound::PlayOrder IN_ORDER = Sound::PlayOrder::InOrder;
constexpr Sound::PlayOrder IN_SEQUENCE = Sound::PlayOrder::InSequence;

// Pitches around A4 = 440 Hz, chosen so that related events sound related
// (show a little higher than hide, use lower than select).
const Entry ENTRIES[] = {
    {"achievement_claim", Kind::Sparkle, 784.0f, 0.8f},
    {"achievements_hide", Kind::PopDown, 440.0f, 0.6f, UI},
    {"achievements_show", Kind::PopUp, 523.0f, 0.6f, UI},
    {"avatar_chosen", Kind::Chime, 659.0f, 0.7f, UI},
    {"awesome_button_pop", Kind::PopUp, 587.0f, 0.7f, UI},
    {"awesome_button_pressed", Kind::Click, 880.0f, 0.7f, UI},
    {"bomb_explode", Kind::Boom, 90.0f, 0.85f},
    {"booster_highlight", Kind::Sparkle, 1047.0f, 0.5f},
    {"boosters_appear", Kind::Whoosh, 400.0f, 0.6f},
    {"chest_bar_fill", Kind::Pluck, 523.0f, 0.6f, Group::Effects, 5, IN_SEQUENCE},
    {"chest_claim", Kind::Chime, 523.0f, 0.8f},
    {"chest_open", Kind::Sparkle, 523.0f, 0.85f},
    {"chest_reward_coins", Kind::Coin, 1319.0f, 0.7f},
    {"chest_reward_hammer", Kind::PopUp, 392.0f, 0.7f},
    {"chest_reward_hammer_collected", Kind::Thud, 160.0f, 0.7f},
    {"chest_reward_shuffle", Kind::PopUp, 440.0f, 0.7f},
    {"chest_reward_shuffle_collected", Kind::Whoosh, 500.0f, 0.6f},
    {"chest_reward_zap", Kind::PopUp, 494.0f, 0.7f},
    {"chest_reward_zap_collected", Kind::Sparkle, 1175.0f, 0.6f},
    {"chest_show", Kind::Whoosh, 300.0f, 0.7f},
    {"coin_collected", Kind::Coin, 1319.0f, 0.6f, Group::Effects, 2},
    {"display_message", Kind::PopUp, 659.0f, 0.5f, UI},
    {"dragon_hatch", Kind::Jingle, 392.0f, 0.85f},
    {"dragon_tapped", Kind::Pluck, 330.0f, 0.7f, Group::Effects, 3},
    {"dynamite_explode", Kind::Boom, 110.0f, 0.85f},
    {"egg_hit_ground", Kind::Thud, 140.0f, 0.8f},
    {"egg_tapped", Kind::Pluck, 392.0f, 0.7f, Group::Effects, 3},
    {"end_level", Kind::PopDown, 330.0f, 0.7f},
    {"flower_choose_card", Kind::Click, 784.0f, 0.7f, UI},
    {"flower_claim", Kind::Chime, 587.0f, 0.8f},
    {"flower_fall_sleep", Kind::Sad, 330.0f, 0.7f},
    {"flower_picker_hide", Kind::PopDown, 494.0f, 0.6f, UI},
    {"flower_picker_show", Kind::PopUp, 587.0f, 0.6f, UI},
    {"flower_reveal", Kind::Sparkle, 659.0f, 0.8f},
    {"flower_selected", Kind::Chime, 784.0f, 0.7f, UI},
    {"flower_spawned", Kind::PopUp, 698.0f, 0.7f},
    {"flower_tapped", Kind::Pluck, 523.0f, 0.6f, Group::Effects, 3},
    {"flower_wake_up", Kind::Sparkle, 587.0f, 0.8f},
    {"gem_feed_egg", Kind::PopUp, 784.0f, 0.6f, Group::Effects, 3},
    {"gem_move", Kind::Whoosh, 600.0f, 0.35f, Group::Effects, 3},
    {"hammer_select", Kind::Click, 523.0f, 0.7f, UI},
    {"hammer_use", Kind::Thud, 180.0f, 0.85f},
    {"ice_breaks", Kind::Shatter, 1568.0f, 0.8f},
    {"ice_cracks", Kind::Crack, 1319.0f, 0.7f, Group::Effects, 2},
    {"information_hide", Kind::PopDown, 523.0f, 0.6f, UI},
    {"information_show", Kind::PopUp, 659.0f, 0.6f, UI},
    {"level_complete", Kind::Chime, 659.0f, 0.85f},
    {"level_complete_music", Kind::Jingle, 523.0f, 0.8f, Group::Music},
    {"level_failed", Kind::Sad, 294.0f, 0.8f},
    {"level_start", Kind::Whoosh, 350.0f, 0.7f, Group::Effects, 1, Sound::PlayOrder::Random, false, true},
    {"lock_unlocked", Kind::Click, 1175.0f, 0.8f},
    {"logo_animate_in", Kind::Whoosh, 250.0f, 0.7f},
    {"logo_animate_out", Kind::WhooshDown, 250.0f, 0.7f},
    {"logo_tapped", Kind::Pluck, 440.0f, 0.7f, Group::Effects, 3},
    {"next_up_yellow", Kind::Tick, 1319.0f, 0.5f},
    {"night_ends", Kind::Sparkle, 440.0f, 0.8f},
    {"night_falls", Kind::Pad, 196.0f, 0.6f, Group::Music, 1, Sound::PlayOrder::Random, true},
    {"no_more_undo", Kind::Buzz, 196.0f, 0.6f, UI},
    {"play_button_max_level_reached", Kind::Buzz, 220.0f, 0.6f, UI},
    {"play_button_pop", Kind::PopUp, 523.0f, 0.7f, UI},
    {"play_button_pressed", Kind::Click, 659.0f, 0.8f, UI},
    {"player_name_edit", Kind::Click, 988.0f, 0.6f, UI},
    {"portal", Kind::Whoosh, 800.0f, 0.6f},
    {"praise", Kind::Sparkle, 698.0f, 0.7f, Group::Effects, 3, IN_ORDER},
    {"profile_hide", Kind::PopDown, 440.0f, 0.6f, UI},
    {"profile_show", Kind::PopUp, 523.0f, 0.6f, UI},
    {"pulse", Kind::Tick, 880.0f, 0.4f},
    {"purchased_coin_pack", Kind::Coin, 1568.0f, 0.8f},
    {"purchased_hammers", Kind::Chime, 523.0f, 0.8f},
    {"purchased_shuffles", Kind::Chime, 587.0f, 0.8f},
    {"purchased_zaps", Kind::Chime, 659.0f, 0.8f},
    {"return_to_level", Kind::Whoosh, 450.0f, 0.6f},
    {"score_counter", Kind::Tick, 1760.0f, 0.3f, Group::Effects, 2},
    {"settings_hide", Kind::PopDown, 392.0f, 0.6f, UI},
    {"settings_show", Kind::PopUp, 494.0f, 0.6f, UI},
    {"settings_sound_on", Kind::Chime, 880.0f, 0.6f, UI},
    {"shop_hide", Kind::WhooshDown, 350.0f, 0.6f, UI},
    {"shop_show", Kind::Whoosh, 350.0f, 0.6f, UI},
    {"show_level_failed", Kind::Sad, 262.0f, 0.7f},
    {"show_level_failed_popup", Kind::PopUp, 392.0f, 0.6f, UI},
    {"shuffle_select", Kind::Click, 587.0f, 0.7f, UI},
    {"shuffle_use", Kind::Whoosh, 700.0f, 0.8f},
    {"skip_night_button", Kind::Click, 784.0f, 0.7f, UI},
    {"skip_night_hide", Kind::PopDown, 392.0f, 0.6f, UI},
    {"skip_night_no_coins", Kind::Buzz, 185.0f, 0.6f, UI},
    {"skip_night_show", Kind::PopUp, 466.0f, 0.6f, UI},
    {"stone_removed", Kind::Thud, 220.0f, 0.7f},
    {"top_players_hide", Kind::PopDown, 466.0f, 0.6f, UI},
    {"top_players_show", Kind::PopUp, 554.0f, 0.6f, UI},
    {"tournament_play_again", Kind::Click, 698.0f, 0.7f, UI},
    {"tournament_results", Kind::Chime, 494.0f, 0.8f},
    {"tournament_reward", Kind::Jingle, 587.0f, 0.8f},
    {"turtle_move", Kind::Pluck, 196.0f, 0.5f, Group::Effects, 2},
    {"turtle_removed", Kind::PopDown, 262.0f, 0.7f},
    {"turtle_rotate", Kind::Click, 330.0f, 0.5f},
    {"undo", Kind::WhooshDown, 500.0f, 0.6f},
    {"zap_select", Kind::Click, 659.0f, 0.7f, UI},
    {"zap_use", Kind::Crack, 2000.0f, 0.8f},
};

}  // namespace

// Asks the synth for every clip on every call, so it is work for start-up and not for each sound
// played. The sounds come out in table order with the gem sounds last, the order EventNames uses.
AudioData AudioCatalogue::Create() {
    AudioData data;
    // Held by shared pointers, so each sound refers to the very group listed in mixerGroups and a
    // change to a group reaches all its sounds.
    const auto effects = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Effects", 1.0f});
    const auto interface = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Interface", 1.0f});
    const auto music = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Music", 1.0f});
    data.mixerGroups = {effects, interface, music};

    for (const Entry& entry : ENTRIES) {
        Sound sound;
        sound.audioEvent = std::string(entry.event);
        sound.volume = entry.volume;
        sound.loop = entry.loop;
        sound.playOrder = entry.order;
        sound.resetsOtherSequences = entry.resetsOtherSequences;
        // Whatever is neither music nor interface goes to the effects, so a group added to the
        // enum lands there until it gets its own arm.
        sound.outputAudioMixerGroup = entry.group == Group::Music       ? music
                                      : entry.group == Group::Interface ? interface
                                                                        : effects;
        // The first variant keeps the table's pitch, as 2 times 0 adds nothing. chest_bar_fill has
        // 5, so its clips run from 523 Hz up 8 semitones to about 830. At least one variant is
        // needed for a sound to have a clip.
        for (int v = 0; v < entry.variants; ++v) {
            // Variants climb by two semitones, so sequences rise.
            const float hz = Semitones(entry.hz, 2.0f * static_cast<float>(v));
            // Clip names count from 1 although v starts at 0: coin_collected gives
            // coin_collected_1 and coin_collected_2.
            sound.audioClips.push_back(Synth::Render(sound.audioEvent + "_" + std::to_string(v + 1),
                                                     Recipe(entry.kind, hz), 0.8f, entry.loop));
        }
        data.sounds.push_back(std::move(sound));
    }
    // Each bigger gem rings higher: a pentatonic climb from G4.
    const float pentatonic[] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
    for (int gem = 0; gem < GEM_COUNT; ++gem) {
        Sound sound;
        sound.audioEvent = "gem_match_" + std::to_string(gem);
        sound.volume = 0.9f;  // the squash is the loudest sound of the game
        sound.outputAudioMixerGroup = effects;
        // Five gems fill one octave of the scale, then the pattern starts again an octave higher.
        // Gem 6 gets 12 + 2 = 14 steps, which from 392 Hz is about 880.
        const float steps = 12.0f * static_cast<float>(gem / 5) + pentatonic[gem % 5];
        const float hz = Semitones(392.0f, steps);
        std::vector<Partial> partials = Recipe(Kind::PopUp, hz);
        // Kept in a variable of its own because both iterators passed to insert must come from one
        // and the same vector.
        const std::vector<Partial> bell = Recipe(Kind::Chime, hz);
        // Adds only the first note of the chime with its overtone. The second note, a fifth
        // higher, would blur the climb from gem to gem.
        partials.insert(partials.end(), bell.begin(), bell.begin() + 2);
        // A single clip per gem, so its name is the event's name without a number.
        sound.audioClips.push_back(Synth::Render(sound.audioEvent, partials));
        data.sounds.push_back(std::move(sound));
    }
    return data;
}

// Must give the same names in the same order as the sounds from Create: the table first, then the
// gems. The gem prefix is spelled out in both places, so a change to one needs the same change in
// the other.
std::vector<std::string> AudioCatalogue::EventNames() {
    std::vector<std::string> names;
    for (const Entry& entry : ENTRIES) names.emplace_back(entry.event);
    for (int gem = 0; gem < GEM_COUNT; ++gem) names.push_back("gem_match_" + std::to_string(gem));
    return names;
}

}  // namespace quillmere
