/*
 * Registers the particle effects, the score text and the swipe hint as entries that build a scene
 * object on demand. The pictures are drawn by formula: each function gives Picture a lambda that
 * maps a point to a colour, keeps the image in a static and returns the same one on later calls.
 * Entries fills a Particles struct for an effect, and Effect wraps it in a lambda that copies the
 * settings onto a new ParticleSystem. Only a looping effect starts by itself; the others wait to
 * be played.
 */
#include "resources/EffectResources.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "resources/TextOutline.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using namespace kit;
using glm::vec4;
using platform::Image;
using platform::ParticleSystem;
using platform::Scene;
using platform::SceneObject;

// The particles' pictures: white, tinted by each effect's colours.
std::shared_ptr<const Image> SoftGlow() {
    static const auto image = Picture("SoftGlow", 64, [](float u, float v) {
        // In these pictures u and v are 0 in the middle and reach 1 at the edges, with v growing
        // downwards. Squaring makes the glow fall off fast: halfway out the alpha is 0.25, and
        // from a distance of 1 on, corners included, it is 0.
        const float a = std::clamp(1.0f - std::hypot(u, v), 0.0f, 1.0f);
        return vec4(1.0f, 1.0f, 1.0f, a * a);
    });
    return image;
}

// A round puff of fire: solid in the middle, soft at the edge.
std::shared_ptr<const Image> Blob() {
    static const auto image = Picture("Blob", 64, [](float u, float v) {
        // The factor 1.8 with the clamp keeps the puff solid out to 1 - 1 / 1.8 = 0.44 of the
        // radius. Beyond that the power of 1.5 softens the fall: at 0.75 the value 0.45 becomes an
        // alpha of about 0.3.
        const float a = std::clamp((1.0f - std::hypot(u, v)) * 1.8f, 0.0f, 1.0f);
        return vec4(1.0f, 1.0f, 1.0f, a * std::sqrt(a));
    });
    return image;
}

// Four thin rays round a bright core: a twinkle.
std::shared_ptr<const Image> Twinkle() {
    static const auto image = Picture("Twinkle", 64, [](float u, float v) {
        const float r2 = u * u + v * v;
        const float core = std::exp(-r2 / 0.04f);
        // Each ray is a narrow bell across its axis that fades evenly to nothing at the picture's
        // edge. The larger of the two is taken, not their sum, so the crossing does not add up
        // where they meet.
        const float rays = std::max(std::exp(-v * v / 0.003f) * std::max(1.0f - std::fabs(u), 0.0f),
                                    std::exp(-u * u / 0.003f) * std::max(1.0f - std::fabs(v), 0.0f));
        const float halo = 0.25f * std::clamp(1.0f - std::sqrt(r2), 0.0f, 1.0f);
        // The clamp is needed in the middle, where core and rays are 1 each and the squared halo
        // adds 0.06.
        return vec4(1.0f, 1.0f, 1.0f, std::clamp(core + rays + halo * halo, 0.0f, 1.0f));
    });
    return image;
}

// A plump five-pointed star with a faint glow round it.
std::shared_ptr<const Image> FivePointStar() {
    static const auto image = Picture("FivePointStar", 64, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float a = std::atan2(-v, u) - PI / 2.0f;  // a point straight up
        // The absolute cosine of 2.5 times the angle repeats every 72 degrees, which makes the
        // five arms. Straight up it is 1 and the edge lies at 0.38 + 0.5 = 0.88; 36 degrees
        // further it is 0 and the edge drops to 0.38. The star so stays inside the picture.
        const float arm = std::pow(std::fabs(std::cos(a * 2.5f)), 2.0f);
        const float edge = 0.38f + 0.5f * arm;
        // The difference is negative inside the star, and Edge turns it into cover with a soft
        // border. It is measured along the radius, not square to the outline.
        const float body = Edge(r - edge, 0.06f);
        const float glow = 0.35f * std::clamp(1.0f - r, 0.0f, 1.0f);
        return vec4(1.0f, 1.0f, 1.0f, std::clamp(body + glow * glow, 0.0f, 1.0f));
    });
    return image;
}

// A puff with a lumpy edge, lit a little from above.
std::shared_ptr<const Image> Puff() {
    static const auto image = Picture("Puff", 64, [](float u, float v) {
        const float a = std::atan2(v, u);
        // Scales the distance by at most 17 percent either way, with five and three waves round
        // the puff. The waves per turn must be whole numbers, or the outline would show a step
        // where atan2 jumps from PI to -PI.
        const float r = std::hypot(u, v) * (1.0f + 0.1f * std::sin(5.0f * a) + 0.07f * std::sin(3.0f * a + 1.0f));
        const float body = std::clamp(1.0f - r * r, 0.0f, 1.0f);
        // From 1.0 at the top, where v is -1, down to 0.76 at the bottom.
        const float light = 0.88f - 0.12f * v;
        return vec4(light, light, light, body * std::sqrt(body));
    });
    return image;
}

// A soft ring.
std::shared_ptr<const Image> Ring() {
    static const auto image = Picture("Ring", 64, [](float u, float v) {
        const float d = std::hypot(u, v) - 0.75f;
        // A bell across the ring's line at 0.75 of the radius: 0.1 away from it the band is down
        // to exp(-2), about 0.14.
        const float band = std::exp(-d * d / 0.005f);
        // A faint fill inside the ring only, from 0.025 in the middle to 0.1 at the line; outside,
        // the band fades alone.
        const float inner = d < 0.0f ? 0.1f * (1.0f + d) : 0.0f;
        return vec4(1.0f, 1.0f, 1.0f, std::clamp(band + inner, 0.0f, 1.0f));
    });
    return image;
}

// A strip of paper, a little tilted and lit along one side.
std::shared_ptr<const Image> ConfettiPiece() {
    static const auto image = Picture("Confetti", 32, [](float u, float v) {
        const float c = std::cos(0.5f);
        const float s = std::sin(0.5f);
        // Turns the point by half a radian, which tilts the strip drawn in x and y. Its half sizes
        // of 0.8 and 0.4 put the corners at 0.89 from the middle, so no tilt could push them out
        // of the picture.
        const float x = c * u - s * v;
        const float y = s * u + c * v;
        const float d = std::max(std::fabs(x) - 0.8f, std::fabs(y) - 0.4f);
        const float light = y < 0.0f ? 1.0f : 0.82f;
        return vec4(light, light, light, Edge(d, 0.12f));
    });
    return image;
}

// The swipe hint: a white arrow pointing up with a soft shadow to its lower
// right, in a picture of the sprite's own proportions (1.2 × 1.5).
std::shared_ptr<const Image> SwipeArrow() {
    static const auto image = Picture("SwipeArrow", 96, 120, [](float u, float v) {
        // The signed distance to the arrow, negative inside: the smaller of the distances to the
        // head and to the shaft is that of the two joined.
        auto arrow = [](glm::vec2 p) {
            const float head = PolygonDistance({{0.0f, 0.68f}, {-0.5f, 0.1f}, {0.5f, 0.1f}}, p);
            // The shaft is a box round (0, -0.24) with half sizes 0.19 and 0.38. It is shrunk by
            // 0.08 here and the distance lowered by 0.08 below, which rounds its corners. Its top
            // at y = 0.14 reaches past the head's base at 0.1, so no gap shows.
            const glm::vec2 q = glm::abs(p - glm::vec2(0.0f, -0.24f)) - glm::vec2(0.19f, 0.38f) + 0.08f;
            const float shaft = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - 0.08f;
            return std::min(head, shaft);
        };
        // Changes to the sprite's own units, 1.2 wide and 1.5 tall with y upwards, so the arrow is
        // not stretched by the picture's shape.
        const glm::vec2 p(u * 0.6f, -v * 0.75f);
        const float body = arrow(p);
        // Moving the sample point by (-0.05, 0.07) moves the shadow the opposite way, to the lower
        // right. The 0.02 makes it a little slimmer than the arrow, the wide edge of 0.16 blurs
        // it, and 0.35 is its strongest alpha.
        const float shadow = Edge(arrow(p - glm::vec2(0.05f, -0.07f)) + 0.02f, 0.16f) * 0.35f;
        const float cover = Edge(body, 0.025f);
        // A little grey along the edge, so the white reads on pale cells.
        const float shade = body > -0.035f ? 0.84f : 1.0f - 0.06f * (p.y < 0.0f ? -p.y : 0.0f);
        // The arrow lies over its shadow, which counts only where the arrow leaves room: a cover
        // of 0.5 and a shadow of 0.3 give 0.5 + 0.3 * 0.5 = 0.65.
        const float alpha = cover + shadow * (1.0f - cover);
        // The two colours are weighted by their share of alpha, since the colour is stored
        // unmultiplied: with that 0.65 the arrow has 0.77 and the shadow 0.23. Where alpha is 0
        // the division is skipped and the colour is white.
        const glm::vec3 rgb = alpha > 0.0f ? glm::vec3(shade) * cover / alpha +
                                                 glm::vec3(0.05f, 0.08f, 0.2f) * shadow * (1.0f - cover) / alpha
                                           : glm::vec3(1.0f);
        return vec4(rgb, alpha);
    });
    return image;
}

// Settings for one effect, from a still start: what is not set neither moves
// nor emits beyond the burst.
struct Particles {
    std::shared_ptr<const Image> sprite{};
    int burst = 0;
    float emissionRate = 0.0f;
    float duration = 0.1f;
    // Also makes the effect start by itself; see the end of Effect.
    bool loop = false;
    float lifetime = 0.5f;
    float speed = 0.0f;
    float size = 0.3f;
    // A factor on `size`, not a size of its own: the smoke's 0.55 with 1.8 ends at 0.99, and
    // values below 1 shrink.
    float endSize = 0.2f;
    vec4 startColor{1.0f};
    // Clear by default, so particles fade away over their life unless an effect sets another end.
    vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<vec4> palette{};
    glm::vec3 gravity{0.0f};
    float damping = 0.0f;
    float radius = 0.0f;
    // Smoke at 4 is drawn under the default of 5, the sparkles and zaps at 6 and 7 over it, and
    // the effects meant for a whole screen or a menu at 20.
    int sortingOrder = 5;
    int most = 500;
};

Entry Effect(const std::string& resource, const Particles& settings) {
    // The object's name is what follows the last slash: "_Effects/Smoke" gives "Smoke". Without a
    // slash rfind returns npos, which plus 1 wraps to 0, and the whole name is kept.
    const std::string name = resource.substr(resource.rfind('/') + 1);
    // The settings are captured by value, as the struct passed in is a temporary that is gone when
    // the entry is used. Objects made from one entry share its picture.
    return {resource, [name, settings](Scene& s, SceneObject* p) -> SceneObject& {
                SceneObject& object = s.CreateObject(name, p);
                ParticleSystem& effect = object.AddComponent<ParticleSystem>();
                // A field added to Particles has no effect until it is copied here as well.
                effect.sprite = settings.sprite;
                effect.burst = settings.burst;
                effect.emissionRate = settings.emissionRate;
                effect.duration = settings.duration;
                effect.loop = settings.loop;
                effect.startLifetime = settings.lifetime;
                effect.startSpeed = settings.speed;
                effect.startSize = settings.size;
                effect.endSizeFactor = settings.endSize;
                effect.startColor = settings.startColor;
                effect.endColor = settings.endColor;
                effect.palette = settings.palette;
                effect.gravity = settings.gravity;
                effect.damping = settings.damping;
                effect.shapeRadius = settings.radius;
                effect.sortingOrder = settings.sortingOrder;
                effect.maxParticles = settings.most;
                // A looping effect runs while it is active: from now, and each time it is enabled again.
                effect.playOnAwake = settings.loop;
                // Started by hand once every setting is in place, as the component was added
                // before playOnAwake was set. Under an inactive parent nothing starts yet.
                if (settings.loop && object.ActiveInHierarchy()) effect.Play();
                return object;
            }};
}

}  // namespace

// The particle pictures are asked for while this list is built, but the swipe arrow only inside
// its entry's lambda, when a hint is first made.
std::vector<Entry> EffectResources::Entries() {
    const vec4 gold(1.0f, 0.86f, 0.4f, 1.0f);
    // Shared by ZapCharge and ZapHit, so that the charge and the strike match in colour.
    const std::vector<vec4> electric = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.5f, 1.0f}, {0.75f, 0.9f, 1.0f, 1.0f}};
    std::vector<Entry> entries;
    // Board effects: a cell is about a world unit.
    entries.push_back(Effect("_Effects/CollectedGlow", {.sprite = SoftGlow(),
                                                        .lifetime = 0.35f,
                                                        .size = 1.5f,
                                                        .endSize = 1.3f,
                                                        .startColor = {1.0f, 1.0f, 0.92f, 0.8f},
                                                        .endColor = {1.0f, 1.0f, 1.0f, 0.0f}}));
    // Like the glow above, it sets neither a burst nor a rate, so the number of particles is left
    // to the code that uses it.
    entries.push_back(Effect("_Effects/CollectedSparkle", {.sprite = Twinkle(),
                                                           .lifetime = 0.55f,
                                                           .speed = 1.8f,
                                                           .size = 0.45f,
                                                           .endSize = 0.15f,
                                                           .startColor = {1.0f, 0.98f, 0.8f, 1.0f},
                                                           .endColor = {1.0f, 0.85f, 0.4f, 0.0f},
                                                           .gravity = {0.0f, -1.0f, 0.0f},
                                                           .damping = 3.0f,
                                                           .radius = 0.2f,
                                                           .sortingOrder = 6}));
    // Hot yellow-white puffs that fly out, redden and shrink within the cell.
    entries.push_back(Effect("_Effects/Explosion", {.sprite = Blob(),
                                                    .burst = 20,
                                                    .lifetime = 0.42f,
                                                    .speed = 3.2f,
                                                    .size = 0.62f,
                                                    .endSize = 0.15f,
                                                    .startColor = {1.0f, 1.0f, 0.9f, 1.0f},
                                                    .endColor = {1.0f, 0.35f, 0.2f, 0.0f},
                                                    .palette = {{1.0f, 0.95f, 0.55f, 1.0f},
                                                                {1.0f, 0.72f, 0.25f, 1.0f},
                                                                {1.0f, 0.5f, 0.2f, 1.0f},
                                                                {1.0f, 1.0f, 1.0f, 1.0f}},
                                                    .gravity = {0.0f, 1.0f, 0.0f},
                                                    .damping = 6.0f,
                                                    .radius = 0.15f}));
    // Grows while it fades and drifts up, as its gravity points upwards. Its order of 4 keeps it
    // behind an explosion in the same place.
    entries.push_back(Effect("_Effects/Smoke", {.sprite = Puff(),
                                                .burst = 9,
                                                .lifetime = 0.9f,
                                                .speed = 1.4f,
                                                .size = 0.55f,
                                                .endSize = 1.8f,
                                                .startColor = {0.85f, 0.86f, 0.9f, 0.7f},
                                                .endColor = {0.75f, 0.76f, 0.8f, 0.0f},
                                                .gravity = {0.0f, 0.6f, 0.0f},
                                                .damping = 3.0f,
                                                .radius = 0.15f,
                                                .sortingOrder = 4}));
    // Rings that spread from under the portal's own ring (0.45 across at scale 1) out past its cell.
    entries.push_back(
        Effect("_Portal/PortalBurstParticles", {.sprite = Ring(),
                                                .burst = 3,
                                                .lifetime = 0.45f,
                                                .size = 1.2f,
                                                .endSize = 2.5f,
                                                .startColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                                .endColor = {1.0f, 1.0f, 1.0f, 0.0f},
                                                .palette = {{0.35f, 0.65f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.2f, 1.0f}}}));
    // The one looping effect here, so it runs for as long as its object is active. At 60 a second
    // and 0.22 s of life about 13 twinkles are alive at once; the strong damping holds them near
    // the charged spot in spite of their speed.
    entries.push_back(Effect("_Effects/ZapCharge", {.sprite = Twinkle(),
                                                    .emissionRate = 60.0f,
                                                    .loop = true,
                                                    .lifetime = 0.22f,
                                                    .speed = 3.5f,
                                                    .size = 0.4f,
                                                    .endSize = 0.15f,
                                                    .startColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                                    .endColor = {1.0f, 0.9f, 0.4f, 0.0f},
                                                    .palette = electric,
                                                    .damping = 8.0f,
                                                    .radius = 0.35f,
                                                    .sortingOrder = 7}));
    // The single strike to go with the charge: 28 twinkles at once from almost one point, faster
    // and less damped, so they fly further out.
    entries.push_back(Effect("_Effects/ZapHit", {.sprite = Twinkle(),
                                                 .burst = 28,
                                                 .lifetime = 0.35f,
                                                 .speed = 6.0f,
                                                 .size = 0.5f,
                                                 .endSize = 0.2f,
                                                 .startColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                                 .endColor = {1.0f, 0.9f, 0.4f, 0.0f},
                                                 .palette = electric,
                                                 .damping = 6.0f,
                                                 .radius = 0.1f,
                                                 .sortingOrder = 7}));
    // Round an egg about 1.25 to 2 units tall.
    entries.push_back(Effect("_Effects/GoalSparkle", {.sprite = Twinkle(),
                                                      .burst = 10,
                                                      .emissionRate = 20.0f,
                                                      .duration = 0.8f,
                                                      .lifetime = 0.9f,
                                                      .speed = 0.6f,
                                                      .size = 0.35f,
                                                      .endSize = 0.1f,
                                                      .startColor = gold,
                                                      .endColor = {1.0f, 0.75f, 0.3f, 0.0f},
                                                      .gravity = {0.0f, 0.6f, 0.0f},
                                                      .damping = 1.0f,
                                                      .radius = 0.8f}));
    // Over the whole screen, from just in front of the camera (its view about 12 units tall).
    entries.push_back(Effect("_Effects/Confettis", {.sprite = ConfettiPiece(),
                                                    .burst = 150,
                                                    .lifetime = 3.2f,
                                                    .speed = 11.0f,
                                                    .size = 0.22f,
                                                    .endSize = 0.8f,
                                                    .startColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                                    .endColor = {1.0f, 1.0f, 1.0f, 0.3f},
                                                    .palette = {{1.0f, 0.3f, 0.35f, 1.0f},
                                                                {1.0f, 0.8f, 0.2f, 1.0f},
                                                                {0.3f, 0.8f, 0.4f, 1.0f},
                                                                {0.3f, 0.6f, 1.0f, 1.0f},
                                                                {0.8f, 0.4f, 1.0f, 1.0f},
                                                                {1.0f, 0.55f, 0.2f, 1.0f}},
                                                    .gravity = {0.0f, -3.0f, 0.0f},
                                                    .damping = 1.4f,
                                                    .sortingOrder = 20}));
    // Gives 15 twinkles at once and then 40 a second for 2.5 s, about 115 in all and well under
    // the default limit of 500. The last ones fade about 3.4 s after the start.
    entries.push_back(Effect("_Effects/Sparkle", {.sprite = Twinkle(),
                                                  .burst = 15,
                                                  .emissionRate = 40.0f,
                                                  .duration = 2.5f,
                                                  .lifetime = 0.9f,
                                                  .speed = 0.3f,
                                                  .size = 0.5f,
                                                  .endSize = 0.1f,
                                                  .startColor = gold,
                                                  .endColor = {1.0f, 0.8f, 0.35f, 0.0f},
                                                  .radius = 4.5f,
                                                  .sortingOrder = 20}));
    // Round the menu's play button, a unit and a half across.
    entries.push_back(
        Effect("_Effects/PlayBurst", {.sprite = FivePointStar(),
                                      .burst = 18,
                                      .lifetime = 0.6f,
                                      .speed = 4.0f,
                                      .size = 0.35f,
                                      .endSize = 0.15f,
                                      .startColor = {1.0f, 1.0f, 1.0f, 1.0f},
                                      .endColor = {1.0f, 1.0f, 1.0f, 0.0f},
                                      .palette = {gold, {1.0f, 1.0f, 0.85f, 1.0f}, {1.0f, 0.6f, 0.75f, 1.0f}},
                                      .gravity = {0.0f, -2.0f, 0.0f},
                                      .damping = 4.0f,
                                      .radius = 0.3f,
                                      .sortingOrder = 20}));

    // A text object, not a particle effect. It is made without any words: whoever creates it
    // writes them.
    entries.push_back({"_Effects/ScoreAdded", [](Scene& s, SceneObject* p) -> SceneObject& {
                           SceneObject& object = s.CreateObject("ScoreAdded", p);
                           platform::TextRenderer& text = object.AddComponent<platform::TextRenderer>();
                           text.fontSize = 0.45f;
                           text.weight = platform::FontWeight::Bold;
                           text.sortingOrder = 12;
                           TextOutline::Add(text, glm::vec4(0.12f, 0.1f, 0.25f, 0.85f), 0.03f);
                           // A soft light plate behind a board's message, so its dark letters
                           // read over dark stones as over pale cells (shown by who writes one).
                           SceneObject& plate = Sprite(s, &object, "Plate", UiSprites::SoftShadow(), {1.0f, 1.0f},
                                                       glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 11);
                           // A little further from the camera than the text, and one sorting step
                           // below it, 11 against 12, so the plate stays behind the letters.
                           plate.localPosition = {0.0f, 0.0f, 0.01f};
                           // Inactive and also fully clear, so showing the plate takes both
                           // SetActive and a colour with some alpha. It is made one unit square,
                           // to be fitted to the message.
                           plate.SetActive(false);
                           return object;
                       }});
    // The size has the picture's proportions, 1.2 / 1.5 = 96 / 120 = 0.8. Changing one without the
    // other, or without the scaling in SwipeArrow, would distort the arrow. Its order of 15 puts
    // it over the score text and the board effects.
    entries.push_back({"_Views/SwipeHint", [](Scene& s, SceneObject* p) -> SceneObject& {
                           return Sprite(s, p, "SwipeHint", SwipeArrow(), {1.2f, 1.5f}, WHITE, 15);
                       }});
    return entries;
}

}  // namespace quillmere
