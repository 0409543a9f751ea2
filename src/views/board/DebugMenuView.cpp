/*
 * Builds a panel of scene objects under the canvas and wires its buttons to the game. Text typed
 * in the field goes through TypedLevel to ChangeLevel, and ShowLevel then writes the level the
 * game holds back over it. The three lower buttons act on the game directly and end in the same
 * ShowLevel, so the field follows game->data.level whichever button was pressed. The pointers set
 * in Create stay null when there is no canvas, which is why the other methods test them.
 */
#include "views/board/DebugMenuView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/Game.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "resources/UiSprites.h"
#include "views/widgets/PrimaryButton.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;

// Tall enough for all four rows: the last button starts 332 below the top and is 84 high, so it
// ends at 416 and leaves 54 free.
constexpr glm::vec2 PANEL{300.0f, 470.0f};
constexpr glm::vec2 BUTTON{260.0f, 84.0f};

// Anchor and pivot are both the middle of the top edge, so at.x moves the element's centre
// sideways and a more negative at.y moves its top further down the panel.
RectTransform& Element(platform::Scene& scene, SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

std::optional<int> DebugMenuView::TypedLevel(std::string_view text) {
    // Four characters at most keep the value within 9999, so std::stoi below can neither overflow
    // nor throw. "0042" gives 42; "-1" and "12a" give none.
    if (text.empty() || text.size() > 4) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

void DebugMenuView::Go() {
    if (levelInput == nullptr) return;
    // Text that is no level number changes nothing, and ShowLevel then replaces it with the
    // current level.
    if (const std::optional<int> level = TypedLevel(levelInput->text)) game->ChangeLevel(*level, false);
    ShowLevel();
}

void DebugMenuView::ShowLevel() {
    if (levelInput != nullptr) levelInput->text = std::to_string(game->data.level);
    // The label is an element of its own with its own text, so it is set along with the field.
    if (levelText != nullptr && levelInput != nullptr) levelText->text = levelInput->text;
}

void DebugMenuView::Create() {
    platform::Scene& scene = GetScene();
    SceneObject* canvas = scene.Find("Canvas");
    if (canvas == nullptr) return;
    RectTransform& root = scene.CreateObject("DebugMenu", canvas).AddComponent<RectTransform>();
    // Anchored and pivoted at the canvas's top right corner, so the negative offsets lead inwards
    // from that corner.
    root.anchorMin = root.anchorMax = root.pivot = {1.0f, 1.0f};
    root.anchoredPosition = {-24.0f, -300.0f};
    root.sizeDelta = PANEL;
    auto& plate = root.Object().AddComponent<platform::UiImage>();
    plate.sprite = UiSprites::RoundedRect();
    plate.type = platform::UiImage::Type::Sliced;
    plate.pixelsPerUnit = 2.0f;
    plate.color = {0.1f, 0.14f, 0.28f, 0.82f};
    panel = &root.Object();

    // The level number, and "Go" beside it.
    RectTransform& field = Element(scene, *panel, "DebugLevelInput", {-62.0f, -20.0f}, {136.0f, 84.0f});
    auto& box = field.Object().AddComponent<platform::UiImage>();
    box.sprite = UiSprites::RoundedRect();
    box.type = platform::UiImage::Type::Sliced;
    box.pixelsPerUnit = 3.0f;
    levelInput = &field.Object().AddComponent<platform::InputField>();
    levelInput->characterLimit = 4;
    levelInput->text = std::to_string(game->data.level);
    RectTransform& shown = scene.CreateObject("Text", &field.Object()).AddComponent<RectTransform>();
    shown.Stretch();
    auto& digits = shown.Object().AddComponent<platform::UiText>();
    digits.text = levelInput->text;
    digits.fontSize = 44.0f;
    digits.weight = platform::FontWeight::Bold;
    digits.wrap = false;
    digits.color = {0.15f, 0.22f, 0.38f, 1.0f};
    levelText = &digits;

    // The field covers x from -130 to 6 and this button 27 to 137, which leaves 21 between them.
    const glm::vec2 goSize{110.0f, 84.0f};
    RectTransform& go = Element(scene, *panel, "DebugGo", {82.0f, -20.0f}, goSize);
    PrimaryButton::Build(scene, go.Object(), "Go", PrimaryButton::Kind::Go).AddListener([this]() { Go(); });

    const struct {
        const char* name;
        const char* label;
        PrimaryButton::Kind kind;
        void (*press)(Game&);
    } buttons[] = {
        {"DebugPrevious", "Previous", PrimaryButton::Kind::Close, [](Game& g) { g.PreviousLevel(false); }},
        {"DebugNext", "Next", PrimaryButton::Kind::Close, [](Game& g) { g.NextLevel(false); }},
        {"DebugEndLevel", "End level", PrimaryButton::Kind::Buy, [](Game& g) { g.EndLevel(true); }},
    };
    // 20 of margin, the 84 high first row and a gap of 20 make 124; each further row adds 84 + 20
    // = 104.
    float y = -124.0f;
    for (const auto& b : buttons) {
        RectTransform& rect = Element(scene, *panel, b.name, {0.0f, y}, BUTTON);
        // Copied out of the table, which is gone by the time the button is pressed.
        auto press = b.press;
        PrimaryButton::Build(scene, rect.Object(), b.label, b.kind).AddListener([this, press]() {
            press(*game);
            ShowLevel();
        });
        y -= 104.0f;
    }
}

}  // namespace quillmere
