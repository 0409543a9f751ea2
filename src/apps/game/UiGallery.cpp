/*
 * Fills a scene with one fixed page of interface pieces: a camera, a canvas, a sky with two
 * clouds, and a pop-up holding texts, booster tiles and buttons. Build creates the parents first
 * and passes them to the helpers, which hang their own objects below. Place makes a positioned
 * rectangle, and Picture or Text then adds what is drawn to that rectangle's object. The code
 * keeps no state of its own; everything it makes belongs to the scene it is given.
 */
#include "apps/game/UiGallery.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/Badge.h"
#include "resources/GameResources.h"
#include "views/widgets/PopupPanel.h"
#include "views/widgets/PrimaryButton.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;

const glm::vec4 INK{0.15f, 0.22f, 0.38f, 1.0f};
const glm::vec4 TILE{0.9f, 0.95f, 1.0f, 1.0f};

// An element placed from its parent's top centre (y down is negative).
RectTransform& Place(platform::Scene& scene, SceneObject& parent, const std::string& name, glm::vec2 at,
                     glm::vec2 size) {
    RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    // Anchor and pivot are both the top centre, so `at` leads from the parent's top centre to this
    // element's own. At {-215, -910} with size {410, 120} it covers x from -420 to -10 and y from
    // -910 down to -1030. Equal anchors also make sizeDelta the full size rather than a difference
    // from the parent's.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

UiImage& Picture(RectTransform& rect, std::shared_ptr<const platform::Image> sprite, glm::vec4 color, bool sliced) {
    UiImage& image = rect.Object().AddComponent<UiImage>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.type = sliced ? UiImage::Type::Sliced : UiImage::Type::Simple;
    // Pictures are only decoration here, so they must not catch the pointer in place of a control
    // they overlap.
    image.raycastTarget = false;
    return image;
}

UiText& Text(RectTransform& rect, const std::string& text, float size, platform::FontWeight weight) {
    UiText& ui = rect.Object().AddComponent<UiText>();
    ui.text = text;
    ui.fontSize = size;
    ui.weight = weight;
    ui.color = INK;
    // The tag <sprite=0> picks by index, so the coin has to be the first entry of the sheet. Texts
    // without the tag carry the entry unused.
    ui.spriteSheet.push_back(GameResources::CoinIcon());
    return ui;
}

// A soft cloud of three overlapping discs, drifting on the sky behind the pop-up.
void Cloud(platform::Scene& scene, SceneObject& parent, glm::vec2 at, float size) {
    RectTransform& cloud = Place(scene, parent, "Cloud", at, {size * 2.2f, size});
    // Offsets and diameters are fractions of `size`, so a cloud scales as a whole. At 150 the left
    // puff sits at x -90 with a diameter of 105 and reaches to -142.5, inside the 330 wide parent.
    const struct { float x, y, d; } puffs[] = {{-0.6f, -0.25f, 0.7f}, {0.0f, 0.0f, 1.0f}, {0.62f, -0.3f, 0.62f}};
    for (const auto& p : puffs) {
        RectTransform& puff = scene.CreateObject("Puff", &cloud.Object()).AddComponent<RectTransform>();
        puff.anchoredPosition = {p.x * size, p.y * size};
        puff.sizeDelta = glm::vec2(p.d * size);
        Picture(puff, UiSprites::Disc(), glm::vec4(1.0f), false);
    }
}

// A booster slot: a pale rounded tile with a glossy gem and the count on its corner.
void BoosterTile(platform::Scene& scene, SceneObject& parent, const char* name, float x, glm::vec4 gem,
                 const std::string& count) {
    RectTransform& tile = Place(scene, parent, name, {x, 0.0f}, {200.0f, 200.0f});
    // Picture returns the image it added, which lets this one caller adjust a setting the others
    // leave at its default.
    Picture(tile, UiSprites::RoundedRect(), TILE, true).pixelsPerUnit = 1.5f;
    RectTransform& body = scene.CreateObject("Gem", &tile.Object()).AddComponent<RectTransform>();
    body.sizeDelta = glm::vec2(120.0f);
    Picture(body, UiSprites::Disc(), gem, false);
    RectTransform& gloss = scene.CreateObject("Gloss", &body.Object()).AddComponent<RectTransform>();
    // Both anchors at one inner point tie the highlight to a fraction of the gem: 0.34 and 0.68 of
    // 120 give 40.8 from the left and 81.6 from the bottom, the upper left part.
    gloss.anchorMin = gloss.anchorMax = {0.34f, 0.68f};
    gloss.sizeDelta = glm::vec2(34.0f);
    Picture(gloss, UiSprites::Disc(), {1.0f, 1.0f, 1.0f, 0.7f}, false);
    RectTransform& badge = Badge::Create(scene, tile.Object(), std::string(name) + "Count", count);
    // Replaces the badge's own anchors with the tile's top right corner; the negative offset then
    // pulls it 14 units inwards on both axes.
    badge.anchorMin = badge.anchorMax = {1.0f, 1.0f};
    badge.anchoredPosition = {-14.0f, -14.0f};
}

}  // namespace

void UiGallery::Build(platform::Scene& scene) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponent<platform::Camera>().backgroundColor = {0.56f, 0.8f, 0.96f, 1.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    RectTransform& sky = scene.CreateObject("Sky", &canvasObject).AddComponent<RectTransform>();
    // The sky takes the canvas's whole area, so the clouds' offsets count from the top centre of
    // the canvas.
    sky.Stretch();
    Cloud(scene, sky.Object(), {-300.0f, -90.0f}, 150.0f);
    Cloud(scene, sky.Object(), {330.0f, -1720.0f}, 120.0f);

    PopupPanel::Options options;
    options.header = "Level 12";
    options.bodyName = "LevelText";
    options.body =
        "Slide a row or a column to line up three gems of a kind. Every move counts, so plan ahead! "
        "Collect <sprite=0> coins on the way.";
    options.size = {960.0f, 1480.0f};
    const PopupPanel::Parts popup = PopupPanel::Create(scene, canvasObject, "LevelStart", options);
    SceneObject& panel = popup.popup->Object();
    // PopupPanel makes this text, not the Text helper above, so the coin for the <sprite=0> in the
    // body has to be added separately.
    popup.body->spriteSheet.push_back(GameResources::CoinIcon());
    // The body takes the top of the panel; pieces of the interface fill the rest.
    RectTransform* body = popup.body->Object().GetComponent<RectTransform>();
    // Raising the lower anchor to the top edge turns the height from stretched to fixed, which
    // makes the 330 below the real height. This counts on the upper anchor already being at 1.
    body->anchorMin.y = 1.0f;
    body->sizeDelta.y = 330.0f;

    RectTransform& caption = Place(scene, panel, "BoostersCaption", {0.0f, -560.0f}, {860.0f, 70.0f});
    Text(caption, "Boosters", 50.0f, platform::FontWeight::Bold);
    RectTransform& boosters = Place(scene, panel, "Boosters", {0.0f, -650.0f}, {860.0f, 200.0f});
    // Tiles 200 wide at a spacing of 260 leave gaps of 60. The counts have one, two and three
    // digits, to show the badge at each length.
    BoosterTile(scene, boosters.Object(), "Hammer", -260.0f, {0.98f, 0.42f, 0.36f, 1.0f}, "3");
    BoosterTile(scene, boosters.Object(), "Zap", 0.0f, {0.35f, 0.62f, 1.0f, 1.0f}, "12");
    BoosterTile(scene, boosters.Object(), "Shuffle", 260.0f, {0.62f, 0.45f, 0.95f, 1.0f}, "125");

    Text(Place(scene, panel, "Coins", {-215.0f, -910.0f}, {410.0f, 120.0f}), "<sprite=0> 1250", 80.0f,
         platform::FontWeight::Bold);
    Text(Place(scene, panel, "Score", {215.0f, -910.0f}, {410.0f, 120.0f}), "Score 8400", 64.0f,
         platform::FontWeight::Bold);

    // Small buttons stretched from the same pill as the big ones; one shown held.
    const struct {
        const char* name;
        const char* label;
        PrimaryButton::Kind kind;
        float x;
        bool held;
    } small[] = {
        {"Buy", "Buy 120", PrimaryButton::Kind::Buy, -215.0f, false},
        {"Pressed", "Pressed", PrimaryButton::Kind::Go, 215.0f, true},
    };
    for (const auto& b : small) {
        platform::Button& button = PrimaryButton::Create(scene, panel, b.name, b.label, b.kind, {340.0f, 110.0f});
        RectTransform* rect = button.Object().GetComponent<RectTransform>();
        // PrimaryButton::Create does not go through Place, so the same top centre anchoring is set
        // by hand. At x -215 and 215 with a width of 340, the pair spans -385 to -45 and 45 to
        // 385.
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {b.x, -1080.0f};
        // The held look is set directly, so it shows without a pointer pressing the button.
        if (b.held) button.SetHeld(true);
    }
    // These two are handed to the pop-up, which places them itself; no position is set here.
    PopupPanel::AddButton(scene, popup, "Close", "Close", PrimaryButton::Kind::Close);
    PopupPanel::AddButton(scene, popup, "Play", "Play", PrimaryButton::Kind::Go);
}

}  // namespace quillmere
