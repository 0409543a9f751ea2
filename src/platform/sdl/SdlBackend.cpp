#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/PngWriter.h"
#include "platform/sdl/GlRenderer.h"

namespace quillmere::platform {
namespace {

bool KeyFor(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Back; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_w: key = Key::W; return true;
        case SDLK_a: key = Key::A; return true;
        case SDLK_s: key = Key::S; return true;
        case SDLK_d: key = Key::D; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Enter; return true;
        default: return false;
    }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere: a visible
    // window there would run unseen, so it is refused.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
        Log::Error("No display to open the game's window on; set DISPLAY or WAYLAND_DISPLAY, or run with --headless.");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->options_ = options;
    backend->capture_ = std::make_unique<Image>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    backend->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (backend->window_ == nullptr) {
        Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        return nullptr;
    }
    backend->context_ = SDL_GL_CreateContext(backend->window_);
    if (backend->context_ == nullptr) {
        Log::Error(std::string("Could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (options.fixedFrameTime <= 0.0f) SDL_GL_SetSwapInterval(1);
    backend->renderer_ = GlRenderer::Create();
    if (!backend->renderer_) return nullptr;
    backend->lastCounter_ = SDL_GetPerformanceCounter();
    Log::Info(std::string("Drawing with ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return backend;
}

SdlBackend::~SdlBackend() {
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool SdlBackend::PollEvents(Input& input) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    // Pointer positions have their origin at the bottom-left.
    auto at = [h](int x, int y) { return glm::vec2(static_cast<float>(x), static_cast<float>(h - y)); };
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.SetFocus(false);
                break;
            // Touches arrive as mouse events too (SDL's default), so only the mouse is read.
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) input.PointerDown(at(event.button.x, event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) input.PointerUp(at(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION: input.PointerMove(at(event.motion.x, event.motion.y)); break;
            case SDL_TEXTINPUT: input.AddText(event.text.text); break;
            case SDL_KEYDOWN: {
                Key key;
                if (!KeyFor(event.key.keysym.sym, key)) break;
                if (event.key.repeat != 0 && key == Key::Backspace) input.KeyUp(key);  // a held backspace repeats
                if (event.key.repeat == 0 || key == Key::Backspace) input.KeyDown(key);
                break;
            }
            case SDL_KEYUP: {
                Key key;
                if (KeyFor(event.key.keysym.sym, key)) input.KeyUp(key);
                break;
            }
            default: break;
        }
    }
    return open;
}

float SdlBackend::FirstFrameTime(int targetFrameRate) {
    return options_.fixedFrameTime > 0.0f ? options_.fixedFrameTime : Backend::FirstFrameTime(targetFrameRate);
}

float SdlBackend::NextFrameTime(int targetFrameRate) {
    if (options_.fixedFrameTime > 0.0f) return options_.fixedFrameTime;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double target = 1.0 / std::max(targetFrameRate, 1);
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency;
    if (elapsed < target) {
        SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
        elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency;
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a breakpoint) counts as a tenth of a second.
    return static_cast<float>(std::min(elapsed, 0.1));
}

void SdlBackend::Render(const Scene& scene) {
    renderer_->Draw(scene, DrawableSize());
    if (captureRequested_) {
        // Read before the swap: afterwards the back buffer is undefined.
        captureRequested_ = false;
        *capture_ = renderer_->ReadPixels(DrawableSize());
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

void SdlBackend::RequestCapture(std::string path) {
    captureRequested_ = true;
    captureWritten_ = false;
    capturePath_ = std::move(path);
}

}  // namespace quillmere::platform
