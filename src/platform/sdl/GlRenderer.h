#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/FontWeight.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Rect.h"

namespace quillmere::platform {

class Camera;
class Canvas;
class Scene;
class SceneObject;
class TtfFonts;

// Draws a scene with OpenGL ES 3.0 (the context must be current): the main
// camera's background, the backdrop's sprites, lit meshes with depth, then
// the other sprites in sorting order, then the canvases; world objects nearer than a canvas's plane distance go
// over that canvas. It only reads the scene.
class GlRenderer final {
public:
    static std::unique_ptr<GlRenderer> Create();  // null (and a log line) when the shaders fail
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // A part of the frame buffer, in pixels from its bottom-left corner.
    struct Viewport {
        glm::ivec2 origin{0};
        glm::ivec2 size{0};
    };
    void Draw(const Scene& scene, glm::ivec2 drawableSize);
    // Draws into `area` only; the rest of the frame buffer is cleared black
    // (the bars beside a letterboxed game).
    void Draw(const Scene& scene, glm::ivec2 drawableSize, Viewport area);
    // `area` of the current frame buffer, top row first; opaque unless
    // `keepAlpha` (the background's alpha shows through).
    Image ReadPixels(Viewport area, bool keepAlpha = false) const;
    // Texts drawn into textures and kept; one not drawn for a while goes.
    std::size_t CachedTextCount() const { return texts_.size(); }
    // A text not drawn for this many frames is dropped (checked as often).
    static constexpr long TEXT_KEEP_FRAMES = 60;

private:
    GlRenderer() = default;
    struct GpuMesh;
    struct GpuTexture;
    struct Drawn;  // a renderer of the world, with its object
    static void Collect(const SceneObject& object, std::vector<Drawn>& out);
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    unsigned Texture(const std::shared_ptr<const Image>& image);
    static void EnableBlending();
    // The backdrop (when `first`: nothing is drawn yet), meshes, then sprites,
    // texts and particles, in the main camera's view.
    void DrawWorld(std::span<const Drawn> drawn, const Camera& camera, glm::ivec2 drawableSize, bool first);
    // The backdrop's sprites as one picture over the cleared area; drawn
    // again only when something of it changed.
    void DrawBackdrop(std::span<const Drawn* const> items, const glm::mat4& viewProjection, glm::ivec2 size,
                      glm::vec4 background);
    // The canvases in the order given (by sorting order), over what is drawn;
    // the first `skip` elements of the first canvas left out, and of the last
    // only its first `count` elements drawn.
    void DrawCanvases(std::span<const Canvas* const> canvases, glm::vec2 screen, glm::ivec2 drawableSize,
                      std::size_t skip = 0, std::size_t count = SIZE_MAX);
    // The last element of the canvases that hides the whole screen or nearly
    // (a picture of one colour over all of it, unturned and unclipped, at
    // least VEIL_ALPHA opaque), if any.
    struct Cover {
        bool found = false;
        std::size_t canvas = 0;
        std::size_t item = 0;  // in the canvas's drawing order
        float alpha = 0.0f;  // its opacity
        glm::vec4 color{0.0f};
        const void* object = nullptr;
    };
    static constexpr float VEIL_ALPHA = 0.9f;
    // What lies under a veil (a cover not quite opaque) and the veil itself
    // are drawn into a picture, copied to the screen in the frames after:
    // again when the veil changes, and every VEIL_FRAMES frames for what
    // moves beneath (showing through at a tenth at most).
    static constexpr long VEIL_FRAMES = 8;
    Cover TopCover(std::span<const Canvas* const> canvases, glm::vec2 screen);
    // Quads go into a batch drawn with one call per texture run.
    void BeginBatch(const glm::mat4& mvp);
    // `uvMin` is the picture's top-left texture coordinate, `uvMax` its bottom-right.
    void Quad(const glm::mat4& model, const glm::vec4& color, unsigned texture, glm::vec2 uvMin = glm::vec2(0.0f),
              glm::vec2 uvMax = glm::vec2(1.0f));
    void Flush();
    // The same for a part of a picture: shrunk to where any texel it reads
    // has some opacity (its transparent margins add nothing to what shows).
    void PictureQuad(const glm::mat4& model, const glm::vec4& color, const std::shared_ptr<const Image>& image,
                     glm::vec2 uvMin = glm::vec2(0.0f), glm::vec2 uvMax = glm::vec2(1.0f));
    // The texture coordinates (top-left, bottom-right) out of which a
    // picture reads nothing but transparent texels, worked out once.
    std::pair<glm::vec2, glm::vec2> OpaqueBounds(const std::shared_ptr<const Image>& image);
    // The text drawn once into a texture at `pixels` per em (kept while it is
    // in use); null without a font.
    const std::shared_ptr<const Image>& TextImage(const std::string& text, FontWeight weight, int pixels);
    // The same with an outline of `radius` pixels baked round letters of `fill` colour.
    struct TextOutlineKey {
        glm::vec3 fill{1.0f};
        glm::vec4 outline{0.0f};
        float radius = 0.0f;
    };
    const std::shared_ptr<const Image>& OutlinedTextImage(const std::string& text, FontWeight weight, int pixels,
                                                          const TextOutlineKey& outline);
    const TtfFonts& Fonts();
    void DropUnusedTexts();
    // The colour of the part of `image` between the texture coordinates when
    // every texel it reads is that colour; none otherwise. Worked out once.
    std::optional<glm::vec4> PlainColor(const std::shared_ptr<const Image>& image, glm::vec2 uvMin, glm::vec2 uvMax);

    unsigned meshProgram_ = 0;
    unsigned spriteProgram_ = 0;
    unsigned fillProgram_ = 0;
    unsigned quadVao_ = 0;
    unsigned quadVbo_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned whiteTexture_ = 0;
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::map<const Image*, std::unique_ptr<GpuTexture>> textures_;
    struct CachedText {
        std::shared_ptr<const Image> image;
        long lastDrawn = 0;  // frame number
        // A plain text's outline band, measured for the radius (quarter pixels) when first outlined.
        std::vector<float> band;
        std::uint64_t bandRadius = 0;
    };
    // By weight, size, text and its outline packed (0: none).
    std::map<std::tuple<FontWeight, int, std::string, std::uint64_t>, CachedText> texts_;
    struct PlainPart {
        std::weak_ptr<const Image> image;  // the key's, while it lives
        std::optional<glm::vec4> color;
    };
    std::map<std::tuple<const Image*, int, int, int, int>, PlainPart> plainParts_;
    struct Bounds {
        std::weak_ptr<const Image> image;
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
    };
    std::map<const Image*, Bounds> opaqueBounds_;
    long frame_ = 0;
    std::vector<float> batch_;  // x y z u v r g b a per vertex
    unsigned batchTexture_ = 0;
    glm::mat4 batchMvp_{1.0f};
    glm::ivec2 origin_{0};  // of the area being drawn, in frame-buffer pixels
    bool clipping_ = false;
    Rect clipNow_{};
    std::unique_ptr<TtfFonts> fonts_;  // opened with the first text
    unsigned backdropFramebuffer_ = 0;
    unsigned backdropTexture_ = 0;
    glm::ivec2 backdropSize_{0};
    std::vector<float> backdropKey_;  // what the backdrop's picture shows
    std::vector<const void*> backdropPictures_;
    unsigned veilFramebuffer_ = 0;
    unsigned veilTexture_ = 0;
    unsigned veilDepth_ = 0;
    glm::ivec2 veilSize_{0};
    Cover veilDrawn_;  // the veil the picture was made with
    long veilFrame_ = 0;  // when
};

}  // namespace quillmere::platform
