/*
 * Synthesizes the game's sounds in code and hands them out as AudioData, with no sound files read.
 * A table gives each event a shape, a base pitch and a target loudness; the shape becomes a list
 * of partials, Synth renders these to a clip, and Level scales the clip to its loudness. Gems, the
 * night loop and the two themes have builders of their own. The clips are built once, at the first
 * Create, and shared by later ones. Table, clips and AudioEvents::ALL are matched by index, so
 * their order has to stay the same.
 */
#include "audio/AudioCatalogue.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "audio/AudioEvents.h"
#include "platform/sound/Loudness.h"
#include "platform/sound/Synth.h"

namespace quillmere {
namespace {

using platform::Synth;
using Partial = Synth::Partial;
using Wave = Synth::Wave;
using Role = AudioCatalogue::Role;
using E = AudioEvents;

// The shapes of one-shot sounds. A shape has no pitch of its own: that comes from the table, so
// PopUp at 440 Hz and at 831 Hz are two different events. A new value needs a case in Recipe, or
// its clips have no partials.
enum class Kind {
    PopUp,  // a bright rising pop: something appears
    PopDown,  // a soft falling pop: something goes away
    Click,  // a short tap
    Chime,  // a bell-like two-note chime
    Bell,  // one struck bell, its partials a little out of tune
    Sparkle,  // quick high arpeggio
    Fanfare,  // two bright chords, a small triumph
    Coin,  // a coin ring
    Whoosh,  // rising air
    WhooshDown,  // falling air
    Rise,  // a tone sweeping up under shimmering air
    Rewind,  // a tone running backwards, down
    Boom,  // a soft explosion
    Blast,  // a sharper explosion with a crackle
    Thud,  // a dull low hit
    Rock,  // a stone knocked loose: a thud with grit
    Hammer,  // a thud with a metal ring
    Clang,  // a bright metal ring
    Crack,  // ice cracking
    Shatter,  // ice breaking
    Unlock,  // two clicks and a small chime
    Warp,  // a wobbling sweep
    Knock,  // a wooden knock
    Chirp,  // a little creature's rising call
    Hatch,  // a shell cracking and a chirping rise
    Bubble,  // a quick upward blip
    Bloom,  // a soft swelling note
    Blip,  // a short two-tone beep
    Zap,  // a falling electric buzz
    Rattle,  // a run of tiny clicks
    Jingle,  // a short happy tune
    Sad,  // a falling minor phrase
    Bwomp,  // two low falling notes: not this time
    Sigh,  // a slow falling, wavering tone: falling asleep
    Dawn,  // a slow rising chime: the morning
    Tick,  // a counter tick
    Buzz,  // a gentle "no"
    Pluck,  // a plucked note
};

// Equal temperament: twelve steps double the frequency and negative steps lower it. 440 Hz up 7
// steps is about 659 Hz, a fifth.
float Semitones(float hz, float steps) { return hz * std::pow(2.0f, steps / 12.0f); }

// Shorthand that keeps the recipes on one line each. Times are in seconds from the start of the
// clip, and a tone glides from fromHz to toHz. The decays below show the scale: 60 and more for
// clicks, about 3 to 10 for ringing notes, 0 for pads that hold until their release.
Partial P(float start, float duration, float fromHz, float toHz, Wave wave, float gain, float attack, float decay,
          float vibrato = 0.0f, float release = 0.005f) {
    return Partial{start, duration, fromHz, toHz, wave, gain, attack, decay, vibrato, release};
}

// Builds the partials of one clip around hz. Tones are multiples of hz and so move with the pitch,
// while many of the noises have fixed bands, which keeps the grit alike between variants. The
// gains only set the balance inside a clip, as Level decides how loud the whole is; raising them
// all together changes next to nothing.
std::vector<Partial> Recipe(Kind kind, float hz) {
    switch (kind) {
    // At hz 523 the main tone glides from 523 to about 941 Hz, with a shorter, quieter glide an
    // octave above it.
    case Kind::PopUp:
        return {P(0.0f, 0.14f, hz, hz * 1.8f, Wave::Sine, 1.0f, 0.003f, 22.0f),
                P(0.0f, 0.09f, hz * 2.0f, hz * 3.2f, Wave::Triangle, 0.25f, 0.002f, 35.0f),
                P(0.0f, 0.12f, 1500.0f, 4000.0f, Wave::Noise, 0.12f, 0.02f, 25.0f)};
    // Ends under the base pitch: at 440 the tone falls from 704 to 352 Hz.
    case Kind::PopDown:
        return {P(0.0f, 0.16f, hz * 1.6f, hz * 0.8f, Wave::Sine, 1.0f, 0.003f, 20.0f),
                P(0.0f, 0.14f, 4000.0f, 1200.0f, Wave::Noise, 0.12f, 0.01f, 22.0f)};
    case Kind::Click:
        return {P(0.0f, 0.05f, hz, hz * 0.9f, Wave::Triangle, 1.0f, 0.001f, 60.0f),
                P(0.0f, 0.02f, 4000.0f, 3000.0f, Wave::Noise, 0.2f, 0.001f, 120.0f)};
    // The second note enters 0.12 s after the first and a fifth above it, while the first still
    // rings. The overtone at 2.76 times the pitch is not a whole multiple, which gives the
    // metallic colour.
    case Kind::Chime:
        return {
            P(0.0f, 0.6f, hz, hz, Wave::Sine, 1.0f, 0.004f, 5.0f),
            P(0.0f, 0.4f, hz * 2.76f, hz * 2.76f, Wave::Sine, 0.3f, 0.004f, 9.0f),
            P(0.12f, 0.7f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.9f, 0.004f, 4.5f),
            P(0.12f, 0.4f, Semitones(hz, 7.0f) * 2.76f, Semitones(hz, 7.0f) * 2.76f, Wave::Sine, 0.25f, 0.004f, 9.0f)};
    // The higher a partial, the faster it decays (3.5, 5, 7, 11), so the strike is bright and the
    // tail is almost the bare note.
    case Kind::Bell:
        return {P(0.0f, 0.9f, hz, hz, Wave::Sine, 1.0f, 0.002f, 3.5f),
                P(0.0f, 0.7f, hz * 2.02f, hz * 2.02f, Wave::Sine, 0.5f, 0.002f, 5.0f),
                P(0.0f, 0.5f, hz * 3.01f, hz * 3.01f, Wave::Sine, 0.3f, 0.002f, 7.0f),
                P(0.0f, 0.3f, hz * 4.23f, hz * 4.23f, Wave::Sine, 0.2f, 0.001f, 11.0f)};
    // A major chord run up past the octave. The notes start 45 ms apart and last 0.3 s, so they
    // overlap; the fifth starts at 0.18 s and ends at 0.48 s.
    case Kind::Sparkle: {
        std::vector<Partial> notes;
        const float steps[] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f};
        for (int i = 0; i < 5; ++i) {
            const float f = Semitones(hz, steps[i]);
            notes.push_back(P(0.045f * static_cast<float>(i), 0.3f, f, f, Wave::Sine, 0.8f, 0.002f, 10.0f));
        }
        return notes;
    }
    // The same major chord twice: short at 0, then an octave higher and longer from 0.18 s, with a
    // faint layer one more octave up. The first lasts until 0.25 s, so the two join without a gap.
    case Kind::Fanfare: {
        std::vector<Partial> chords;
        for (const float step : {0.0f, 4.0f, 7.0f}) {
            const float f = Semitones(hz, step);
            chords.push_back(P(0.0f, 0.25f, f, f, Wave::Triangle, 0.6f, 0.004f, 8.0f));
            chords.push_back(P(0.18f, 0.8f, f * 2.0f, f * 2.0f, Wave::Triangle, 0.6f, 0.004f, 3.5f));
            chords.push_back(P(0.18f, 0.6f, f * 4.0f, f * 4.0f, Wave::Sine, 0.12f, 0.004f, 6.0f));
        }
        return chords;
    }
    // Two notes about a fourth apart, as 1.335 is close to five semitones: 988 Hz is followed by
    // about 1319 Hz. The sine doubles the second note an octave higher.
    case Kind::Coin:
        return {P(0.0f, 0.09f, hz, hz, Wave::Square, 0.5f, 0.001f, 12.0f),
                P(0.07f, 0.5f, hz * 1.335f, hz * 1.335f, Wave::Square, 0.5f, 0.001f, 7.0f),
                P(0.07f, 0.5f, hz * 2.67f, hz * 2.67f, Wave::Sine, 0.3f, 0.001f, 9.0f)};
    // Noise alone. At 400 it sweeps from 400 to 1600 Hz, and the long attack of 0.15 s makes it
    // swell instead of hit.
    case Kind::Whoosh:
        return {P(0.0f, 0.35f, hz, hz * 4.0f, Wave::Noise, 1.0f, 0.15f, 8.0f)};
    case Kind::WhooshDown:
        return {P(0.0f, 0.35f, hz * 4.0f, hz, Wave::Noise, 1.0f, 0.1f, 8.0f)};
    // The last partial enters at 0.3 s on the pitch that the sweep reaches at 0.5 s, twice hz, so
    // the glide arrives on a note already sounding.
    case Kind::Rise:
        return {P(0.0f, 0.5f, hz, hz * 2.0f, Wave::Sine, 0.8f, 0.12f, 4.0f, 0.0f, 0.1f),
                P(0.0f, 0.5f, hz * 3.0f, hz * 8.0f, Wave::Noise, 0.5f, 0.2f, 4.0f, 0.0f, 0.1f),
                P(0.3f, 0.4f, hz * 2.0f, hz * 2.0f, Wave::Sine, 0.4f, 0.01f, 8.0f)};
    case Kind::Rewind:
        return {P(0.0f, 0.3f, hz * 2.0f, hz * 0.7f, Wave::Triangle, 0.8f, 0.03f, 6.0f, 9.0f),
                P(0.0f, 0.3f, hz * 6.0f, hz * 2.0f, Wave::Noise, 0.4f, 0.05f, 8.0f)};
    // The noise is the same at any pitch; hz moves only the low tone under it.
    case Kind::Boom:
        return {P(0.0f, 0.7f, 1200.0f, 120.0f, Wave::Noise, 1.0f, 0.004f, 6.0f),
                P(0.0f, 0.5f, hz, hz * 0.5f, Wave::Sine, 0.9f, 0.003f, 7.0f)};
    // Sharper than Boom by its brighter noise and faster start. The third partial, high noise with
    // a vibrato of 23, is the crackle.
    case Kind::Blast:
        return {P(0.0f, 0.6f, 2500.0f, 200.0f, Wave::Noise, 1.0f, 0.002f, 8.0f),
                P(0.0f, 0.45f, hz, hz * 0.6f, Wave::Sine, 0.9f, 0.002f, 8.0f),
                P(0.05f, 0.3f, 6000.0f, 3000.0f, Wave::Noise, 0.35f, 0.001f, 15.0f, 23.0f)};
    case Kind::Thud:
        return {P(0.0f, 0.25f, hz, hz * 0.6f, Wave::Sine, 1.0f, 0.002f, 16.0f),
                P(0.0f, 0.06f, 900.0f, 300.0f, Wave::Noise, 0.4f, 0.001f, 50.0f)};
    case Kind::Rock:
        return {P(0.0f, 0.22f, hz, hz * 0.7f, Wave::Triangle, 0.9f, 0.002f, 18.0f),
                P(0.0f, 0.18f, 2500.0f, 800.0f, Wave::Noise, 0.6f, 0.001f, 22.0f),
                P(0.06f, 0.12f, 3500.0f, 1500.0f, Wave::Noise, 0.3f, 0.001f, 30.0f)};
    // Thud's low tone with two thin high partials for the metal. At 180 Hz they lie at 1278 and
    // 2034 Hz and outlast the blow.
    case Kind::Hammer:
        return {P(0.0f, 0.25f, hz, hz * 0.6f, Wave::Sine, 1.0f, 0.002f, 14.0f),
                P(0.0f, 0.06f, 1200.0f, 400.0f, Wave::Noise, 0.5f, 0.001f, 50.0f),
                P(0.0f, 0.5f, hz * 7.1f, hz * 7.1f, Wave::Sine, 0.25f, 0.001f, 9.0f),
                P(0.0f, 0.4f, hz * 11.3f, hz * 11.3f, Wave::Sine, 0.12f, 0.001f, 12.0f)};
    case Kind::Clang:
        return {P(0.0f, 0.7f, hz, hz, Wave::Sine, 0.8f, 0.001f, 5.0f),
                P(0.0f, 0.6f, hz * 2.41f, hz * 2.41f, Wave::Sine, 0.6f, 0.001f, 6.0f),
                P(0.0f, 0.5f, hz * 3.87f, hz * 3.87f, Wave::Sine, 0.4f, 0.001f, 8.0f),
                P(0.0f, 0.03f, 5000.0f, 3000.0f, Wave::Noise, 0.3f, 0.001f, 80.0f)};
    case Kind::Crack:
        return {P(0.0f, 0.08f, 5000.0f, 2500.0f, Wave::Noise, 1.0f, 0.001f, 40.0f),
                P(0.03f, 0.1f, hz, hz * 0.7f, Wave::Triangle, 0.4f, 0.001f, 30.0f)};
    // A burst of noise and four small tones, each three semitones above the last and 30 ms later.
    case Kind::Shatter: {
        std::vector<Partial> bits{P(0.0f, 0.3f, 6000.0f, 2000.0f, Wave::Noise, 1.0f, 0.001f, 12.0f)};
        for (int i = 0; i < 4; ++i) {
            const float f = Semitones(hz, static_cast<float>(3 * i));
            bits.push_back(P(0.03f * static_cast<float>(i), 0.2f, f, f, Wave::Sine, 0.35f, 0.001f, 18.0f));
        }
        return bits;
    }
    // The second click and the first chime note start together at 0.07 s, so the lock seems to
    // ring as it opens; a fourth above follows at 0.14 s.
    case Kind::Unlock:
        return {P(0.0f, 0.03f, 3000.0f, 2000.0f, Wave::Noise, 0.6f, 0.001f, 90.0f),
                P(0.07f, 0.03f, 3500.0f, 2500.0f, Wave::Noise, 0.6f, 0.001f, 90.0f),
                P(0.07f, 0.4f, hz, hz, Wave::Sine, 0.7f, 0.002f, 8.0f),
                P(0.14f, 0.4f, Semitones(hz, 5.0f), Semitones(hz, 5.0f), Wave::Sine, 0.6f, 0.002f, 8.0f)};
    // Both sweeps triple their pitch and stay a fifth apart all the way (0.75 to 0.5, 2.25 to
    // 1.5). Their vibratos of 14 and 11 drift against each other, and that is the wobble.
    case Kind::Warp:
        return {P(0.0f, 0.45f, hz * 0.5f, hz * 1.5f, Wave::Sine, 0.9f, 0.05f, 4.0f, 14.0f, 0.08f),
                P(0.0f, 0.45f, hz * 0.75f, hz * 2.25f, Wave::Triangle, 0.3f, 0.05f, 5.0f, 11.0f, 0.08f)};
    case Kind::Knock:
        return {P(0.0f, 0.09f, hz, hz * 0.95f, Wave::Triangle, 1.0f, 0.001f, 40.0f),
                P(0.0f, 0.05f, hz * 2.7f, hz * 2.6f, Wave::Sine, 0.4f, 0.001f, 60.0f),
                P(0.0f, 0.03f, 2500.0f, 1500.0f, Wave::Noise, 0.3f, 0.001f, 90.0f)};
    case Kind::Chirp:
        return {P(0.0f, 0.12f, hz, hz * 1.5f, Wave::Sine, 1.0f, 0.005f, 12.0f, 0.0f, 0.02f),
                P(0.13f, 0.15f, hz * 1.2f, hz * 1.9f, Wave::Sine, 0.8f, 0.005f, 10.0f, 0.0f, 0.02f)};
    // Two cracks at 0 and 0.1 s, then four rising chirps from 0.2 s, 90 ms apart. Each chirp lasts
    // 0.14 s and so runs into the next.
    case Kind::Hatch: {
        std::vector<Partial> hatch{P(0.0f, 0.06f, 4000.0f, 2000.0f, Wave::Noise, 0.8f, 0.001f, 40.0f),
                                   P(0.1f, 0.06f, 4500.0f, 2500.0f, Wave::Noise, 0.8f, 0.001f, 40.0f)};
        const float steps[] = {0.0f, 5.0f, 9.0f, 14.0f};
        for (int i = 0; i < 4; ++i) {
            const float f = Semitones(hz, steps[i]);
            hatch.push_back(
                P(0.2f + 0.09f * static_cast<float>(i), 0.14f, f, f * 1.3f, Wave::Sine, 0.7f, 0.004f, 10.0f));
        }
        return hatch;
    }
    case Kind::Bubble:
        return {P(0.0f, 0.09f, hz, hz * 2.2f, Wave::Sine, 1.0f, 0.002f, 18.0f, 0.0f, 0.02f)};
    case Kind::Bloom:
        return {P(0.0f, 0.5f, hz, hz * 1.06f, Wave::Sine, 0.9f, 0.08f, 5.0f, 0.0f, 0.1f),
                P(0.0f, 0.5f, hz * 2.0f, hz * 2.1f, Wave::Sine, 0.3f, 0.1f, 6.0f, 0.0f, 0.1f),
                P(0.05f, 0.4f, 3000.0f, 6000.0f, Wave::Noise, 0.1f, 0.1f, 6.0f)};
    case Kind::Blip:
        return {P(0.0f, 0.06f, hz, hz, Wave::Square, 0.6f, 0.002f, 20.0f),
                P(0.06f, 0.1f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.8f, 0.002f, 20.0f)};
    case Kind::Zap:
        return {P(0.0f, 0.35f, hz, hz * 0.25f, Wave::Square, 0.6f, 0.001f, 7.0f, 31.0f),
                P(0.0f, 0.2f, 7000.0f, 3000.0f, Wave::Noise, 0.5f, 0.001f, 15.0f)};
    // Seven clicks, one every 40 ms. i % 3 steps the pitch through 1, 1.13 and 1.26 times hz so
    // that the run does not sound like one repeated click.
    case Kind::Rattle: {
        std::vector<Partial> clicks;
        for (int i = 0; i < 7; ++i) {
            const float f = hz * (1.0f + 0.13f * static_cast<float>(i % 3));
            clicks.push_back(
                P(0.04f * static_cast<float>(i), 0.04f, f * 3.0f, f * 2.0f, Wave::Noise, 0.8f, 0.001f, 70.0f));
            clicks.push_back(P(0.04f * static_cast<float>(i), 0.04f, f, f, Wave::Triangle, 0.4f, 0.001f, 70.0f));
        }
        return clicks;
    }
    // The four notes start at 0, 0.13, 0.26 and 0.39 s, and the held pair at 0.52 s, where a fifth
    // note would fall. A change of the 0.13 has to move the 0.52 too.
    case Kind::Jingle: {
        // Up the major chord and a held top note with a fifth under it.
        std::vector<Partial> tune;
        const float steps[] = {0.0f, 4.0f, 7.0f, 12.0f};
        for (int i = 0; i < 4; ++i) {
            const float f = Semitones(hz, steps[i]);
            tune.push_back(P(0.13f * static_cast<float>(i), 0.35f, f, f, Wave::Triangle, 0.8f, 0.004f, 5.0f));
            tune.push_back(P(0.13f * static_cast<float>(i), 0.3f, f * 2.0f, f * 2.0f, Wave::Sine, 0.2f, 0.004f, 8.0f));
        }
        tune.push_back(
            P(0.52f, 1.0f, Semitones(hz, 12.0f), Semitones(hz, 12.0f), Wave::Triangle, 0.9f, 0.01f, 2.5f, 5.0f, 0.1f));
        tune.push_back(
            P(0.52f, 1.0f, Semitones(hz, 7.0f), Semitones(hz, 7.0f), Wave::Sine, 0.5f, 0.01f, 2.5f, 0.0f, 0.1f));
        return tune;
    }
    // The notes of a minor chord from the fifth down to the root. Each sinks by 2 % while it
    // sounds.
    case Kind::Sad: {
        std::vector<Partial> phrase;
        const float steps[] = {7.0f, 3.0f, 0.0f};
        for (int i = 0; i < 3; ++i) {
            const float f = Semitones(hz, steps[i]);
            phrase.push_back(P(0.22f * static_cast<float>(i), 0.45f, f, f * 0.98f, Wave::Triangle, 0.8f, 0.01f, 4.0f));
        }
        return phrase;
    }
    // The second note starts two semitones under the first and slides one more down.
    case Kind::Bwomp:
        return {
            P(0.0f, 0.3f, hz, hz * 0.97f, Wave::Triangle, 0.8f, 0.01f, 5.0f),
            P(0.25f, 0.5f, Semitones(hz, -2.0f), Semitones(hz, -3.0f), Wave::Triangle, 0.8f, 0.01f, 3.5f, 0.0f, 0.1f)};
    case Kind::Sigh:
        return {P(0.0f, 0.9f, hz, hz * 0.6f, Wave::Sine, 0.9f, 0.1f, 2.5f, 5.0f, 0.2f),
                P(0.0f, 0.9f, hz * 2.0f, hz * 1.2f, Wave::Sine, 0.2f, 0.1f, 3.0f, 5.0f, 0.2f)};
    // Root, fifth, octave, and the third and fifth above that, one every 0.1 s. The attack of 0.05
    // s keeps each entry soft.
    case Kind::Dawn: {
        std::vector<Partial> rise;
        const float steps[] = {0.0f, 7.0f, 12.0f, 16.0f, 19.0f};
        for (int i = 0; i < 5; ++i) {
            const float f = Semitones(hz, steps[i]);
            rise.push_back(P(0.1f * static_cast<float>(i), 0.7f, f, f, Wave::Sine, 0.6f, 0.05f, 4.0f, 0.0f, 0.1f));
        }
        return rise;
    }
    case Kind::Tick:
        return {P(0.0f, 0.04f, hz, hz, Wave::Sine, 1.0f, 0.001f, 70.0f)};
    // Two square waves about one percent apart beat against each other: 196 and 198 Hz give some
    // two beats a second.
    case Kind::Buzz:
        return {P(0.0f, 0.25f, hz, hz * 0.94f, Wave::Square, 0.7f, 0.005f, 6.0f),
                P(0.0f, 0.25f, hz * 1.01f, hz * 0.95f, Wave::Square, 0.5f, 0.005f, 6.0f)};
    case Kind::Pluck:
        return {P(0.0f, 0.3f, hz, hz, Wave::Triangle, 1.0f, 0.002f, 14.0f),
                P(0.0f, 0.15f, hz * 2.0f, hz * 2.0f, Wave::Sine, 0.3f, 0.002f, 20.0f)};
    }
    // No shape listed above gets here. The switch has no default, so compilers that check enums
    // can warn about a missing case.
    return {};
}

// The squash of gem `rank` (0 … GEM_COUNT − 1): a juicy pop on a climbing
// scale, fuller and longer the bigger the gem (a lower octave, a fifth and
// a ringing tail grow in).
std::vector<Partial> Squash(int rank) {
    // Runs from 0 for the smallest gem to 1 for the largest; the fullness and length below follow
    // it. It needs a GEM_COUNT above 1, or it would divide by zero.
    const float weight = static_cast<float>(rank) / static_cast<float>(AudioEvents::GEM_COUNT - 1);
    const float scale[] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
    // Five notes an octave, so the 5 here and the length of scale belong together. Rank 7 is one
    // octave and the third note: 12 + 4 = 16 steps.
    const float steps = 12.0f * static_cast<float>(rank / 5) + scale[rank % 5];
    // The factor shrinks the climb so that the top ranks do not turn shrill. The 16 steps of rank
    // 7 become 12, which gives 660 Hz; rank 0 stays at 330 Hz.
    const float hz = Semitones(330.0f, steps * 0.75f);  // E4 up about two octaves
    const float body = 0.3f + 0.35f * weight;
    // With the weight, the low octave grows from 0.25 to 0.85 and the fifth from 0.1 to 0.45,
    // while the decays get slower and the body longer, from 0.3 to 0.65 s. Balance and length
    // alone make a gem heavy here; its loudness is set later by SquashLoudness.
    return {P(0.0f, 0.07f, hz * 2.0f, hz, Wave::Sine, 0.7f, 0.002f, 25.0f),
            P(0.0f, body, hz, hz, Wave::Triangle, 0.8f, 0.003f, 10.0f - 4.0f * weight),
            P(0.0f, body, hz * 0.5f, hz * 0.5f, Wave::Sine, 0.25f + 0.6f * weight, 0.004f, 9.0f - 3.0f * weight),
            P(0.0f, body, hz * 1.5f, hz * 1.5f, Wave::Sine, 0.1f + 0.35f * weight, 0.004f, 12.0f - 4.0f * weight),
            P(0.02f, body, hz * 2.0f, hz * 2.0f, Wave::Sine, 0.25f, 0.004f, 14.0f - 5.0f * weight),
            P(0.0f, 0.05f, 3000.0f, 700.0f, Wave::Noise, 0.2f + 0.2f * weight, 0.001f, 45.0f)};
}

// Note 69 is 440 Hz and twelve notes are an octave, so 57 gives 220 Hz. The pads and themes are
// written in these numbers.
float Hz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }  // from a MIDI note number

// The night: a slow G minor pad on a low drone, and a few high soft notes
// like stars; a circle of eight seconds (every tone that runs across the
// seam has a whole number of cycles in it or fades in and out).
std::vector<Partial> NightPad() {
    std::vector<Partial> pad;
    // Ten seconds on a circle of eight: the last two lie over the first two, and the fade-out
    // there meets the fade-in. The whole number of cycles puts both in step, so they add up
    // without a dip or a click.
    pad.push_back(P(0.0f, 10.0f, 98.0f, 98.0f, Wave::Sine, 0.35f, 2.0f, 0.0f, 0.0f, 2.0f));  // G2, 784 cycles a circle
    const float chords[2][3] = {{55.0f, 58.0f, 62.0f}, {51.0f, 55.0f, 58.0f}};  // Gm, E♭
    for (int c = 0; c < 2; ++c) {
        for (const float note : chords[c]) {
            // Each chord lasts 6 s but starts 4 s after the other, so they cross-fade over 2 s.
            // The second ends at 10 s, which is 2 s into the next round, under the first chord's
            // fade-in.
            pad.push_back(
                P(4.0f * static_cast<float>(c), 6.0f, Hz(note), Hz(note), Wave::Sine, 0.22f, 2.0f, 0.0f, 0.0f, 2.0f));
        }
    }
    // Pairs of start in seconds and MIDI note. The last one, from 7.0 to 9.2 s, runs over the seam
    // and ends 1.2 s into the next round.
    const float stars[4][2] = {{1.0f, 74.0f}, {3.0f, 70.0f}, {5.2f, 79.0f}, {7.0f, 77.0f}};
    for (const auto& star : stars) {
        pad.push_back(P(star[0], 2.2f, Hz(star[1]), Hz(star[1]), Wave::Sine, 0.08f, 0.4f, 1.2f, 0.0f, 0.5f));
    }
    return pad;
}

// A tune of four bars with four beats each, which fixes the array sizes: one chord a bar, one
// melody note a beat. The first note of a chord is also its bass note.
struct Theme {
    float beat;  // seconds
    float chords[4][3];  // one a bar, MIDI notes
    float melody[16];  // one a beat, MIDI notes (0: rest)
    bool arpeggio;  // eighth notes of the chord instead of a held pad
};

// A quiet looping theme of four bars: a pad or an arpeggio over a bass, and a
// plucked tune, laid on a circle of sixteen beats.
std::vector<Partial> ThemePartials(const Theme& theme) {
    std::vector<Partial> parts;
    const float bar = 4.0f * theme.beat;
    for (int b = 0; b < 4; ++b) {
        const float at = bar * static_cast<float>(b);
        const float* chord = theme.chords[b];
        if (theme.arpeggio) {
            // Eight indices into the chord, one for each eighth note: two to a beat, so they fill
            // the bar exactly.
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int e = 0; e < 8; ++e) {
                const float f = Hz(chord[order[e]] + 12.0f);
                // Played an octave above the written chord. A note of 0.5 s is longer than its
                // step (about 0.27 s in the level theme), so the notes ring into each other.
                parts.push_back(
                    P(at + 0.5f * theme.beat * static_cast<float>(e), 0.5f, f, f, Wave::Triangle, 0.22f, 0.004f, 7.0f));
            }
        } else {
            for (int n = 0; n < 3; ++n) {
                const float f = Hz(chord[n]);
                // Each chord is held 0.6 s past its bar and released over that time, so it fades
                // while the next one swells. The last bar's chord does the same over the start of
                // the loop.
                parts.push_back(P(at, bar + 0.6f, f, f, Wave::Sine, 0.2f, 0.3f, 0.25f, 0.0f, 0.6f));
            }
        }
        // The bass plays on the first and third beats, an octave below the chord's first note. It
        // lasts 1.8 of the two beats, which leaves a small gap before the next.
        for (int beat = 0; beat < 4; beat += 2) {
            const float f = Hz(chord[0] - 12.0f);
            parts.push_back(P(at + theme.beat * static_cast<float>(beat), theme.beat * 1.8f, f, f, Wave::Triangle,
                              0.45f, 0.01f, 2.5f, 0.0f, 0.1f));
        }
    }
    for (int i = 0; i < 16; ++i) {
        // A rest adds no partial, but still takes its beat, because the start time comes from i.
        if (theme.melody[i] <= 0.0f) continue;
        const float f = Hz(theme.melody[i]);
        const float at = theme.beat * static_cast<float>(i);
        // The plucked note with a faint, shorter octave above it. Both have fixed lengths in
        // seconds, so they do not stretch with the tempo.
        parts.push_back(P(at, 0.9f, f, f, Wave::Triangle, 0.35f, 0.005f, 4.5f, 0.0f, 0.1f));
        parts.push_back(P(at, 0.5f, f * 2.0f, f * 2.0f, Wave::Sine, 0.08f, 0.005f, 7.0f));
    }
    return parts;
}

// The menu and the garden: C major at 100 beats a minute, C Am F G.
const Theme MENU_THEME{
    0.6f,
    {{60.0f, 64.0f, 67.0f}, {57.0f, 60.0f, 64.0f}, {53.0f, 57.0f, 60.0f}, {55.0f, 59.0f, 62.0f}},
    {76.0f, 79.0f, 81.0f, 79.0f, 76.0f, 0.0f, 74.0f, 72.0f, 72.0f, 74.0f, 76.0f, 0.0f, 81.0f, 79.0f, 76.0f, 74.0f},
    false};
// The levels: A minor at 112, Am F C G, an arpeggio under a sparser tune.
const Theme LEVEL_THEME{
    60.0f / 112.0f,
    {{57.0f, 60.0f, 64.0f}, {53.0f, 57.0f, 60.0f}, {48.0f, 52.0f, 55.0f}, {55.0f, 59.0f, 62.0f}},
    {76.0f, 0.0f, 72.0f, 0.0f, 77.0f, 0.0f, 76.0f, 72.0f, 79.0f, 0.0f, 76.0f, 0.0f, 74.0f, 0.0f, 71.0f, 0.0f},
    true};

// The mixer groups a sound can go to; GroupOf picks one by role and Create turns it into the
// shared group object.
enum class Group { Effects, Interface, Music };

// One row of the table, filled by position, so a new member belongs at the end and needs a
// default. Most rows stop after hz and take the defaults of the rest.
struct Entry {
    std::string_view event;
    Role role;
    float lufs;  // as heard: the loudest 400 ms, or for a loop its integrated loudness
    // Not used for the night loop and the two themes, whose partials come from NightPad and
    // ThemePartials; their rows hold a placeholder here and 0 for hz.
    Kind kind;
    float hz;
    // At least 1, or the event would have no clip at all.
    int variants = 1;  // clips, each two semitones higher
    Sound::PlayOrder order = Sound::PlayOrder::Random;
    // This and rollSpacing reach the Sound only for one-shots; Create leaves a looping sound with
    // the defaults of Sound.
    int maxVoices = 3;
    float rollSpacing = 0.04f;
    bool resetsOtherSequences = false;
};

constexpr Sound::PlayOrder IN_ORDER = Sound::PlayOrder::InOrder;
constexpr Sound::PlayOrder IN_SEQUENCE = Sound::PlayOrder::InSequence;
constexpr Sound::PlayOrder RANDOM = Sound::PlayOrder::Random;

// The mix: the squash leads (−14 to −11 LUFS momentary), rewards just under
// it, board effects below them, the interface quieter still; a coin is
// soft, for there are many. Every event has a sound of its own.
constexpr Entry ENTRIES[] = {
    {E::ACHIEVEMENT_CLAIM, Role::Reward, -14.0f, Kind::Sparkle, 784.0f},
    {E::ACHIEVEMENTS_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 440.0f},
    {E::ACHIEVEMENTS_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 523.0f},
    {E::AVATAR_CHOSEN, Role::Chime, -18.0f, Kind::Chime, 659.0f},
    {E::AWESOME_BUTTON_POP, Role::PopUp, -19.5f, Kind::PopUp, 698.0f},
    {E::AWESOME_BUTTON_PRESSED, Role::Click, -23.0f, Kind::Click, 880.0f},
    {E::BOMB_EXPLODE, Role::Explosion, -15.0f, Kind::Boom, 80.0f},
    {E::BOOSTER_HIGHLIGHT, Role::Board, -19.0f, Kind::Sparkle, 1047.0f},
    {E::BOOSTERS_APPEAR, Role::Board, -19.0f, Kind::Whoosh, 400.0f},
    {E::CHEST_BAR_FILL, Role::Board, -19.0f, Kind::Blip, 659.0f, 5, IN_SEQUENCE},
    {E::CHEST_CLAIM, Role::Reward, -15.0f, Kind::Chime, 523.0f},
    {E::CHEST_OPEN, Role::Reward, -14.0f, Kind::Sparkle, 523.0f},
    {E::CHEST_REWARD_COINS, Role::Coin, -20.0f, Kind::Coin, 988.0f, 4, IN_ORDER, 3, 0.08f},
    {E::CHEST_REWARD_HAMMER, Role::Reward, -14.5f, Kind::Clang, 392.0f},
    {E::CHEST_REWARD_HAMMER_COLLECTED, Role::Reward, -15.0f, Kind::Hammer, 150.0f},
    {E::CHEST_REWARD_SHUFFLE, Role::Reward, -14.5f, Kind::Rattle, 900.0f},
    {E::CHEST_REWARD_SHUFFLE_COLLECTED, Role::Reward, -15.0f, Kind::Whoosh, 500.0f},
    {E::CHEST_REWARD_ZAP, Role::Reward, -14.5f, Kind::Zap, 1600.0f},
    {E::CHEST_REWARD_ZAP_COLLECTED, Role::Reward, -15.0f, Kind::Sparkle, 1175.0f},
    {E::CHEST_SHOW, Role::Board, -18.0f, Kind::Whoosh, 300.0f},
    {E::COIN_COLLECTED, Role::Coin, -20.0f, Kind::Coin, 1319.0f, 4, IN_ORDER, 4, 0.06f},
    {E::DISPLAY_MESSAGE, Role::PopUp, -19.5f, Kind::PopUp, 740.0f},
    {E::DRAGON_HATCH, Role::Board, -16.0f, Kind::Hatch, 523.0f},
    {E::DRAGON_TAPPED, Role::Board, -19.0f, Kind::Chirp, 660.0f, 3},
    {E::DYNAMITE_EXPLODE, Role::Explosion, -15.0f, Kind::Blast, 110.0f},
    {E::EGG_HIT_GROUND, Role::Board, -18.0f, Kind::Thud, 140.0f, 1, RANDOM, 2, 0.08f},
    {E::EGG_TAPPED, Role::Board, -19.0f, Kind::Knock, 392.0f, 3},
    {E::END_LEVEL, Role::Board, -19.0f, Kind::PopDown, 330.0f},
    {E::FLOWER_CHOOSE_CARD, Role::Click, -23.0f, Kind::Click, 784.0f},
    {E::FLOWER_CLAIM, Role::Reward, -14.0f, Kind::Chime, 587.0f},
    {E::FLOWER_FALL_SLEEP, Role::Negative, -18.0f, Kind::Sigh, 392.0f},
    {E::FLOWER_PICKER_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 494.0f},
    {E::FLOWER_PICKER_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 587.0f},
    {E::FLOWER_REVEAL, Role::Reward, -14.5f, Kind::Sparkle, 659.0f},
    {E::FLOWER_SELECTED, Role::Chime, -18.0f, Kind::Chime, 784.0f},
    {E::FLOWER_SPAWNED, Role::Board, -18.0f, Kind::Bloom, 698.0f},
    {E::FLOWER_TAPPED, Role::Board, -19.0f, Kind::Pluck, 523.0f, 3},
    {E::FLOWER_WAKE_UP, Role::Board, -17.0f, Kind::Sparkle, 587.0f},
    {E::GEM_FEED_EGG, Role::Board, -18.0f, Kind::PopUp, 784.0f, 3},
    {E::GEM_MOVE, Role::Move, -24.0f, Kind::Whoosh, 600.0f, 3},
    {E::HAMMER_SELECT, Role::Click, -23.0f, Kind::Click, 523.0f},
    {E::HAMMER_USE, Role::Board, -16.0f, Kind::Hammer, 180.0f},
    {E::ICE_BREAKS, Role::Board, -17.0f, Kind::Shatter, 1568.0f},
    {E::ICE_CRACKS, Role::Board, -18.0f, Kind::Crack, 1319.0f, 2},
    {E::INFORMATION_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 523.0f},
    {E::INFORMATION_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 659.0f},
    {E::LEVEL_COMPLETE, Role::Reward, -14.0f, Kind::Fanfare, 659.0f},
    {E::LEVEL_COMPLETE_MUSIC, Role::Jingle, -14.0f, Kind::Jingle, 523.0f},
    {E::LEVEL_FAILED, Role::Negative, -18.0f, Kind::Sad, 294.0f},
    {E::LEVEL_START, Role::Board, -18.0f, Kind::Rise, 350.0f, 1, RANDOM, 3, 0.04f, true},
    {E::LOCK_UNLOCKED, Role::Board, -18.0f, Kind::Unlock, 1175.0f},
    {E::LOGO_ANIMATE_IN, Role::Board, -19.0f, Kind::Whoosh, 250.0f},
    {E::LOGO_ANIMATE_OUT, Role::Board, -19.0f, Kind::WhooshDown, 250.0f},
    {E::LOGO_TAPPED, Role::Board, -19.0f, Kind::Bubble, 440.0f, 3},
    // One clip each, in order: a theme that starts takes no draw of the shared generator.
    {E::MUSIC_LEVEL, Role::Music, -30.0f, Kind::Pluck, 0.0f, 1, IN_ORDER},
    {E::MUSIC_MENU, Role::Music, -30.0f, Kind::Pluck, 0.0f, 1, IN_ORDER},
    {E::NEXT_UP_YELLOW, Role::Board, -20.0f, Kind::Tick, 1319.0f},
    {E::NIGHT_ENDS, Role::Board, -17.0f, Kind::Dawn, 440.0f},
    {E::NIGHT_FALLS, Role::NightLoop, -28.0f, Kind::Pluck, 0.0f},
    {E::NO_MORE_UNDO, Role::Buzzer, -21.0f, Kind::Buzz, 196.0f},
    {E::PLAY_BUTTON_MAX_LEVEL_REACHED, Role::Buzzer, -21.0f, Kind::Buzz, 220.0f},
    {E::PLAY_BUTTON_POP, Role::PopUp, -19.5f, Kind::PopUp, 831.0f},
    {E::PLAY_BUTTON_PRESSED, Role::Click, -23.0f, Kind::Click, 659.0f},
    {E::PLAYER_NAME_EDIT, Role::Click, -23.0f, Kind::Click, 988.0f},
    {E::PORTAL, Role::Board, -18.0f, Kind::Warp, 800.0f},
    {E::PRAISE, Role::Board, -17.0f, Kind::Sparkle, 698.0f, 3, IN_ORDER},
    {E::PROFILE_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 415.0f},
    {E::PROFILE_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 622.0f},
    {E::PULSE, Role::Board, -20.0f, Kind::Tick, 880.0f},
    {E::PURCHASED_COIN_PACK, Role::Reward, -13.5f, Kind::Coin, 1568.0f},
    {E::PURCHASED_HAMMERS, Role::Reward, -14.0f, Kind::Bell, 523.0f},
    {E::PURCHASED_SHUFFLES, Role::Reward, -14.0f, Kind::Bell, 587.0f},
    {E::PURCHASED_ZAPS, Role::Reward, -14.0f, Kind::Bell, 659.0f},
    {E::RETURN_TO_LEVEL, Role::Board, -19.0f, Kind::Whoosh, 450.0f},
    {E::SCORE_COUNTER, Role::Board, -20.0f, Kind::Tick, 1760.0f, 2},
    {E::SETTINGS_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 392.0f},
    {E::SETTINGS_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 494.0f},
    {E::SETTINGS_SOUND_ON, Role::Chime, -18.0f, Kind::Chime, 880.0f},
    {E::SHOP_HIDE, Role::PopUp, -19.5f, Kind::WhooshDown, 350.0f},
    {E::SHOP_SHOW, Role::PopUp, -19.5f, Kind::Whoosh, 350.0f},
    {E::SHOW_LEVEL_FAILED, Role::Negative, -18.0f, Kind::Bwomp, 220.0f},
    {E::SHOW_LEVEL_FAILED_POPUP, Role::PopUp, -19.5f, Kind::PopUp, 349.0f},
    {E::SHUFFLE_SELECT, Role::Click, -23.0f, Kind::Click, 587.0f},
    {E::SHUFFLE_USE, Role::Board, -16.0f, Kind::Rattle, 700.0f},
    {E::SKIP_NIGHT_BUTTON, Role::Click, -23.0f, Kind::Click, 740.0f},
    {E::SKIP_NIGHT_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 370.0f},
    {E::SKIP_NIGHT_NO_COINS, Role::Buzzer, -21.0f, Kind::Buzz, 175.0f},
    {E::SKIP_NIGHT_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 466.0f},
    {E::STONE_REMOVED, Role::Board, -18.0f, Kind::Rock, 220.0f},
    {E::TOP_PLAYERS_HIDE, Role::PopUp, -19.5f, Kind::PopDown, 466.0f},
    {E::TOP_PLAYERS_SHOW, Role::PopUp, -19.5f, Kind::PopUp, 554.0f},
    {E::TOURNAMENT_PLAY_AGAIN, Role::Click, -23.0f, Kind::Click, 698.0f},
    {E::TOURNAMENT_RESULTS, Role::Chime, -18.0f, Kind::Chime, 494.0f},
    {E::TOURNAMENT_REWARD, Role::Reward, -13.0f, Kind::Jingle, 587.0f},
    {E::TURTLE_MOVE, Role::Board, -20.0f, Kind::Pluck, 196.0f, 2},
    {E::TURTLE_REMOVED, Role::Board, -18.0f, Kind::PopDown, 262.0f},
    {E::TURTLE_ROTATE, Role::Board, -20.0f, Kind::Click, 330.0f},
    {E::UNDO, Role::Board, -19.0f, Kind::Rewind, 500.0f},
    {E::ZAP_SELECT, Role::Click, -23.0f, Kind::Click, 622.0f},
    {E::ZAP_USE, Role::Board, -16.0f, Kind::Zap, 2000.0f},
};

// The table holds every event of AudioEvents::ALL, in its order.
constexpr bool MatchesTheEvents() {
    // The sizes are compared first, so the loop cannot index past the end of ALL.
    if (std::size(ENTRIES) != std::size(AudioEvents::ALL)) return false;
    for (std::size_t i = 0; i < std::size(ENTRIES); ++i) {
        if (ENTRIES[i].event != AudioEvents::ALL[i]) return false;
    }
    return true;
}
// An event added, removed or moved in AudioEvents::ALL without the same change in the table stops
// the build. Create and EventNames rely on this for giving the sounds in the same order.
static_assert(MatchesTheEvents(), "the catalogue's entries are AudioEvents::ALL, in order");

// Roles without a case go to Effects, and so does a role added later unless it is listed here.
Group GroupOf(Role role) {
    switch (role) {
    case Role::PopUp:
    case Role::Click:
    case Role::Chime:
    case Role::Buzzer:
        return Group::Interface;
    case Role::Jingle:
    case Role::NightLoop:
    case Role::Music:
        return Group::Music;
    default:
        return Group::Effects;
    }
}

// Makes a sound repeat, but does not make its clip loop: Clips picks the events it renders as
// loops by name. The two have to agree, so another event given one of these roles also needs a
// loop rendered there.
bool Loops(Role role) { return role == Role::NightLoop || role == Role::Music; }

constexpr float CLIP_PEAK = 0.7f;  // −3 dBFS: one clip alone never reaches the mix's limiter

// A loop is measured from loopStart on, since that part is what keeps playing; whatever comes
// before it is heard once. One-shots are measured whole, by their loudest moment.
double Measured(const platform::AudioClip& clip, bool loop) {
    const std::size_t from = loop ? clip.loopStart : 0;
    const float* first = clip.samples.data() + from;
    const std::size_t count = clip.samples.size() - from;
    return loop ? platform::Loudness::Integrated(first, count, clip.sampleRate)
                : platform::Loudness::MomentaryMax(first, count, clip.sampleRate);
}

// Scales the clip so it is heard at `lufs`: its loudest 400 ms, or for a loop
// the integrated loudness of its loop. A short sharp sound whose peaks would
// then pass CLIP_PEAK is rounded off there (a soft saturation, which also
// thickens it) and levelled again.
std::shared_ptr<const platform::AudioClip> Level(std::shared_ptr<platform::AudioClip> clip, float lufs, bool loop) {
    // Works on the clip's own samples and returns the same clip as const. Rounding off peaks also
    // lowers the loudness, so the clip is measured and scaled again, up to four times. The limit
    // matters for a very spiky sound, which may not reach its target under the peak allowed.
    for (int pass = 0; pass < 4; ++pass) {
        const double now = Measured(*clip, loop);
        // A silent clip is left as it is: the gain needed to lift it would be enormous.
        if (now <= platform::Loudness::SILENCE) break;
        // From decibels to a factor: a clip measured at −20 for a target of −14 needs 6 dB, which
        // is 10^(6/20), about 2.
        const auto gain = static_cast<float>(std::pow(10.0, (static_cast<double>(lufs) - now) / 20.0));
        float peak = 0.0f;
        for (float& s : clip->samples) {
            s *= gain;
            peak = std::max(peak, std::fabs(s));
        }
        // A loop gets one plain scaling and no rounding in here, so its loudness is measured only
        // once.
        if (peak <= CLIP_PEAK || loop) break;
        // Bends only the loud samples. With a limit of 0.7, a sample of 0.07 stays near 0.07,
        // while 1.4 becomes about 0.67; none can pass the limit.
        for (float& s : clip->samples) s = CLIP_PEAK * std::tanh(s / CLIP_PEAK);
    }
    // The last pass leaves the level within a few tenths of a decibel; the peak is kept.
    float peak = 0.0f;
    for (const float s : clip->samples) peak = std::max(peak, std::fabs(s));
    // Catches a loop whose single scaling left it above the limit. A one-shot is already within
    // it, since its last pass either found the peak low enough or rounded it off.
    if (peak > CLIP_PEAK) {
        for (float& s : clip->samples) s = CLIP_PEAK * std::tanh(s / CLIP_PEAK);
    }
    return clip;
}

// Synth::Render's result is taken as const, while Level writes into the samples, so Level gets a
// copy of its own.
std::shared_ptr<platform::AudioClip> Mutable(const std::shared_ptr<const platform::AudioClip>& clip) {
    return std::make_shared<platform::AudioClip>(*clip);
}

// The finished clips, in the order in which Create reads them: entries by position in the table,
// with one inner element for each variant, and gems by rank.
struct Made {
    std::vector<std::vector<std::shared_ptr<const platform::AudioClip>>> entries;  // per ENTRIES
    std::vector<std::shared_ptr<const platform::AudioClip>> gems;  // per rank
};

// Makes the clips of one row. The three looping events are recognized by name and get a single
// clip each; the others get one clip a variant, named after the event with _1, _2 and so on.
std::vector<std::shared_ptr<const platform::AudioClip>> Clips(const Entry& entry) {
    const std::string name(entry.event);
    if (entry.event == E::NIGHT_FALLS) {
        // The 8 seconds are the circle that NightPad's start times and its drone are laid out for,
        // so the two can only change together.
        return {Level(Synth::RenderLoop(name + "_1", NightPad(), 8.0f, 2.0f), entry.lufs, true)};
    }
    if (entry.event == E::MUSIC_MENU || entry.event == E::MUSIC_LEVEL) {
        // Sixteen beats make the loop's length: 9.6 s for the menu at 0.6 s a beat, about 8.57 s
        // for the levels.
        const Theme& theme = entry.event == E::MUSIC_MENU ? MENU_THEME : LEVEL_THEME;
        return {
            Level(Synth::RenderLoop(name + "_1", ThemePartials(theme), 16.0f * theme.beat, 0.0f), entry.lufs, true)};
    }
    std::vector<std::shared_ptr<const platform::AudioClip>> clips;
    for (int v = 0; v < entry.variants; ++v) {
        // Variants climb by two semitones, so sequences rise.
        const float hz = Semitones(entry.hz, 2.0f * static_cast<float>(v));
        clips.push_back(Level(Mutable(Synth::Render(name + "_" + std::to_string(v + 1), Recipe(entry.kind, hz))),
                              entry.lufs, false));
    }
    return clips;
}

// The clips are made once a run: they never change, and every catalogue shares them.
const Made& Clips() {
    // A static local is built by the first call, and C++ makes other threads that arrive meanwhile
    // wait for it. That first call bears the cost of all the synthesis; later ones only return the
    // reference.
    static const Made made = [] {
        Made all;
        for (const Entry& entry : ENTRIES) all.entries.push_back(Clips(entry));
        // Pushed in rank order, because Create looks the clip up by the gem's rank. The gems are
        // not in the table, as their sound is computed from the rank.
        for (int rank = 0; rank < AudioEvents::GEM_COUNT; ++rank) {
            all.gems.push_back(Level(Mutable(Synth::Render(AudioEvents::GemMatch(rank), Squash(rank))),
                                     AudioCatalogue::SquashLoudness(rank), false));
        }
        return all;
    }();
    return made;
}

}  // namespace

float AudioCatalogue::SquashLoudness(int rank) {
    // A straight line from −14 for rank 0 to −11 for the highest rank. A rank outside the range is
    // clamped to the nearer end, so this public method takes any int.
    return -14.0f + 3.0f * static_cast<float>(std::clamp(rank, 0, GEM_COUNT - 1)) / static_cast<float>(GEM_COUNT - 1);
}

std::optional<AudioCatalogue::Role> AudioCatalogue::RoleOf(std::string_view audioEvent) {
    // Gem events are not in the table and are known by their prefix alone; the rank after it is
    // not checked. The search below is for all other names, and one it does not find gives
    // nullopt.
    if (audioEvent.rfind("gem_match_", 0) == 0) return Role::Squash;
    for (const Entry& entry : ENTRIES) {
        if (entry.event == audioEvent) return entry.role;
    }
    return std::nullopt;
}

// Each call builds new Sound and mixer group objects, so a caller can change its volumes without
// touching another catalogue. Only the clips, which are const, are shared.
AudioData AudioCatalogue::Create() {
    AudioData data;
    const auto effects = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Effects", 1.0f});
    const auto interface = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Interface", 1.0f});
    const auto music = std::make_shared<platform::AudioMixerGroup>(platform::AudioMixerGroup{"Music", 1.0f});
    data.mixerGroups = {effects, interface, music};

    const Made& made = Clips();
    for (std::size_t i = 0; i < std::size(ENTRIES); ++i) {
        const Entry& entry = ENTRIES[i];
        Sound sound;
        sound.audioEvent = std::string(entry.event);
        // At full volume the clip plays at the loudness Level gave it, so the mix is tuned in the
        // table's lufs column, not here.
        sound.volume = 1.0f;  // the clip is made at its loudness
        sound.loop = Loops(entry.role);
        sound.playOrder = entry.order;
        sound.resetsOtherSequences = entry.resetsOtherSequences;
        // Decided by role, not by shape: TOURNAMENT_REWARD uses the Jingle shape but has the role
        // Reward, so it does not duck the music. The themes do not duck either, being the music
        // themselves.
        sound.ducksMusic = entry.role == Role::Jingle || entry.role == Role::NightLoop;
        if (!sound.loop) {
            sound.maxVoices = entry.maxVoices;
            sound.rollSpacing = entry.rollSpacing;
        }
        const Group group = GroupOf(entry.role);
        // Points to the very objects listed in mixerGroups, so a volume set on a group there holds
        // for each sound in it.
        sound.outputAudioMixerGroup = group == Group::Music ? music : group == Group::Interface ? interface : effects;
        // Copies the pointers, not the samples. Index i fits because Clips filled entries by
        // walking the same table.
        sound.audioClips = made.entries[i];
        data.sounds.push_back(std::move(sound));
    }
    // The gems come after the table's events. Each has a single clip, so play order is left at
    // Sound's default, and the role Squash belongs to Effects.
    for (int gem = 0; gem < GEM_COUNT; ++gem) {
        Sound sound;
        sound.audioEvent = AudioEvents::GemMatch(gem);
        sound.volume = 1.0f;
        sound.outputAudioMixerGroup = effects;
        sound.maxVoices = 3;
        sound.rollSpacing = 0.04f;
        sound.audioClips.push_back(made.gems[static_cast<std::size_t>(gem)]);
        data.sounds.push_back(std::move(sound));
    }
    return data;
}

// Lists the names in the order of Create's sounds: first the table's events, whose order the
// static_assert ties to ALL, then the gems by rank.
std::vector<std::string> AudioCatalogue::EventNames() {
    std::vector<std::string> names;
    for (const std::string_view event : AudioEvents::ALL) names.emplace_back(event);
    for (int gem = 0; gem < GEM_COUNT; ++gem) names.push_back(AudioEvents::GemMatch(gem));
    return names;
}

}  // namespace quillmere
