/*
 * Checks how a Sound chooses its next clip and how AudioData finds entries by event. Each
 * GetAudioClip call advances the entry's own state, so the tests draw several times and compare
 * the names in order. In these cases InSequence and InOrder go round the same way; the difference
 * shows only after ResetSequence.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioData.h"
#include "audio/Sound.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

std::shared_ptr<const platform::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->samples.assign(10, 0.1f);
    return clip;
}

Sound Entry(const std::string& event, Sound::PlayOrder order, std::vector<std::string> clips) {
    Sound sound;
    sound.audioEvent = event;
    sound.playOrder = order;
    for (const std::string& name : clips) sound.audioClips.push_back(Clip(name));
    return sound;
}

// Advances the sound by count draws. The entry must have a clip, since GetAudioClip returns null
// for an empty one.
std::vector<std::string> Draw(Sound& sound, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(sound.GetAudioClip()->name);
    return names;
}

TEST(SoundTest, OrdersChooseClips) {
    Sound sequence = Entry("e", Sound::PlayOrder::InSequence, {"A", "B", "C"});
    EXPECT_EQ(Draw(sequence, 5), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    Sound inOrder = Entry("e", Sound::PlayOrder::InOrder, {"A", "B"});
    EXPECT_EQ(Draw(inOrder, 3), (std::vector<std::string>{"A", "B", "A"}));
    Sound single = Entry("e", Sound::PlayOrder::Random, {"A"});
    // With a single clip a repeat cannot be avoided, so Random returns it each time.
    EXPECT_EQ(Draw(single, 4), (std::vector<std::string>{"A", "A", "A", "A"}));
    Sound empty = Entry("e", Sound::PlayOrder::Random, {});
    EXPECT_FALSE(empty.hasAudio());
    EXPECT_EQ(empty.GetAudioClip(), nullptr);
}

TEST(SoundTest, RandomNeverRepeatsAndReachesEveryClip) {
    // A fixed seed on the shared generator, so that the counts below do not vary between runs.
    Random::Shared().InitState(12345);
    Sound sound = Entry("e", Sound::PlayOrder::Random, {"A", "B", "C"});
    const std::vector<std::string> drawn = Draw(sound, 300);
    int counts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (i > 0) {
            EXPECT_NE(drawn[i], drawn[i - 1]) << i;
        }
        // Clip names are single letters, so A, B and C map to 0, 1 and 2.
        ++counts[drawn[i][0] - 'A'];
    }
    // An even spread of 300 draws would be 100 each; 60 leaves room for chance but catches a clip
    // that is rarely chosen.
    for (const int count : counts) EXPECT_GT(count, 60);
}

TEST(SoundTest, ResetSequenceOnlyAffectsInSequence) {
    Sound sequence = Entry("e", Sound::PlayOrder::InSequence, {"A", "B", "C"});
    Sound inOrder = Entry("e", Sound::PlayOrder::InOrder, {"A", "B", "C"});
    Draw(sequence, 2);
    Draw(inOrder, 2);
    sequence.ResetSequence();
    inOrder.ResetSequence();
    // Both entries had played A and B. The reset sends the InSequence one back to A, while the
    // InOrder one carries on to C.
    EXPECT_EQ(sequence.GetAudioClip()->name, "A");
    EXPECT_EQ(inOrder.GetAudioClip()->name, "C");
}

TEST(SoundTest, CatalogueLookups) {
    AudioData data;
    data.sounds.push_back(Entry("pop", Sound::PlayOrder::Random, {"1"}));
    data.sounds.push_back(Entry("ring", Sound::PlayOrder::Random, {"2"}));
    data.sounds.push_back(Entry("pop", Sound::PlayOrder::Random, {"3"}));
    const std::vector<Sound*> pops = data.FindSounds("pop");
    ASSERT_EQ(pops.size(), 2u);
    // The results point into the catalogue itself, in its order, so a change made through them
    // changes the entry. Adding to the vector later can leave them dangling.
    EXPECT_EQ(pops[0], &data.sounds[0]);
    EXPECT_EQ(pops[1], &data.sounds[2]);
    EXPECT_TRUE(data.SoundExists("ring"));
    EXPECT_FALSE(data.SoundExists("missing"));
    EXPECT_TRUE(data.FindSounds("missing").empty());
    EXPECT_FALSE(data.HasSoloSounds());
    data.sounds[1].solo = true;
    EXPECT_TRUE(data.HasSoloSounds());
}

}  // namespace
}  // namespace quillmere
