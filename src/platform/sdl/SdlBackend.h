#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/loop/Backend.h"
#include "platform/render/Image.h"

struct SDL_Window;

namespace quillmere::platform {

class GlRenderer;

// The window back end: an SDL2 window with an OpenGL ES 3.0 context, mouse,
// touch and keys into the input, the scene drawn each frame. With `hidden`
// and SDL's "offscreen" video driver it renders without any display (Mesa's
// software renderer), for screenshots in CI.
class SdlBackend final : public Backend {
public:
    struct Options {
        std::string title = "Quillmere";
        int width = 540;   // window size in pixels
        int height = 960;
        bool hidden = false;
        float fixedFrameTime = 0.0f;  // seconds; 0 measures real frames and paces to the target rate
    };

    // Null, with a log line, when no window or GL ES 3.0 context can be made.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool PollEvents(Input& input) override;
    float NextFrameTime(int targetFrameRate) override;
    float FirstFrameTime(int targetFrameRate) override;
    void Render(const Scene& scene) override;

    // The next rendered frame is also read back (before it is shown) and,
    // when `path` is not empty, written there as a PNG.
    void RequestCapture(std::string path = {});
    const Image& LastCapture() const { return *capture_; }
    bool CaptureWritten() const { return captureWritten_; }
    glm::ivec2 DrawableSize() const;
    const GlRenderer& Renderer() const { return *renderer_; }

private:
    SdlBackend() = default;

    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::uint64_t lastCounter_ = 0;
    bool captureRequested_ = false;
    bool captureWritten_ = false;
    std::string capturePath_;
    std::unique_ptr<Image> capture_;
};

}  // namespace quillmere::platform
