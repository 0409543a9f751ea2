#pragma once

#include "platform/scene/Component.h"

namespace quillmere::platform {

// The ear of the scene: its volume scales every sound (0 silences all
// without stopping anything). A scene has one.
class AudioListener final : public Component {
public:
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0 … 1

protected:
    void OnEnable() override;

private:
    float volume_ = 1.0f;
};

}  // namespace quillmere::platform
