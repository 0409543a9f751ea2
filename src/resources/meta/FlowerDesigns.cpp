/*
 * Describes flowers as plain data: a family and a level go in, and a FlowerDesign with petal rings
 * or trumpets, centre, stem, leaves and colours comes out. Design clamps both numbers, picks the
 * family's maker from a table and names the result. A maker starts from a default FlowerDesign and
 * sets only what its family changes, reading steps between levels from tables at n - 1 and gradual
 * growth from `t`. The makers don't check `n` themselves and their tables hold five levels, so
 * they rely on Design's clamping.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "resources/meta/FlowerDesigns.h"

namespace quillmere {
namespace {

constexpr float PI = 3.14159265f;

// Reads 0xRRGGBB into channels from 0 to 1, ignoring higher bits, with no gamma conversion:
// 0xff8000 gives about (1, 0.5, 0).
glm::vec3 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f};
}

// Angles in a design are in radians; this lets a maker write them in degrees, 90 giving about
// 1.571.
float Degrees(float d) { return d * PI / 180.0f; }

// Each family grows the same way: level 1 is a plain flower, level 5 the
// fullest of its kind. `n` is the level, `t` the same from 0 to 1.
FlowerDesign Daisy(int n, float t) {
    FlowerDesign d;
    const int counts[] = {10, 13, 16, 18, 21};
    const glm::vec3 tips[] = {Rgb(0xffffff), Rgb(0xfff8f0), Rgb(0xfff0f4), Rgb(0xffc8dc), Rgb(0xd9b8ff)};
    // One ring at levels 1 and 2, two at 3 and 4, three at 5.
    const int ringCount = n >= 5 ? 3 : n >= 3 ? 2 : 1;
    for (int r = 0; r < ringCount; ++r) {
        PetalRing ring;
        // Each further ring has two petals fewer and is shorter by 18% of the first: level 5 gets
        // 21, 19 and 17 petals, 0.34, 0.28 and 0.22 long.
        ring.count = counts[n - 1] - 2 * r;
        ring.offset = 0.5f * static_cast<float>(r);
        ring.inner = 0.06f + 0.01f * t;
        ring.length = (0.3f + 0.04f * t) * (1.0f - 0.18f * static_cast<float>(r));
        ring.width = 0.05f + 0.008f * t;
        ring.tilt = 0.12f + 0.22f * static_cast<float>(r);
        ring.curl = -0.1f;
        ring.cup = 0.25f;
        ring.shape = PetalShape::Spatula;
        ring.base = Rgb(0xfdfdf6);
        ring.tip = tips[n - 1];
        d.rings.push_back(ring);
    }
    d.centreRadius = 0.075f + 0.025f * t;
    d.centreHeight = 0.045f;
    d.centre = {Rgb(0xf2a81d), Rgb(0xffc933), n >= 5 ? Rgb(0xe08a12) : Rgb(0xffd84a)};
    // Levels 1 to 5 get 1, 2, 3, 4 and 4 leaves.
    d.leaves = std::min(n, 4);
    d.headScale = 0.92f + 0.08f * t;
    return d;
}

FlowerDesign Blue(int n, float t) {
    FlowerDesign d;
    // A row lists the petals of each ring from the first, and a zero ends it, so a ring can't
    // follow a gap.
    const int counts[][3] = {{5, 0, 0}, {5, 0, 0}, {6, 6, 0}, {8, 8, 0}, {10, 8, 6}};
    const glm::vec3 colours[] = {Rgb(0x8cc2ff), Rgb(0x6aa6ff), Rgb(0x4f8cf5), Rgb(0x3b6fe8), Rgb(0x3350d8)};
    const glm::vec3 tips[] = {Rgb(0x9fcbff), Rgb(0x5e96ff), Rgb(0x5878ff), Rgb(0x7c63f0), Rgb(0x9a5cf0)};
    // The bound on r comes first because the level 5 row has no zero to stop at.
    for (int r = 0; r < 3 && counts[n - 1][r] > 0; ++r) {
        PetalRing ring;
        ring.count = counts[n - 1][r];
        ring.offset = 0.5f * static_cast<float>(r);
        ring.inner = 0.03f;
        ring.length = (0.2f + 0.07f * t) * (1.0f - 0.2f * static_cast<float>(r));
        // Crowded rings get petals a quarter narrower: at level 5 the rings of 10 and 8 are 0.09
        // wide, while the ring of 6 keeps 0.12.
        ring.width = (0.1f + 0.02f * t) * (ring.count > 6 ? 0.75f : 1.0f);
        ring.tilt = 0.1f + 0.3f * static_cast<float>(r);
        ring.curl = 0.15f;
        ring.cup = 0.2f;
        ring.shape = PetalShape::Broad;
        // Level 1 has the body colour at the base; the pale eye starts at level 2.
        ring.base = n >= 2 ? Rgb(0xf4f8ff) : colours[0];
        ring.tip = tips[n - 1];
        d.rings.push_back(ring);
    }
    // The petals' colour from a pale eye outwards: the tip colour is the rim, the body between.
    for (PetalRing& ring : d.rings) ring.tip = glm::mix(colours[n - 1], ring.tip, 0.5f);
    d.centreRadius = 0.035f + 0.01f * t;
    d.centreHeight = 0.025f;
    d.centre = {Rgb(0xffe066), Rgb(0xfff2a8)};
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.38f;
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Pink(int n, float t) {
    FlowerDesign d;
    const int counts[][3] = {{5, 0, 0}, {5, 0, 0}, {5, 5, 0}, {6, 6, 5}, {8, 7, 6}};
    const glm::vec3 bodies[] = {Rgb(0xffb8cf), Rgb(0xff9cbf), Rgb(0xff7fb0), Rgb(0xf2569b), Rgb(0xe03486)};
    const glm::vec3 eyes[] = {Rgb(0xffc9da), Rgb(0xc8246a), Rgb(0xb01c5e), Rgb(0x9c1456), Rgb(0x8a0f4e)};
    const glm::vec3 tips[] = {Rgb(0xffd0e0), Rgb(0xffb3cf), Rgb(0xff9cc4), Rgb(0xffc2dc), Rgb(0xfff0f6)};
    // The level's row decides how many rings there are: 5 petals in one ring at level 2, rings of
    // 6, 6 and 5 at level 4.
    for (int r = 0; r < 3 && counts[n - 1][r] > 0; ++r) {
        PetalRing ring;
        ring.count = counts[n - 1][r];
        ring.offset = 0.5f * static_cast<float>(r);
        ring.inner = 0.03f;
        ring.length = (0.24f + 0.05f * t) * (1.0f - 0.2f * static_cast<float>(r));
        ring.width = 0.1f + 0.01f * t;
        ring.tilt = 0.15f + 0.3f * static_cast<float>(r);
        ring.curl = 0.1f;
        ring.cup = 0.15f;
        ring.fringe = 0.16f;
        ring.teeth = 3;
        ring.shape = PetalShape::Broad;
        ring.base = eyes[n - 1];
        // The body colour never appears alone: the tip is 40% body and 60% tip colour, and the
        // base takes the eye colour.
        ring.tip = glm::mix(bodies[n - 1], tips[n - 1], 0.6f);
        d.rings.push_back(ring);
    }
    d.centreRadius = 0.03f;
    d.centreHeight = 0.03f;
    d.centre = {Rgb(0xf5f0e6), Rgb(0xffffff)};
    // Stamens come with level 3; their length and colours are set at every level but matter only
    // when there are some.
    d.stamens = n >= 3 ? 5 : 0;
    d.stamenLength = 0.1f;
    d.stamen = Rgb(0xfff4f8);
    d.anther = Rgb(0xffffff);
    d.leaves = std::min(n + 1, 4);
    d.leafWidth = 0.07f;
    d.leafLength = 0.5f;
    d.stem = Rgb(0x6a9e6e);
    d.leaf = Rgb(0x5b9470);
    d.leafTip = Rgb(0x9cc9a0);
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Rose(int n, float t) {
    FlowerDesign d;
    const glm::vec3 outer[] = {Rgb(0xffd2dc), Rgb(0xff9eb4), Rgb(0xff7f6e), Rgb(0xe8323f), Rgb(0xc4142e)};
    const glm::vec3 inner[] = {Rgb(0xffb0c4), Rgb(0xff7396), Rgb(0xf25c52), Rgb(0xc41c30), Rgb(0x8e0a24)};
    // From 2 rings at level 1 to 6 at level 5, so the outermost ring and the bud are always
    // separate rings.
    const int ringCount = n + 1;
    for (int r = 0; r < ringCount; ++r) {
        // k drives the change from open outer petals to a tight bud: towards 1 they get shorter,
        // narrower, steeper and closer to the inner colour. At level 3, with 4 rings, it runs 0,
        // 1/3, 2/3, 1.
        const float k = static_cast<float>(r) / static_cast<float>(std::max(ringCount - 1, 1));  // 0 outside … 1 bud
        PetalRing ring;
        const int outside[] = {5, 6, 7, 7, 8};
        // The bud has 3 petals, the outermost ring takes its count from the table and the rings
        // between have 5: level 5 is 8, 5, 5, 5, 5, 3.
        ring.count = r == ringCount - 1 ? 3 : r == 0 ? outside[n - 1] : 5;
        ring.offset = 0.37f * static_cast<float>(r);
        ring.inner = 0.02f;
        ring.length = (0.26f + 0.04f * t) * (1.0f - 0.55f * k);
        ring.width = (0.16f + 0.02f * t) * (1.0f - 0.45f * k);
        ring.tilt = 0.3f + 1.0f * k;
        ring.curl = 0.55f - 0.2f * k;
        ring.cup = 0.55f;
        ring.shape = PetalShape::Broad;
        // Bases darken inwards, from full brightness outside to 80% in the bud.
        ring.base = glm::mix(inner[n - 1], outer[n - 1], 0.3f) * (0.8f + 0.2f * (1.0f - k));
        ring.tip = glm::mix(outer[n - 1], inner[n - 1], k);
        // Above the steepest open tilt, 1.3 in the bud, so no ring has to open wider to reach it.
        // Keep it so if the tilts change.
        ring.sleepTilt = 1.45f;
        d.rings.push_back(ring);
    }
    d.centreRadius = 0.02f;
    d.centreHeight = 0.02f;
    d.centre = {inner[n - 1] * 0.7f};
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.36f;
    d.leafWidth = 0.12f;
    d.stem = Rgb(0x3f7d3a);
    d.leaf = Rgb(0x2f6e34);
    d.leafTip = Rgb(0x5fa04e);
    d.elevation = 0.5f;
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Tulip(int n, float t) {
    FlowerDesign d;
    const glm::vec3 bases[] = {Rgb(0xe8343a), Rgb(0xffd23f), Rgb(0xfff0f5), Rgb(0x7a3fc4), Rgb(0xe02a2a)};
    const glm::vec3 tips[] = {Rgb(0xff5a4f), Rgb(0xff8a2a), Rgb(0xff78a8), Rgb(0xf4e8ff), Rgb(0xffd43b)};
    const int ringCount = n >= 5 ? 3 : 2;
    for (int r = 0; r < ringCount; ++r) {
        PetalRing ring;
        ring.count = 3;
        // Offsets are 0, 0.5 and, for level 5's third ring, 1.25; the extra quarter keeps that
        // ring off the whole number 1.
        ring.offset = 0.5f * static_cast<float>(r) + (r == 2 ? 0.25f : 0.0f);
        ring.inner = 0.04f;
        ring.length = (0.36f + 0.04f * t) * (1.0f - 0.06f * static_cast<float>(r));
        ring.width = 0.15f + 0.015f * t;
        // Petals stand nearly upright even when open: 1.0, 1.08 and 1.16 radians, all below the
        // sleeping 1.52.
        ring.tilt = 1.0f + 0.08f * static_cast<float>(r);
        // Levels 4 and 5 curl less, 0.3 against 0.42.
        ring.curl = 0.42f - (n >= 4 ? 0.12f : 0.0f);
        ring.cup = 0.6f;
        ring.fringe = n >= 5 ? 0.14f : 0.0f;
        ring.shape = n >= 3 ? PetalShape::Pointed : PetalShape::Oval;
        ring.base = bases[n - 1];
        ring.tip = tips[n - 1];
        ring.sleepTilt = 1.52f;
        d.rings.push_back(ring);
    }
    d.elevation = Degrees(80.0f);
    d.droop = 0.45f;
    d.stemHeight = 1.5f;
    d.centreRadius = 0.03f;
    d.centreHeight = 0.04f;
    d.centre = {Rgb(0x3a2a1a)};
    // Levels 1 to 5 get 1, 2, 2, 2 and 3 leaves.
    d.leaves = n >= 5 ? 3 : n >= 2 ? 2 : 1;
    d.leafLength = 0.75f;
    d.leafWidth = 0.13f;
    d.leafRise = 1.1f;
    d.stem = Rgb(0x5f9e4a);
    d.leaf = Rgb(0x5a9a55);
    d.leafTip = Rgb(0x8cc27a);
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign SunFlower(int n, float t) {
    FlowerDesign d;
    // Zeros end a row, so levels 1 and 2 have one ring, 3 and 4 two, and only 5 has three.
    const int counts[][3] = {{13, 0, 0}, {16, 0, 0}, {18, 14, 0}, {20, 18, 0}, {22, 20, 16}};
    for (int r = 0; r < 3 && counts[n - 1][r] > 0; ++r) {
        PetalRing ring;
        ring.count = counts[n - 1][r];
        ring.offset = 0.5f * static_cast<float>(r);
        ring.inner = 0.12f + 0.04f * t;
        ring.length = (0.22f + 0.05f * t) * (1.0f - 0.12f * static_cast<float>(r));
        ring.width = 0.055f + 0.005f * t;
        ring.tilt = 0.1f + 0.22f * static_cast<float>(r);
        ring.curl = -0.15f;
        ring.cup = 0.35f;
        ring.shape = PetalShape::Pointed;
        // The third ring, the shortest, has its own darker base and tip; the outer two keep the
        // yellows.
        ring.base = n >= 5 && r == 2 ? Rgb(0xd9531e) : Rgb(0xffb81c);
        ring.tip = n >= 5 && r == 2 ? Rgb(0xffa21f) : (n >= 4 ? Rgb(0xffe04a) : Rgb(0xffd23a));
        ring.sleepTilt = 1.2f;
        d.rings.push_back(ring);
    }
    // The disc widens with the petals' inner radius, from 0.13 to 0.175 against 0.12 to 0.16,
    // staying slightly larger so that it covers their roots.
    d.centreRadius = 0.13f + 0.045f * t;
    d.centreHeight = 0.05f;
    d.centre = {Rgb(0x4a2c14), Rgb(0x6b3f1a), Rgb(0x3d2410), Rgb(0x734a1e), Rgb(0x2e1b0c)};
    d.stemHeight = 1.5f + 0.1f * t;
    d.elevation = 0.45f;
    d.droop = 1.5f;
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.48f;
    d.leafWidth = 0.16f;
    d.leaf = Rgb(0x3f8a2e);
    d.leafTip = Rgb(0x6fb24a);
    d.stem = Rgb(0x4f8f36);
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Orchid(int n, float t) {
    FlowerDesign d;
    const glm::vec3 bodies[] = {Rgb(0xfdf7ff), Rgb(0xffb3dd), Rgb(0xd08cf0), Rgb(0xfaf0ff), Rgb(0xc21f8a)};
    const glm::vec3 tips[] = {Rgb(0xffffff), Rgb(0xff9fd2), Rgb(0xb86ee6), Rgb(0xa64fe0), Rgb(0xffe6f5)};
    const glm::vec3 lips[] = {Rgb(0xff7fb0), Rgb(0xd12c86), Rgb(0x6b1f9e), Rgb(0xffa51f), Rgb(0xffd23f)};
    PetalRing sepals;
    // This flower isn't evenly ringed, so its petals are placed by explicit angles instead of a
    // count and an offset. The sepals stand a third of a turn apart, one straight up.
    sepals.angles = {Degrees(90), Degrees(210), Degrees(330)};
    sepals.inner = 0.02f;
    sepals.length = 0.27f + 0.04f * t;
    sepals.width = 0.06f + 0.01f * t;
    sepals.tilt = 0.12f;
    sepals.curl = -0.15f;
    sepals.cup = 0.3f;
    sepals.shape = PetalShape::Pointed;
    sepals.base = bodies[n - 1];
    sepals.tip = tips[n - 1];
    d.rings.push_back(sepals);
    // Copied once the sepals are complete, so the petals share their root radius, cup and colours;
    // a later change to those values in the sepals reaches the petals too.
    PetalRing petals = sepals;
    petals.angles = {Degrees(25), Degrees(155)};
    petals.length = 0.25f + 0.04f * t;
    petals.width = 0.12f + 0.02f * t;
    petals.tilt = 0.2f;
    petals.curl = 0.05f;
    petals.shape = PetalShape::Broad;
    d.rings.push_back(petals);
    if (n >= 5) {
        PetalRing more = petals;
        // Two smaller petals, mirrored about the vertical like the pair they copy: at level 5 they
        // are about 0.22 long and 0.1 wide, against 0.29 and 0.14.
        more.angles = {Degrees(60), Degrees(120)};
        more.length *= 0.75f;
        more.width *= 0.7f;
        more.tilt = 0.4f;
        d.rings.push_back(more);
    }
    // Starts from a fresh ring, not a copy, because the lip shares little with the others. It
    // points straight down, midway between the sepals at 210 and 330 degrees.
    PetalRing lip;
    lip.angles = {Degrees(270)};
    lip.inner = 0.02f;
    lip.length = 0.17f + 0.03f * t;
    lip.width = 0.1f + 0.02f * t;
    lip.tilt = 0.55f;
    lip.curl = -0.3f;
    lip.cup = 0.7f;
    lip.fringe = n >= 3 ? 0.18f : 0.0f;
    lip.shape = PetalShape::Broad;
    lip.base = Rgb(0xfff3a0);
    lip.tip = lips[n - 1];
    d.rings.push_back(lip);
    d.centreRadius = 0.035f;
    d.centreHeight = 0.05f;
    d.centre = {Rgb(0xffffff), Rgb(0xfff6c2)};
    d.elevation = 0.3f;
    d.lean = 0.18f;
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.42f;
    d.leafWidth = 0.14f;
    d.leafRise = 0.2f;
    d.leaf = Rgb(0x3e8a4a);
    d.leafTip = Rgb(0x7cc27a);
    d.headScale = 0.95f + 0.12f * t;
    return d;
}

FlowerDesign Lily(int n, float t) {
    FlowerDesign d;
    const glm::vec3 bases[] = {Rgb(0xe8f5b0), Rgb(0xffd6e4), Rgb(0xffb43a), Rgb(0xe0306e), Rgb(0xff8a1f)};
    const glm::vec3 tips[] = {Rgb(0xffffff), Rgb(0xfff2f6), Rgb(0xff7a1f), Rgb(0xfff4f8), Rgb(0xe8321e)};
    // Two rings of three make the usual six petals; level 5 adds three more.
    const int ringCount = n >= 5 ? 3 : 2;
    for (int r = 0; r < ringCount; ++r) {
        PetalRing ring;
        ring.count = 3;
        ring.offset = 0.5f * static_cast<float>(r) + (r == 2 ? 0.25f : 0.0f);
        ring.inner = 0.02f;
        ring.length = (0.34f + 0.05f * t) * (1.0f - 0.12f * static_cast<float>(r));
        // The second ring is 15% wider than the first; the third returns to the plain width.
        ring.width = (0.085f + 0.01f * t) * (r == 1 ? 1.15f : 1.0f);
        ring.tilt = 0.5f + 0.2f * static_cast<float>(r);
        // The strongest curl of all the families, and negative, where Rose and Tulip curl the
        // other way.
        ring.curl = -0.95f;
        ring.cup = 0.35f;
        ring.shape = PetalShape::Pointed;
        ring.base = bases[n - 1];
        ring.tip = tips[n - 1];
        d.rings.push_back(ring);
    }
    d.centreRadius = 0.025f;
    d.centreHeight = 0.03f;
    d.centre = {Rgb(0xb5d86a)};
    d.stamens = 6;
    d.stamenLength = 0.28f + 0.04f * t;
    d.stamen = Rgb(0xe8f0b8);
    d.anther = n >= 3 ? Rgb(0x8a3a12) : Rgb(0xe09a2a);
    d.elevation = 0.6f;
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.5f;
    d.leafWidth = 0.07f;
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Petunia(int n, float t) {
    FlowerDesign d;
    const glm::vec3 rims[] = {Rgb(0xcfa8ff), Rgb(0xff8ccf), Rgb(0x9a4fe8), Rgb(0x6a1fb8), Rgb(0xc0186e)};
    // The bloom is built from trumpets; `rings` gets nothing here.
    Trumpet outer;
    outer.radius = 0.28f + 0.05f * t;
    outer.depth = 0.2f;
    outer.lobeDepth = 0.1f;
    outer.ruffle = n >= 4 ? 0.035f : 0.0f;
    outer.throat = Rgb(0xfff0a0);
    outer.rim = rims[n - 1];
    outer.star = Rgb(0xffffff);
    outer.starStrength = n >= 3 ? 0.85f : 0.0f;
    d.trumpets.push_back(outer);
    if (n >= 5) {
        // Level 5 sets a smaller trumpet inside the first, about 0.2 in radius against 0.33. It
        // keeps the copied colours and star, and is turned by 36 degrees so the two don't line up
        // exactly.
        Trumpet inner = outer;
        inner.radius *= 0.62f;
        inner.depth *= 0.9f;
        inner.turn = PI / 5.0f;
        inner.ruffle = 0.025f;
        d.trumpets.push_back(inner);
    }
    d.centreRadius = 0.03f;
    d.centreHeight = 0.025f;
    d.centre = {Rgb(0xf5e35a), Rgb(0xfff8c0)};
    d.elevation = 0.4f;
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.34f;
    d.leafWidth = 0.13f;
    d.leaf = Rgb(0x4a9445);
    d.leafTip = Rgb(0x86c46a);
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

FlowerDesign Dahlia(int n, float t) {
    FlowerDesign d;
    const int counts[][5] = {
        {10, 10, 0, 0, 0}, {12, 12, 10, 0, 0}, {14, 13, 12, 0, 0}, {15, 14, 12, 10, 0}, {16, 15, 13, 11, 9}};
    const glm::vec3 bases[] = {Rgb(0xff7a1f), Rgb(0xff5e5e), Rgb(0xe02a7a), Rgb(0x7a2fb0), Rgb(0xd8141e)};
    const glm::vec3 tips[] = {Rgb(0xffa84a), Rgb(0xffa08a), Rgb(0xff6fb0), Rgb(0xf2e2ff), Rgb(0xffd43b)};
    // Counts the row's rings before building them, because k needs the total. The bound of 5 is
    // tested first, as level 5 fills its whole row.
    int ringCount = 0;
    while (ringCount < 5 && counts[n - 1][ringCount] > 0) ++ringCount;
    for (int r = 0; r < ringCount; ++r) {
        // 0 in the outermost ring and 1 in the innermost, whatever the level, so two rings span
        // the same range as five: tilt from 0.12 to 1.17, length down to half.
        const float k = static_cast<float>(r) / static_cast<float>(std::max(ringCount - 1, 1));
        PetalRing ring;
        ring.count = counts[n - 1][r];
        ring.offset = 0.5f * static_cast<float>(r);
        ring.inner = 0.03f;
        ring.length = (0.3f + 0.04f * t) * (1.0f - 0.5f * k);
        ring.width = 0.065f * (1.0f - 0.3f * k);
        ring.tilt = 0.12f + 1.05f * k;
        ring.curl = 0.25f;
        ring.cup = 0.75f;
        ring.shape = PetalShape::Pointed;
        ring.base = bases[n - 1] * (0.8f + 0.2f * (1.0f - k));
        // Inner tips lean up to 30% towards the base colour, so the contrast fades towards the
        // middle.
        ring.tip = glm::mix(tips[n - 1], bases[n - 1], 0.3f * k);
        ring.sleepTilt = 1.4f;
        d.rings.push_back(ring);
    }
    d.centreRadius = 0.03f;
    d.centreHeight = 0.03f;
    d.centre = {bases[n - 1] * 0.6f, Rgb(0xffd23f)};
    d.leaves = std::min(n + 1, 4);
    d.leafLength = 0.4f;
    d.leafWidth = 0.13f;
    d.leaf = Rgb(0x2f7a3a);
    d.leafTip = Rgb(0x5fa85a);
    d.stem = Rgb(0x3f8040);
    d.headScale = 0.95f + 0.1f * t;
    return d;
}

}  // namespace

// The array is static, so the pointer stays valid; it holds FAMILIES names with no null at the
// end.
const char* const* FlowerDesigns::FamilyNames() {
    static constexpr std::array<const char*, FAMILIES> names{"Daisy",     "Blue",   "Pink", "Rose",    "Tulip",
                                                             "SunFlower", "Orchid", "Lily", "Petunia", "Dahlia"};
    return names.data();
}

FlowerDesign FlowerDesigns::Design(int family, int level) {
    using Make = FlowerDesign (*)(int, float);
    // In the same order as FamilyNames, since one index picks both the maker and the name: a new
    // family goes at the same place in both.
    static constexpr std::array<Make, FAMILIES> makers{Daisy,     Blue,   Pink, Rose,    Tulip,
                                                       SunFlower, Orchid, Lily, Petunia, Dahlia};
    // Out-of-range input gives the nearest design instead of failing: family −1 is Daisy and level
    // 0 is level 1.
    const int f = std::clamp(family, 0, FAMILIES - 1);
    const int n = std::clamp(level, 1, LEVELS);
    // `t` is 0 at level 1 and 1 at the top level; the cast to float keeps the steps between from
    // being cut to 0.
    FlowerDesign design = makers[static_cast<std::size_t>(f)](n, static_cast<float>(n - 1) / (LEVELS - 1));
    // Joins family and level, such as "Rose3", using the clamped values so the name fits the
    // design returned.
    design.name = std::string(FamilyNames()[f]) + std::to_string(n);
    return design;
}

}  // namespace quillmere
