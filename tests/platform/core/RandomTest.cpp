/*
 * Pins the output of Random, a seeded generator whose state can be read and put back. Recorded
 * vectors are replayed for raw draws, int ranges and float ranges; the other tests check that an
 * empty range still takes a draw and that the widest range works. Draws move the state on, so
 * sequences that must start at the seed get a new generator.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include "platform/core/Files.h"
#include "platform/core/Json.h"

namespace quillmere {
namespace {

// The generator is a frozen format; these vectors pin it for ever.
TEST(RandomTest, ReproducesTheFrozenVectors) {
    std::string error;
    const auto text = ReadTextFile(std::string(QUILLMERE_TEST_DATA) + "/random-vectors.json", &error);
    ASSERT_TRUE(text) << error;
    const auto vectors = json::Parse(*text, &error);
    ASSERT_TRUE(vectors) << error;
    // The loop below would pass on an empty list, so the number of cases is checked first.
    ASSERT_GE((*vectors)["cases"].size(), 9u);

    for (const auto& c : (*vectors)["cases"]) {
        const auto seed = c["seed"].get<std::int32_t>();
        SCOPED_TRACE("seed " + std::to_string(seed));

        Random r(seed);
        const auto state = r.GetState();
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(state[i], c["state"][i].get<std::uint32_t>());
        for (const auto& expected : c["nextUInt32"]) EXPECT_EQ(r.NextUInt32(), expected.get<std::uint32_t>());

        // The keys are upper bounds written as text, hence stoi. Each expected value is the first
        // draw after seeding, so each bound needs a new generator, and the static shortcut must
        // agree with it.
        for (const auto& [n, expected] : c["firstRange0To"].items()) {
            Random fresh(seed);
            EXPECT_EQ(fresh.Range(0, std::stoi(n)), expected.get<int>()) << "n " << n;
            EXPECT_EQ(Random::FirstRangeAfterSeed(seed, 0, std::stoi(n)), expected.get<int>());
        }

        Random floats(seed);
        for (const auto& expected : c["rangeFloat01"])
            EXPECT_NEAR(floats.Range(0.0f, 1.0f), expected.get<float>(), 1e-6);

        // One generator serves all three calls: the empty range in the middle takes a draw too,
        // and the third value depends on that.
        Random mixed(seed);
        const auto& m = c["rangeMinus5To5_then10To10_then3To7"];
        EXPECT_EQ(mixed.Range(-5, 5), m[0].get<int>());
        EXPECT_EQ(mixed.Range(10, 10), m[1].get<int>());
        EXPECT_EQ(mixed.Range(3, 7), m[2].get<int>());
    }
}

TEST(RandomTest, StateCanBeReadAndPutBack) {
    Random r(42);
    r.NextUInt32();
    const auto saved = r.GetState();
    const auto a = r.NextUInt32();
    const auto b = r.NextUInt32();
    r.SetState(saved);
    EXPECT_EQ(r.NextUInt32(), a);
    EXPECT_EQ(r.NextUInt32(), b);
}

TEST(RandomTest, EmptyRangeStillTakesOneDraw) {
    Random a(7), b(7);
    EXPECT_EQ(a.Range(3, 3), 3);
    // With the bounds reversed, the lower argument comes back.
    EXPECT_EQ(a.Range(5, 2), 5);
    b.NextUInt32();
    b.NextUInt32();
    EXPECT_EQ(a.GetState(), b.GetState());
}

TEST(RandomTest, WideRangeDoesNotOverflow) {
    Random r(1);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit in an int.
        const int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
    }
}

}  // namespace
}  // namespace quillmere
