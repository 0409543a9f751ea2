/*
 * Shows a short text on a panel that slides in, waits and slides out, using two chained tweens.
 * Show() sets the text and starts the slide; ShowDynamic() does the same and then leaves a
 * function that Update() asks for fresh text. The end of the second tween hides the panel and
 * drops that function.
 */
#include "game/Dialog.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

Dialog* Dialog::Create(Game& game) {
    platform::SceneObject* view = game.InstantiateResource("_Views/DisplayMessage");
    if (view == nullptr) return nullptr;
    if (platform::SceneObject* canvas = game.GetScene().Find("Canvas")) view->SetParent(canvas, false);
    Dialog& dialog = view->AddComponent<Dialog>();
    dialog.game = &game;
    dialog.displayMessageView = view;
    platform::SceneObject* panel = view->Find("SafeArea/DisplayMessage");
    // Without the panel the dialog is still returned, but `displayMessage` stays null and Show()
    // does nothing.
    if (panel != nullptr) {
        dialog.displayMessage = panel->GetComponent<platform::RectTransform>();
        if (platform::SceneObject* text = panel->FindRecursive("DisplayMessageText")) {
            dialog.displayMessageText = text->GetComponent<platform::UiText>();
        }
        panel->SetActive(false);
    }
    return &dialog;
}

void Dialog::Show(const std::string& message, float time) {
    // Drops the last message's text function, or Update() would overwrite the new text with it.
    dynamicMessage = {};
    if (displayMessage == nullptr) return;
    displayMessage->Object().SetActive(true);
    displayMessageView->SetAsLastSibling();
    if (displayMessageText != nullptr) displayMessageText->text = message;
    Animate(time);
}

void Dialog::ShowDynamic(std::function<std::string()> message, float time) {
    Show(message ? message() : std::string(), time);
    // Set after Show(), which clears it.
    dynamicMessage = std::move(message);
}

bool Dialog::IsShown() const { return displayMessage != nullptr && displayMessage->Object().ActiveSelf(); }

const std::string& Dialog::Text() const {
    static const std::string none;
    return displayMessageText != nullptr ? displayMessageText->text : none;
}

void Dialog::Update() {
    if (dynamicMessage && displayMessageText != nullptr) displayMessageText->text = dynamicMessage();
}

void Dialog::Animate(float time) {
    game->Play(AudioEvents::DISPLAY_MESSAGE);
    // Also cancels the old tween's ending, which would otherwise hide the panel under the new
    // message.
    StopRoutine(displayMessageAnimation);
    auto place = [this](glm::vec3 p) { displayMessage->anchoredPosition = {p.x, p.y}; };
    displayMessageAnimation = AnimationExtensions::Animate(
        *this, place, {0.0f, 500.0f, 0.0f}, {0.0f, -25.0f, 0.0f}, 0.2f, 0.0f, Easing::Circular::Out,
        [this, place, time]() {
            // The handle now names the slide out, so a new message can stop this half too. `time`
            // is its delay: Show(text, 2.0f) takes 0.2 s in, 2 s of rest and 0.2 s out.
            displayMessageAnimation = AnimationExtensions::Animate(
                *this, place, {0.0f, -25.0f, 0.0f}, {0.0f, 500.0f, 0.0f}, 0.2f, time, Easing::Circular::In, [this]() {
                    displayMessage->Object().SetActive(false);
                    dynamicMessage = {};
                });
        });
}

}  // namespace quillmere
