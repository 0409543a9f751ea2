#pragma once

#include <vector>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class ParticleSystem;
class SpriteRenderer;
class UiImage;
}  // namespace platform

// Night over the menu while every flower sleeps: a deep blue tint under the
// interface (over the world) and a lighter one over the safe area's
// controls, and the starry sky behind the garden. The board and the profile
// are never dark; the menu follows the saved game when it comes on top.
class NightTimeView final : public BaseView, public INightTimeView {
public:
    static constexpr float BACKGROUND_ALPHA = 180.0f / 255.0f;
    static constexpr float FOREGROUND_ALPHA = 70.0f / 255.0f;

    platform::UiImage* backgroundPlane = nullptr;
    platform::UiImage* foregroundPlane = nullptr;
    platform::SceneObject* nightSky = nullptr;
    bool isNight = false;
    platform::RoutineHandle animation;

    void Create() override;
    void ViewChanged(View view, bool animate) override;
    void SetNightTime(bool night, bool animate, float time) override;

    // How far night has come, 0 (day) … 1, as the tints and the sky show it.
    float Darkness() const { return darkness_; }

private:
    void Show(bool shown);
    void KeepPlanesInPlace();
    void SetDarkness(float a);

    float darkness_ = 0.0f;
    std::vector<platform::SpriteRenderer*> skyPictures_;  // the sky and its moon
    platform::ParticleSystem* twinkles_ = nullptr;
};

}  // namespace quillmere
