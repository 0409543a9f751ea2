/*
 * Opens the window and its GL context, turns SDL's events into key and pointer calls on the input,
 * paces the frames and draws the scene. Create builds the object step by step, and the destructor
 * copes with one that is only half built. PollEvents and Render both take the game's rectangle
 * from GameArea, so a touch lands where the picture is drawn. Window sizes and pointer positions
 * are in points, and only Render converts to pixels. The windowed placement is remembered as the
 * window moves, so that it survives fullscreen.
 */
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/PngWriter.h"
#include "platform/sdl/GlRenderer.h"

namespace quillmere::platform {
namespace {

// Create starts this set and the destructor gives back the same set; the two must match, as SDL
// counts the starts of each subsystem.
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// A stick pushed past this share of its travel swipes once; it must come
// back under the lower share before it swipes again.
constexpr float STICK_PUSHED = 0.6f;
constexpr float STICK_AT_REST = 0.3f;

// False means the key has no use here; `key` is then left unset and must not be read. These are
// keycodes, so Key::W follows the letter on the player's layout, not a fixed place on the
// keyboard.
bool KeyFor(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Back;
        return true;
    case SDLK_UP:
        key = Key::Up;
        return true;
    case SDLK_RIGHT:
        key = Key::Right;
        return true;
    case SDLK_DOWN:
        key = Key::Down;
        return true;
    case SDLK_LEFT:
        key = Key::Left;
        return true;
    case SDLK_w:
        key = Key::W;
        return true;
    case SDLK_a:
        key = Key::A;
        return true;
    case SDLK_s:
        key = Key::S;
        return true;
    case SDLK_d:
        key = Key::D;
        return true;
    case SDLK_BACKSPACE:
        key = Key::Backspace;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Enter;
        return true;
    case SDLK_TAB:
        key = Key::Tab;
        return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        key = Key::Shift;
        return true;
    default:
        return false;
    }
}

// Gamepad buttons become ordinary keys, so the input needs no notion of a gamepad. As with KeyFor,
// `key` is set only when the result is true.
bool ButtonFor(Uint8 button, Key& key) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        key = Key::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        key = Key::Right;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        key = Key::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        key = Key::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_A:
        key = Key::Enter;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        key = Key::Back;
        return true;
    default:
        return false;
    }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
    // Fingers are read as fingers (the first one is the pointer), not as a
    // mouse SDL makes up from every finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other way round as well: a mouse click must not also arrive as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere: a visible
    // window there would run unseen, so it is refused.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // A hidden window may use these drivers, since its pictures are read back and not looked at.
    if (!options.hidden && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
        Log::Error("No display to open the game's window on; set DISPLAY or WAYLAND_DISPLAY, or run with --headless.");
        // No backend exists yet to do this. Once one does, returning null destroys it, and its
        // destructor gives the subsystems back.
        SDL_QuitSubSystem(SUBSYSTEMS);
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->options_ = options;
    // Kept even when the window opens fullscreen, so there is a size and place to report for the
    // return to a window.
    backend->windowed_ = Placement{options.x, options.y, options.width, options.height, false};
    // LastCapture() returns a reference to this image, so an empty one must exist before the first
    // capture.
    backend->capture_ = std::make_unique<Image>();
    // The attributes have to be set before the window is created, because the window's pixel
    // format is chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, options.alpha ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A place kept from another set of monitors may be on none of these: centred then.
    bool seen = !options.x || !options.y;
    // The loop reads both coordinates, so it runs only when both are given; with either one
    // missing, `seen` is already true.
    for (int display = 0; !seen && display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        // The middle of the window decides: 540 by 960 at (2000, 100) has its middle at (2270,
        // 580), which is off a lone 1920 by 1080 display, so the window is centred. One that
        // merely hangs over an edge keeps its place.
        const SDL_Point middle{*options.x + options.width / 2, *options.y + options.height / 2};
        seen = SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&middle, &bounds) == SDL_TRUE;
    }
    const int x = seen ? options.x.value_or(SDL_WINDOWPOS_CENTERED) : SDL_WINDOWPOS_CENTERED;
    const int y = seen ? options.y.value_or(SDL_WINDOWPOS_CENTERED) : SDL_WINDOWPOS_CENTERED;
    backend->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    // From here on a failed step just returns null, and the destructor releases whatever was made
    // so far.
    if (backend->window_ == nullptr) {
        Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        return nullptr;
    }
    // A player's window stays big enough to read; pictures drawn offscreen take any size.
    if (!options.hidden) SDL_SetWindowMinimumSize(backend->window_, MIN_WIDTH, MIN_HEIGHT);
    backend->context_ = SDL_GL_CreateContext(backend->window_);
    if (backend->context_ == nullptr) {
        Log::Error(std::string("Could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    // Swaps wait for the display only when real time is measured. If the driver refuses,
    // NextFrameTime still sleeps to hold the target rate.
    if (options.fixedFrameTime <= 0.0f) SDL_GL_SetSwapInterval(1);
    // The renderer needs a current context, and creating the context has just made it current.
    backend->renderer_ = GlRenderer::Create();
    if (!backend->renderer_) return nullptr;
    // The clock starts after the slow setup, so that the first measured frame does not include it.
    backend->lastCounter_ = SDL_GetPerformanceCounter();
    Log::Info(std::string("Drawing with ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return backend;
}

// The order matters. The renderer must go while its context is current, then the context, then the
// window, and SDL's subsystems last. Left to the member's own destruction, the renderer would go
// after the context. The null checks serve a Create that stopped halfway.
SdlBackend::~SdlBackend() {
    for (auto& [instance, pad] : gamepads_) SDL_GameControllerClose(pad.controller);
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SUBSYSTEMS);
}

// The height limits a wide window and the width a narrow one. At 9:16, 1280 by 720 gives (437, 0,
// 405, 720), with the left bar rounded down from 437.5, and 360 by 800 gives (0, 80, 360, 640). A
// window without a size gives an empty area.
glm::vec4 SdlBackend::GameArea(glm::vec2 window, float aspect) {
    if (window.x <= 0.0f || window.y <= 0.0f) return glm::vec4(0.0f);
    if (aspect <= 0.0f) return {0.0f, 0.0f, window.x, window.y};
    // Whole points, so the area's edges fall on pixels at any density.
    const float width = std::min(window.x, std::floor(window.y * aspect));
    // Worked out from the rounded width, to keep the shape: 1920 by 1080 gives a width of 607
    // (from 607.5), then a height of 1079 (from 1079.1).
    const float height = std::min(window.y, std::floor(width / aspect + 0.5f));
    return {std::floor((window.x - width) * 0.5f), std::floor((window.y - height) * 0.5f), width, height};
}

glm::ivec2 SdlBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// SDL's desktop flag contains the plain fullscreen bit, so this is true for either kind of
// fullscreen.
bool SdlBackend::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    // This must come before the switch: once fullscreen, the call returns without saving anything.
    if (fullscreen) RememberWindowedPlacement();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Could not change to or from fullscreen: ") + SDL_GetError());
    }
}

// Saves only a normal window's place and size. A fullscreen, minimised or maximised one leaves
// windowed_ alone, so it still holds the last normal placement.
void SdlBackend::RememberWindowedPlacement() {
    if (IsFullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.x = x;
    windowed_.y = y;
}

// Reads the window itself while it is in its normal state, and otherwise falls back on windowed_,
// so a maximised window reports the last normal size remembered and not the maximised one.
SdlBackend::Placement SdlBackend::CurrentPlacement() const {
    Placement placement = windowed_;
    if (!IsFullscreen() && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &placement.width, &placement.height);
        placement.x = x;
        placement.y = y;
    }
    placement.fullscreen = IsFullscreen();
    return placement;
}

void SdlBackend::Raise() {
    // A minimised window has to be restored before it can come to the front.
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

// Takes a device index, which can change as devices come and go. The map is keyed by the
// joystick's instance id instead, which stays the same while the device is connected and is what
// later events carry.
void SdlBackend::GamepadAdded(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("Could not open a gamepad: ") + SDL_GetError());
        return;
    }
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (gamepads_.contains(instance)) {
        SDL_GameControllerClose(controller);  // each open counts; one is enough
        return;
    }
    gamepads_[instance] = Gamepad{controller};
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Gamepad connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlBackend::GamepadRemoved(int instance) {
    const auto found = gamepads_.find(instance);
    if (found == gamepads_.end()) return;
    // The map holds the only pointer to the controller, so it is closed before the entry is
    // erased.
    SDL_GameControllerClose(found->second.controller);
    gamepads_.erase(found);
    Log::Info("Gamepad disconnected.");
}

// Turns the left stick into one held key. From rest, x = 20000 (0.61) presses Right; 12000 (0.37)
// still holds it; 9000 (0.27) releases it. The gap between the two limits stops a trembling stick
// from pressing again and again.
void SdlBackend::StickMoved(Gamepad& pad, Input& input) {
    const float x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    const float y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    // While a key is held, only a return to rest counts, so the direction cannot change in
    // between.
    if (pad.stick >= 0) {
        if (std::max(std::abs(x), std::abs(y)) >= STICK_AT_REST) return;
        input.KeyUp(static_cast<Key>(pad.stick));
        pad.stick = -1;
        return;
    }
    if (std::max(std::abs(x), std::abs(y)) <= STICK_PUSHED) return;
    // The stick's y grows downwards.
    const Key key = std::abs(x) > std::abs(y) ? (x > 0.0f ? Key::Right : Key::Left) : (y > 0.0f ? Key::Down : Key::Up);
    // Remembered so that the later KeyUp names the very key that was pressed, wherever the stick
    // points by then.
    pad.stick = static_cast<int>(key);
    input.KeyDown(key);
}

bool SdlBackend::PollEvents(Input& input) {
    int w = 0, h = 0;
    // Events after a resize in the same batch are placed in the new area.
    auto measure = [&]() {
        SDL_GetWindowSize(window_, &w, &h);
        area_ = GameArea({static_cast<float>(w), static_cast<float>(h)}, options_.aspect);
        input.SetScreenSize({area_.z, area_.w});
    };
    // Measured at every call, so the input knows its screen size even when no event arrives.
    measure();
    // Window points from the top-left to the game's points from its bottom-left.
    auto at = [this](float x, float y) { return glm::vec2(x - area_.x, area_.y + area_.w - y); };
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            // The loop goes on, so the events queued behind the quit are still handled.
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.SetFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                RememberWindowedPlacement();
                measure();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.PointerDown(at(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.PointerUp(at(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.PointerMove(at(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        // The first finger down is the pointer until it lifts; the others are not read.
        case SDL_FINGERDOWN:
            // A finger that lands while the pointer is held, by a mouse for instance, is ignored
            // for its whole touch, since only this event can set finger_.
            if (!finger_ && !input.PointerHeld()) {
                finger_ = event.tfinger.fingerId;
                // SDL gives touches as shares of the window: (0.5, 0.25) in 360 by 800 is the
                // point (180, 200), which becomes (180, 520) in the game, since the area ends 720
                // points down.
                input.PointerDown(at(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)));
            }
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so this also fails when no touch is the pointer.
            if (finger_ == event.tfinger.fingerId) {
                input.PointerMove(at(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)));
            }
            break;
        case SDL_FINGERUP:
            if (finger_ == event.tfinger.fingerId) {
                finger_.reset();
                input.PointerUp(at(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)));
            }
            break;
        case SDL_TEXTINPUT:
            input.AddText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            if (event.key.keysym.sym == SDLK_F11) {
                // Repeats are ignored, or holding F11 would flip the window back and forth.
                if (event.key.repeat == 0) SetFullscreen(!IsFullscreen());
                break;
            }
            Key key;
            if (!KeyFor(event.key.keysym.sym, key)) break;
            if (event.key.repeat != 0 && key == Key::Backspace) input.KeyUp(key);  // a held backspace repeats
            // Other keys go down once however long they are held. For backspace, the KeyUp just
            // before makes each repeat a new press.
            if (event.key.repeat == 0 || key == Key::Backspace) input.KeyDown(key);
            break;
        }
        case SDL_KEYUP: {
            Key key;
            if (KeyFor(event.key.keysym.sym, key)) input.KeyUp(key);
            break;
        }
        // SDL also sends this for gamepads already connected at the start, so Create need not look
        // for them. `which` is a device index here and an instance id in the other gamepad events.
        case SDL_CONTROLLERDEVICEADDED:
            GamepadAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            GamepadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key;
            if (!gamepads_.contains(event.cbutton.which) || !ButtonFor(event.cbutton.button, key)) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Either axis leads to a fresh reading of both in StickMoved, so the event's own value
            // is not used.
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            if (auto pad = gamepads_.find(event.caxis.which); pad != gamepads_.end()) StickMoved(pad->second, input);
            break;
        default:
            break;
        }
    }
    return open;
}

float SdlBackend::FirstFrameTime(int targetFrameRate) {
    return options_.fixedFrameTime > 0.0f ? options_.fixedFrameTime : Backend::FirstFrameTime(targetFrameRate);
}

// Sleeps out the rest of the frame and returns the time since the last call in seconds. At 60
// frames a second with 10 ms spent, 6.67 ms remain and the sleep is 6 ms, as the cast drops the
// fraction. A fixed frame time skips both clock and sleep, so runs repeat with equal steps.
float SdlBackend::NextFrameTime(int targetFrameRate) {
    if (options_.fixedFrameTime > 0.0f) return options_.fixedFrameTime;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double target = 1.0 / std::max(targetFrameRate, 1);
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency;
    if (elapsed < target) {
        SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
        // Measured again, because a sleep can last longer than asked.
        elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency;
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a breakpoint) counts as a tenth of a second.
    return static_cast<float>(std::min(elapsed, 0.1));
}

void SdlBackend::Render(const Scene& scene) {
    // The area in frame-buffer pixels (more than points on a dense display),
    // counted from the bottom-left as GL does.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 drawable = DrawableSize();
    const glm::vec4 area = GameArea({static_cast<float>(w), static_cast<float>(h)}, options_.aspect);
    // Pixels per point, for each axis. A window without a size would divide by zero, so it counts
    // as 1.
    const glm::vec2 density = w > 0 && h > 0 ? glm::vec2(drawable) / glm::vec2(w, h) : glm::vec2(1.0f);
    GlRenderer::Viewport viewport;
    // The area's y runs down from the top, so the gap below it is what counts here. With 360 by
    // 800 points on 720 by 1600 pixels, the area (0, 80, 360, 640) gives the origin (0, 160) and
    // the size 720 by 1280.
    viewport.origin = {static_cast<int>(std::lround(area.x * density.x)),
                       static_cast<int>(std::lround((static_cast<float>(h) - area.y - area.w) * density.y))};
    viewport.size = {static_cast<int>(std::lround(area.z * density.x)),
                     static_cast<int>(std::lround(area.w * density.y))};
    renderer_->Draw(scene, drawable, viewport);
    if (captureRequested_) {
        // Read before the swap: afterwards the back buffer is undefined.
        captureRequested_ = false;
        *capture_ = renderer_->ReadPixels(viewport, options_.alpha);
        // Without a path the picture stays in memory only, and CaptureWritten() remains false.
        if (!capturePath_.empty()) {
            captureWritten_ = PngWriter::Write(*capture_, capturePath_);
            if (captureWritten_) Log::Info("Wrote the screenshot \"" + capturePath_ + "\".");
        }
    }
    // Offscreen there is no display to pace the frames: wait for the drawing
    // itself, so a frame's time is what it really costs.
    if (options_.hidden) glFinish();
    SDL_GL_SwapWindow(window_);
}

// Nothing is read until the next Render. A second request before then replaces the path, and the
// flag is cleared so that an earlier success is not taken for this one.
void SdlBackend::RequestCapture(std::string path) {
    captureRequested_ = true;
    captureWritten_ = false;
    capturePath_ = std::move(path);
}

}  // namespace quillmere::platform
