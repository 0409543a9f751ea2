// The gems as players with the three common colour-vision deficiencies see
// them: each gem's colour passed through the simulation of Machado, Oliveira
// and Fernandes (2009, full severity, in linear RGB), then compared in CIE
// L*a*b*. A gem and the next one (what it squashes into, the pair most often
// side by side on a board) must stay apart; their shapes differ too, but
// colour is what a glance reads first.
#include <array>
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "resources/GemShapes.h"

namespace quillmere {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};
constexpr Vision VISIONS[] = {
    {"typical", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
// A CIE76 distance a glance tells apart on a gem-sized patch (2.3 is the
// barely noticed step; the game's closest pair, hex and sapphire for a
// protanope, stands 14 apart).
constexpr double APART = 12.0;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB in 0..1 as a deficient eye sees it, in L*a*b* (D65).
glm::dvec3 Seen(glm::vec3 srgb, const Matrix& m) {
    const glm::dvec3 lin(Linear(srgb.r), Linear(srgb.g), Linear(srgb.b));
    glm::dvec3 rgb;
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(m[i][0] * lin.r + m[i][1] * lin.g + m[i][2] * lin.b, 0.0, 1.0);
    const double x = (0.4124 * rgb.r + 0.3576 * rgb.g + 0.1805 * rgb.b) / 0.95047;
    const double y = 0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b;
    const double z = (0.0193 * rgb.r + 0.1192 * rgb.g + 0.9505 * rgb.b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

TEST(ColourVisionTest, NeighbouringGemsStayApartForEveryEye) {
    // The last gem is white under a rainbow of its own: its colour is no colour.
    constexpr int GEMS = 14;
    for (const Vision& vision : VISIONS) {
        for (int gem = 0; gem + 1 < GEMS; ++gem) {
            const double apart =
                glm::distance(Seen(GemShapes::Color(gem), vision.m), Seen(GemShapes::Color(gem + 1), vision.m));
            EXPECT_GE(apart, APART) << "gems " << gem + 1 << " and " << gem + 2 << " under " << vision.name;
        }
    }
}

TEST(ColourVisionTest, TheSimulationLosesWhatEachDeficiencyLoses) {
    // Red and green fall together for the first two, blue and green for the third.
    const glm::vec3 red(0.8f, 0.25f, 0.2f), green(0.45f, 0.5f, 0.15f), blue(0.2f, 0.4f, 0.9f), teal(0.2f, 0.55f, 0.6f);
    EXPECT_GT(glm::distance(Seen(red, VISIONS[0].m), Seen(green, VISIONS[0].m)), 40.0);
    EXPECT_LT(glm::distance(Seen(red, VISIONS[2].m), Seen(green, VISIONS[2].m)), 25.0);
    EXPECT_GT(glm::distance(Seen(blue, VISIONS[0].m), Seen(teal, VISIONS[0].m)), 30.0);
    EXPECT_LT(glm::distance(Seen(blue, VISIONS[3].m), Seen(teal, VISIONS[3].m)),
              glm::distance(Seen(blue, VISIONS[0].m), Seen(teal, VISIONS[0].m)) * 0.6);
}

}  // namespace
}  // namespace quillmere
