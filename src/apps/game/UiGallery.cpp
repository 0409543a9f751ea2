#include "apps/game/UiGallery.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"
#include "resources/PrimaryButton.h"

namespace quillmere {
namespace {

using platform::HorizontalAlignment;
using platform::RectTransform;
using platform::SceneObject;
using platform::UiText;
using platform::VerticalAlignment;

const glm::vec4 INK{0.15f, 0.22f, 0.38f, 1.0f};

RectTransform& Box(platform::Scene& scene, SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                   glm::vec4 color) {
    RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    if (color.a > 0.0f) rect.Object().AddComponent<platform::UiImage>().color = color;
    return rect;
}

UiText& Text(RectTransform& rect, const std::string& text, float size, platform::FontWeight weight) {
    UiText& ui = rect.Object().AddComponent<UiText>();
    ui.text = text;
    ui.fontSize = size;
    ui.weight = weight;
    ui.color = INK;
    ui.spriteSheet.push_back(GameResources::CoinIcon());
    return ui;
}

}  // namespace

void UiGallery::Build(platform::Scene& scene) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponent<platform::Camera>().backgroundColor = {0.56f, 0.8f, 0.96f, 1.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<platform::Canvas>();
    // The dimmed background and the panel.
    RectTransform& dim = scene.CreateObject("Dim", &canvasObject).AddComponent<RectTransform>();
    dim.Stretch();
    dim.Object().AddComponent<platform::UiImage>().color = {0.1f, 0.12f, 0.2f, 0.35f};
    SceneObject& panel = Box(scene, canvasObject, "Panel", {0.0f, -120.0f}, {960.0f, 1680.0f}, glm::vec4(1.0f)).Object();

    RectTransform& ribbon = Box(scene, panel, "Header", {0.0f, 0.0f}, {960.0f, 150.0f}, {0.98f, 0.55f, 0.42f, 1.0f});
    UiText& header = Text(ribbon, "Level 12", 84.0f, platform::FontWeight::Bold);
    header.color = glm::vec4(1.0f);

    UiText& body = Text(Box(scene, panel, "Body", {0.0f, -190.0f}, {840.0f, 330.0f}, {0.95f, 0.97f, 1.0f, 1.0f}),
                        "Slide a row or a column to line up three gems of a kind. Every move counts, so plan ahead!\n"
                        "Collect <sprite=0> coins on the way.",
                        46.0f, platform::FontWeight::Regular);
    body.lineSpacing = 1.1f;

    const struct {
        const char* name;
        float x;
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        const char* text;
    } corners[] = {
        {"LeftTop", -215.0f, HorizontalAlignment::Left, VerticalAlignment::Top, "Left and top,\nwrapped to the box"},
        {"RightBottom", 215.0f, HorizontalAlignment::Right, VerticalAlignment::Bottom, "Right and bottom, wrapped to the box"},
    };
    for (const auto& corner : corners) {
        RectTransform& box = Box(scene, panel, corner.name, {corner.x, -560.0f}, {410.0f, 230.0f}, {0.95f, 0.97f, 1.0f, 1.0f});
        RectTransform& inset = scene.CreateObject("Text", &box.Object()).AddComponent<RectTransform>();
        inset.Stretch();
        inset.sizeDelta = {-40.0f, -30.0f};
        UiText& ui = Text(inset, corner.text, 40.0f, platform::FontWeight::Regular);
        ui.horizontalAlignment = corner.horizontal;
        ui.verticalAlignment = corner.vertical;
    }
    UiText& shrunk = Text(Box(scene, panel, "Shrunk", {0.0f, -830.0f}, {840.0f, 110.0f}, {0.95f, 0.97f, 1.0f, 1.0f}),
                          "A long line shrinks step by step until it fits its box", 64.0f, platform::FontWeight::Regular);
    shrunk.wrap = false;
    shrunk.shrinkToFit = true;
    Text(Box(scene, panel, "Coins", {-215.0f, -980.0f}, {410.0f, 120.0f}, glm::vec4(0.0f)), "<sprite=0> 1250", 80.0f,
         platform::FontWeight::Bold);
    Text(Box(scene, panel, "Score", {215.0f, -980.0f}, {410.0f, 120.0f}, glm::vec4(0.0f)), "Score 8400", 64.0f,
         platform::FontWeight::Bold);

    // The buttons: go, buy, close, and a go button held down to show the sink.
    const struct {
        const char* name;
        const char* label;
        PrimaryButton::Kind kind;
        glm::vec2 at;
        bool held;
    } buttons[] = {
        {"Play", "Play", PrimaryButton::Kind::Go, {-230.0f, -1160.0f}, false},
        {"Pressed", "Pressed", PrimaryButton::Kind::Go, {230.0f, -1160.0f}, true},
        {"Buy", "Buy", PrimaryButton::Kind::Buy, {-230.0f, -1340.0f}, false},
        {"Close", "Close", PrimaryButton::Kind::Close, {230.0f, -1340.0f}, false},
    };
    for (const auto& b : buttons) {
        platform::Button& button = PrimaryButton::Create(scene, panel, b.name, b.label, b.kind, {400.0f, 140.0f});
        RectTransform* rect = button.Object().GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = b.at;
        if (b.held) button.SetHeld(true);
    }
}

}  // namespace quillmere
