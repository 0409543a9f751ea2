#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/loop/Backend.h"
#include "platform/render/Image.h"

struct SDL_Window;
struct _SDL_GameController;

namespace quillmere::platform {

class GlRenderer;
enum class Key;

// The window back end: an SDL2 window with an OpenGL ES 3.0 context; mouse,
// touch, keys and gamepads into the input; the scene drawn each frame. The
// portrait game keeps its shape in any window: it is drawn in the largest
// 9:16 area the window holds, centred, with black bars beside it, and the
// input sees that area as its screen. With `hidden` and SDL's "offscreen"
// video driver it renders without any display (Mesa's software renderer),
// for screenshots in CI.
class SdlBackend final : public Backend {
public:
    // The game's shape, width over height.
    static constexpr float ASPECT = 9.0f / 16.0f;
    // The smallest window a player can make, in points.
    static constexpr int MIN_WIDTH = 360;
    static constexpr int MIN_HEIGHT = 640;

    // Where the window is and how big, in screen points.
    struct Placement {
        std::optional<int> x;  // none: centred
        std::optional<int> y;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
    };
    struct Options {
        std::string title = "Quillmere";
        int width = 540;  // window size in points; when fullscreen, the size it goes back to
        int height = 960;
        std::optional<int> x;  // none: centred
        std::optional<int> y;
        bool fullscreen = false;
        bool hidden = false;
        bool alpha = false;  // a frame buffer with an alpha channel (icons read back with it)
        float aspect = ASPECT;  // the drawn area's width over height; 0 fills the window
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

    // The game's area in a window of `window` points: of the shape `aspect`
    // (width over height; 0: the whole window), as large as fits, centred;
    // (x, y, width, height) in points from the top-left corner.
    static glm::vec4 GameArea(glm::vec2 window, float aspect = ASPECT);

    // The window as it is now; when fullscreen, with the size it goes back to.
    Placement CurrentPlacement() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    // Brings the window to the front (a second start handed a link over).
    void Raise();
    // The number of gamepads open now.
    int GamepadCount() const { return static_cast<int>(gamepads_.size()); }

    // The next rendered frame is also read back (before it is shown) and,
    // when `path` is not empty, written there as a PNG.
    void RequestCapture(std::string path = {});
    const Image& LastCapture() const { return *capture_; }
    bool CaptureWritten() const { return captureWritten_; }
    glm::ivec2 DrawableSize() const;
    const GlRenderer& Renderer() const { return *renderer_; }

private:
    SdlBackend() = default;
    struct Gamepad {
        _SDL_GameController* controller = nullptr;
        int stick = -1;  // the stick's direction as a key index, -1 at rest
    };
    void GamepadAdded(int deviceIndex);
    void GamepadRemoved(int instance);
    void StickMoved(Gamepad& pad, Input& input);
    void RememberWindowedPlacement();

    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::uint64_t lastCounter_ = 0;
    Placement windowed_;
    glm::vec4 area_{0.0f};  // this frame's game area in window points
    std::optional<std::int64_t> finger_;  // the touch that is the primary pointer
    std::map<int, Gamepad> gamepads_;  // by joystick instance id
    bool captureRequested_ = false;
    bool captureWritten_ = false;
    std::string capturePath_;
    std::unique_ptr<Image> capture_;
};

}  // namespace quillmere::platform
