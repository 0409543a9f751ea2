/*
 * Renders one gem a single time, offscreen and large, and turns that picture into PNG files of
 * several sizes in an icon theme's folder tree. Write sets up a hidden backend, a frame loop and a
 * small scene, runs one frame and takes its capture; Shrink then averages the capture down for
 * each size. Shrink needs a square picture whose width is a multiple of the wanted size, so Write
 * checks the capture's dimensions first.
 */
#include "apps/game/Icons.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/GameResources.h"

namespace quillmere {

platform::Image Icons::Shrink(const platform::Image& image, int size) {
    platform::Image out;
    out.width = size;
    out.height = size;
    out.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // Pixels along one side of a block: 1536 / 16 gives 96 and 1536 / 512 gives 3. A remainder
    // would be cut off, leaving pixels at the right and bottom edges out.
    const int block = image.width / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < block; ++j) {
                for (int i = 0; i < block; ++i) {
                    const std::size_t at =
                        (static_cast<std::size_t>(y * block + j) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x * block + i)) *
                        4;
                    // Weighted by alpha, so clear pixels add no colour: in a 2 by 2 block, one
                    // opaque red pixel among three clear ones stays pure red with alpha 64,
                    // instead of turning dark.
                    const double alpha = image.rgba[at + 3];
                    r += image.rgba[at] * alpha;
                    g += image.rgba[at + 1] * alpha;
                    b += image.rgba[at + 2] * alpha;
                    a += alpha;
                }
            }
            const std::size_t to =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            // A wholly clear block keeps the zeros from the fill above; dividing by its alpha
            // would be 0 / 0.
            if (a > 0.0) {
                out.rgba[to] = static_cast<std::uint8_t>(r / a + 0.5);
                out.rgba[to + 1] = static_cast<std::uint8_t>(g / a + 0.5);
                out.rgba[to + 2] = static_cast<std::uint8_t>(b / a + 0.5);
            }
            out.rgba[to + 3] = static_cast<std::uint8_t>(a / (block * block) + 0.5);
        }
    }
    return out;
}

int Icons::Write(const std::string& folder, std::ostream& err) {
    // Drawn offscreen by Mesa's software renderer; no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SdlBackend::Options options;
    options.width = DRAWN;
    options.height = DRAWN;
    options.hidden = true;
    options.alpha = true;
    options.aspect = 0.0f;
    options.fixedFrameTime = 1.0f / 60.0f;
    auto backend = platform::SdlBackend::Create(options);
    if (!backend) {
        err << "quillmere: cannot draw the icons: no offscreen OpenGL ES 3.0\n";
        return 1;
    }
    platform::Resources resources;
    GameResources::RegisterAll(resources);
    platform::FrameLoop loop(*backend);
    loop.SetSetup([&resources](platform::Scene& scene) {
        platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
        platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
        camera.orthographicSize = 0.6f;
        camera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
        if (platform::SceneObject* gem = resources.Instantiate("_Gems/5_gem", scene)) {
            // Turned a little towards the light, so its facets catch it.
            gem->localRotation = glm::angleAxis(glm::radians(-18.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
                                 glm::angleAxis(glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        }
    });
    // Asked for before the frame runs, since LastCapture is read straight after the only frame
    // there is.
    backend->RequestCapture();
    loop.RunFrame();
    const platform::Image& drawn = backend->LastCapture();
    if (drawn.width != DRAWN || drawn.height != DRAWN) {
        err << "quillmere: the icon was not drawn\n";
        return 1;
    }
    for (const int size : SIZES) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(folder) / "hicolor" / (side + "x" + side) / "apps";
        // The error is not looked at here: a folder that could not be made shows when the PNG
        // cannot be written into it.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!platform::PngWriter::Write(Shrink(drawn, size), (dir / "quillmere.png").string())) {
            err << "quillmere: cannot write the icons into " << dir.string() << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace quillmere
