#include "views/night/NightTimeView.h"

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "game/Game.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {

namespace {

constexpr glm::vec4 NIGHT_COLOR{14.0f / 255.0f, 30.0f / 255.0f, 58.0f / 255.0f, 1.0f};
// Without a "Background" in the scene the sky hangs from the camera, just in
// front of the day's sky (80 units out).
constexpr float SKY_DISTANCE = 79.0f;
constexpr float NIGHT_ENDS_FADE = 2.0f;  // s, the night's music

void Collect(platform::SceneObject& object, std::vector<platform::SpriteRenderer*>& pictures) {
    if (auto* picture = object.GetComponent<platform::SpriteRenderer>()) pictures.push_back(picture);
    for (platform::SceneObject* child : object.Children()) Collect(*child, pictures);
}

}  // namespace

void NightTimeView::Create() {
    platform::Scene& scene = GetScene();
    if (platform::SceneObject* canvas = scene.Find("Canvas")) {
        auto plane = [&](float alpha) -> platform::UiImage& {
            platform::SceneObject& object = scene.CreateObject("NightTime", canvas);
            object.AddComponent<platform::RectTransform>().Stretch();
            platform::UiImage& image = object.AddComponent<platform::UiImage>();
            image.color = {NIGHT_COLOR.r, NIGHT_COLOR.g, NIGHT_COLOR.b, alpha};
            image.raycastTarget = false;
            return image;
        };
        backgroundPlane = &plane(BACKGROUND_ALPHA);
        foregroundPlane = &plane(FOREGROUND_ALPHA);
        KeepPlanesInPlace();
    }
    nightSky = game->InstantiateResource("_NightSky/NightSky");
    if (nightSky != nullptr) {
        if (platform::SceneObject* background = scene.Find("Background")) {
            nightSky->SetParent(background, false);
        } else if (platform::Camera* camera = platform::Camera::Main(scene)) {
            nightSky->SetParent(&camera->Object(), false);
            nightSky->localPosition = {0.0f, 0.0f, SKY_DISTANCE};
        }
        Collect(*nightSky, skyPictures_);
        twinkles_ = nightSky->GetComponentInChildren<platform::ParticleSystem>(true);
    }
    SetNightTime(game->data.isNightTime(), false, 4.0f);
    if (isNight && game->audio != nullptr) game->audio->Play(AudioEvents::NIGHT_FALLS, true);
}

void NightTimeView::ViewChanged(View view, bool /*animate*/) {
    // Screens loaded since put themselves first under the canvas too (beneath the other pop-ups):
    // the tints take their places back around them.
    KeepPlanesInPlace();
    if (view == View::Menu) {
        if (game->data.isNightTime() != isNight) SetNightTime(game->data.isNightTime(), true, 4.0f);
    } else if (view == View::Level || view == View::Profile) {
        SetNightTime(false, true, 1.0f);
    }
}

void NightTimeView::KeepPlanesInPlace() {
    platform::SceneObject* canvas = backgroundPlane != nullptr ? backgroundPlane->Object().Parent() : nullptr;
    if (canvas == nullptr) return;
    // Under the whole interface, so the world behind it darkens.
    if (canvas->Children().front() != &backgroundPlane->Object()) backgroundPlane->Object().SetSiblingIndex(0);
    // Over the safe area's controls, under the pop-ups that come after them.
    platform::SceneObject* safeArea = canvas->Find("SafeArea");
    if (safeArea == nullptr || foregroundPlane == nullptr) return;
    const int safe = safeArea->SiblingIndex();
    const int at = foregroundPlane->Object().SiblingIndex();
    // Taken out from before the safe area, the plane's own place no longer counts.
    if (at != safe + 1) foregroundPlane->Object().SetSiblingIndex(at < safe ? safe : safe + 1);
}

void NightTimeView::Show(bool shown) {
    for (platform::UiImage* plane : {backgroundPlane, foregroundPlane}) {
        if (plane != nullptr) plane->Object().SetActive(shown);
    }
    if (nightSky != nullptr) nightSky->SetActive(shown);
}

void NightTimeView::SetDarkness(float a) {
    darkness_ = a;
    if (backgroundPlane != nullptr) backgroundPlane->color.a = a * BACKGROUND_ALPHA;
    if (foregroundPlane != nullptr) foregroundPlane->color.a = a * FOREGROUND_ALPHA;
    for (platform::SpriteRenderer* picture : skyPictures_) picture->color.a = a;
}

void NightTimeView::SetNightTime(bool night, bool animate, float time) {
    if (animate && night == isNight) return;
    isNight = night;
    StopRoutine(animation);
    if (!animate) {
        SetDarkness(night ? 1.0f : 0.0f);
        Show(night);
        return;
    }
    // Either fade starts from the darkness shown, so one that turns back midway does not jump.
    if (night) {
        if (game->audio != nullptr) game->audio->Play(AudioEvents::NIGHT_FALLS, true);
        Show(true);
        if (twinkles_ != nullptr) twinkles_->Play();
        animation = AnimationExtensions::Animate(
            *this, [this](float a) { SetDarkness(a); }, darkness_, 1.0f, time, 0.0f, Easing::Circular::Out);
        return;
    }
    if (game->audio != nullptr) game->audio->FadeOut(AudioEvents::NIGHT_FALLS, NIGHT_ENDS_FADE);
    if (!game->data.isNightTime()) game->Play(AudioEvents::NIGHT_ENDS);
    if (twinkles_ != nullptr) {
        twinkles_->Stop();
        twinkles_->Clear();
    }
    animation = AnimationExtensions::Animate(
        *this, [this](float a) { SetDarkness(a); }, darkness_, 0.0f, time * 0.5f, 0.0f, Easing::Circular::Out,
        [this]() { Show(false); });
}

}  // namespace quillmere
