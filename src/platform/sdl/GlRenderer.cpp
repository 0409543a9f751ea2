#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutlinedText.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/TtfFonts.h"

namespace quillmere::platform {
namespace {

// Meshes are drawn instanced: every copy of one mesh in one call, each with
// its placement and material in the instance attributes. Lit per vertex (a
// soft key light from the upper left, a little rim and a gloss highlight):
// the models are facetted, each face flat, and their triangles a few pixels
// each, so lighting every pixel would cost several times more for the same
// picture.
const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in float iGloss;
uniform mat4 uViewProjection;
uniform vec3 uLight;
uniform vec3 uView;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec3 toLight = -uLight;
    vec3 toEye = -uView;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + toEye);
    float specular = pow(max(dot(n, h), 0.0), mix(8.0, 60.0, iGloss)) * iGloss * 0.8;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.25;
    vec4 base = aColor * iColor;
    vec3 rgb = base.rgb * (0.48 + 0.62 * diffuse) + vec3(specular + rim) + iEmission.rgb;
    vColor = vec4(min(rgb, vec3(1.0)), base.a);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* const MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Sprites, texts, particles and UI go in batches of quads that share a texture.
const char* const SPRITE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// The texel multiplies the vertex colour, so a white texel leaves the plain colour; untextured
// quads rely on this.
const char* const SPRITE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Plain colour (the white picture, or a part of a picture all of one colour):
// the same without a texture to read.
const char* const FILL_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 on failure, a name GL never gives to a shader, after logging up to 1023 characters of
// the compiler's message.
GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error(std::string("A shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 when either stage does not compile or the two do not link, which Create passes on as a
// null renderer.
GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL keeps it until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        Log::Error("A shader program did not link.");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// An unknown or optimised-away name gives -1, and the glUniform calls ignore that location
// silently.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Vertex attributes 0, 1, ... of the bound buffer: float vectors of these
// sizes packed one after another in each vertex, so stride and offsets follow.
void PackedFloatAttributes(std::initializer_list<GLint> sizes) {
    // The stride must be complete before the first pointer is set. Sizes 3, 2 and 4 give a stride
    // of 36 bytes and offsets 0, 12 and 20.
    GLsizei stride = 0;
    for (const GLint size : sizes) stride += size * static_cast<GLsizei>(sizeof(float));
    GLuint location = 0;
    std::size_t offset = 0;
    for (const GLint size : sizes) {
        glEnableVertexAttribArray(location);
        // GL stores the buffer bound to GL_ARRAY_BUFFER at this call in the vertex array, so both
        // must be bound beforehand.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(size) * sizeof(float);
        ++location;
    }
}

constexpr int TEXT_PIXELS = TtfFonts::PIXELS;  // glyph height the texts are rasterised at

// A few raster sizes, so a text changing size (a pop-up scaling in) reuses
// its pictures: the smallest at least `drawn` pixels per em, up to 192.
int RasterPixels(float drawn) {
    // The first size that is large enough wins, so the list has to stay in ascending order. Sizes
    // beyond it share the 192 raster, which limits a text to three pictures per weight.
    for (const int pixels : {TEXT_PIXELS, 96, 192}) {
        if (drawn <= static_cast<float>(pixels)) return pixels;
    }
    return 192;
}
// 16 for the model matrix, 4 for colour, 4 for emission and 1 for gloss. The attribute offsets in
// Upload and the floats appended in DrawWorld must agree with it.
constexpr int INSTANCE_FLOATS = 25;

// An inactive object ends the walk for its whole subtree. Canvases come out parents first, an
// order Draw keeps between equal sorting orders.
void CollectCanvases(const SceneObject& object, std::vector<const Canvas*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const Canvas* canvas : object.GetComponents<Canvas>()) {
        if (canvas->IsActiveAndEnabled()) out.push_back(canvas);
    }
    for (const SceneObject* child : object.Children()) CollectCanvases(*child, out);
}

}  // namespace

// One thing to draw: exactly one of the four component pointers is set, and the later passes tell
// the kinds apart by it. The pointers are borrowed from the scene and serve a single Draw.
struct GlRenderer::Drawn {
    const SceneObject* object;
    const MeshRenderer* mesh;
    const SpriteRenderer* sprite;
    const TextRenderer* text = nullptr;
    const ParticleSystem* particles = nullptr;
};

// Adds one entry per enabled renderer, so an object with several appears several times. Renderers
// with no mesh, an empty text or no particles are left out; a sprite without a picture stays in,
// as it draws as a plain coloured rectangle.
void GlRenderer::Collect(const SceneObject& object, std::vector<Drawn>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (mesh->mesh) out.push_back({&object, mesh, nullptr});
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            out.push_back({&object, nullptr, sprite});
        } else if (const auto* text = dynamic_cast<const TextRenderer*>(component.get())) {
            if (!text->text.empty()) out.push_back({&object, nullptr, nullptr, text});
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
            if (!particles->Particles().empty()) out.push_back({&object, nullptr, nullptr, nullptr, particles});
        }
    }
    for (const SceneObject* child : object.Children()) Collect(*child, out);
}

// The GL side of one mesh. vertices keeps the unblended shape, 10 floats per vertex, both as the
// start of every blend and to restore the buffer afterwards.
struct GlRenderer::GpuMesh {
    std::shared_ptr<const Mesh> mesh;  // keeps the key alive
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;
    bool blended = false;  // the buffer holds a blend of shapes, not the base mesh
    std::vector<float> vertices;
};

// A texture and the picture it was made from; holding the picture keeps its address, the cache
// key, from being reused.
struct GlRenderer::GpuTexture {
    std::shared_ptr<const Image> image;
    GLuint texture = 0;
};

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->meshProgram_ = Link(MESH_VERTEX, MESH_FRAGMENT);
    renderer->spriteProgram_ = Link(SPRITE_VERTEX, SPRITE_FRAGMENT);
    renderer->fillProgram_ = Link(SPRITE_VERTEX, FILL_FRAGMENT);
    if (renderer->meshProgram_ == 0 || renderer->spriteProgram_ == 0 || renderer->fillProgram_ == 0) return nullptr;

    glGenBuffers(1, &renderer->instanceVbo_);
    glGenVertexArrays(1, &renderer->quadVao_);
    glBindVertexArray(renderer->quadVao_);
    glGenBuffers(1, &renderer->quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->quadVbo_);
    PackedFloatAttributes({3, 2, 4});  // position, texture coordinate, colour
    glBindVertexArray(0);

    const unsigned char white[] = {255, 255, 255, 255};
    glGenTextures(1, &renderer->whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, renderer->whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return renderer;
}

GlRenderer::~GlRenderer() {
    for (auto& [key, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu->vbo);
        glDeleteBuffers(1, &gpu->ibo);
        glDeleteVertexArrays(1, &gpu->vao);
    }
    for (auto& [key, gpu] : textures_) glDeleteTextures(1, &gpu->texture);
    fonts_.reset();
    glDeleteTextures(1, &whiteTexture_);
    if (backdropTexture_ != 0) {
        glDeleteFramebuffers(1, &backdropFramebuffer_);
        glDeleteTextures(1, &backdropTexture_);
    }
    if (veilTexture_ != 0) {
        glDeleteFramebuffers(1, &veilFramebuffer_);
        glDeleteTextures(1, &veilTexture_);
        glDeleteRenderbuffers(1, &veilDepth_);
    }
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(spriteProgram_);
    glDeleteProgram(fillProgram_);
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (slot) return *slot;
    slot = std::make_unique<GpuMesh>();
    GpuMesh& gpu = *slot;
    gpu.mesh = mesh;
    const std::size_t n = mesh->positions.size();
    gpu.vertices.resize(n * 10);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &gpu.vertices[i * 10];
        const glm::vec3 p = mesh->positions[i];
        const glm::vec3 normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 0.0f, -1.0f);
        const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        const float values[] = {p.x, p.y, p.z, normal.x, normal.y, normal.z, c.r, c.g, c.b, c.a};
        std::copy(std::begin(values), std::end(values), v);
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.vertices.size() * sizeof(float)), gpu.vertices.data(),
                 mesh->blendShapes.empty() ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    PackedFloatAttributes({3, 3, 4});  // position, normal, colour
    // Per instance: model matrix (4 columns), colour, emission, gloss.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei instanceStride = INSTANCE_FLOATS * sizeof(float);
    for (GLuint k = 0; k < 6; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(k * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + k, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, instanceStride, reinterpret_cast<const void*>(24 * sizeof(float)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh->indices.size());
    return gpu;
}

// Finds or uploads the texture of a picture. Null and empty pictures share the white pixel, so
// callers always have something to draw with.
unsigned GlRenderer::Texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->Empty()) return whiteTexture_;
    auto& slot = textures_[image.get()];
    if (slot) return slot->texture;
    slot = std::make_unique<GpuTexture>();
    slot->image = image;
    glGenTextures(1, &slot->texture);
    // This changes the bound texture in the middle of a batch without harm, since Flush binds its
    // own texture again before drawing.
    glBindTexture(GL_TEXTURE_2D, slot->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    // GL's default minifying filter expects mipmaps, and none are made here, so without this
    // setting the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return slot->texture;
}

std::optional<glm::vec4> GlRenderer::PlainColor(const std::shared_ptr<const Image>& image, glm::vec2 uvMin,
                                                glm::vec2 uvMax) {
    if (!image || image->Empty()) return glm::vec4(1.0f);  // drawn with the white picture anyway
    // The texels the part reads, one more on every side for the filtering.
    const auto texel = [](float uv, int size) { return static_cast<int>(std::floor(uv * static_cast<float>(size))); };
    const int x0 = std::max(texel(std::min(uvMin.x, uvMax.x), image->width) - 1, 0);
    const int x1 = std::min(texel(std::max(uvMin.x, uvMax.x), image->width) + 1, image->width - 1);
    const int y0 = std::max(texel(std::min(uvMin.y, uvMax.y), image->height) - 1, 0);
    const int y1 = std::min(texel(std::max(uvMin.y, uvMax.y), image->height) + 1, image->height - 1);
    if (plainParts_.size() > 4096) plainParts_.clear();  // pictures come and go (avatars, renders)
    auto& slot = plainParts_[{image.get(), x0, y0, x1, y1}];
    if (slot.image.lock() != image) {
        slot.image = image;
        slot.color.reset();
        const auto at = [&](int x, int y) {
            return &image->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) +
                                 static_cast<std::size_t>(x)) *
                                4];
        };
        const std::uint8_t* first = at(x0, y0);
        bool same = x1 >= x0 && y1 >= y0;
        for (int y = y0; same && y <= y1; ++y) {
            for (int x = x0; same && x <= x1; ++x) same = std::equal(first, first + 4, at(x, y));
        }
        if (same) slot.color = glm::vec4(first[0], first[1], first[2], first[3]) / 255.0f;
    }
    return slot.color;
}

// Made at the first request, so a scene that shows no text never creates the fonts.
const TtfFonts& GlRenderer::Fonts() {
    if (!fonts_) fonts_ = std::make_unique<TtfFonts>();
    return *fonts_;
}

const std::shared_ptr<const Image>& GlRenderer::TextImage(const std::string& text, FontWeight weight, int pixels) {
    static const std::shared_ptr<const Image> none;
    const TtfFonts& fonts = Fonts();
    if (!fonts.Loaded(weight)) return none;
    CachedText& slot = texts_[{weight, pixels, text, 0}];
    slot.lastDrawn = frame_;
    if (!slot.image) slot.image = fonts.Render(text, weight, pixels);
    return slot.image ? slot.image : none;
}

const std::shared_ptr<const Image>& GlRenderer::OutlinedTextImage(const std::string& text, FontWeight weight,
                                                                  int pixels, const TextOutlineKey& outline) {
    static const std::shared_ptr<const Image> none;
    // Colours to 8 bits and the radius to quarter pixels: a text fading or
    // growing keeps its picture.
    auto byte = [](float v) { return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint64_t radius = static_cast<std::uint64_t>(std::clamp(std::lround(outline.radius * 4.0f), 1L, 255L));
    const std::uint64_t key = byte(outline.fill.r) | byte(outline.fill.g) << 8 | byte(outline.fill.b) << 16 |
                              byte(outline.outline.r) << 24 | byte(outline.outline.g) << 32 |
                              byte(outline.outline.b) << 40 | byte(outline.outline.a) << 48 | radius << 56;
    CachedText& slot = texts_[{weight, pixels, text, key}];
    slot.lastDrawn = frame_;
    if (!slot.image) {
        const std::shared_ptr<const Image>& plain = TextImage(text, weight, pixels);
        if (!plain) return none;
        // The band is kept with the plain text: a fading text's outline changes only its colour.
        CachedText& plainSlot = texts_[{weight, pixels, text, 0}];
        const float pixelsRadius = static_cast<float>(radius) / 4.0f;
        if (plainSlot.band.empty() || plainSlot.bandRadius != radius) {
            plainSlot.band = OutlineBand(*plain, pixelsRadius);
            plainSlot.bandRadius = radius;
        }
        slot.image = std::make_shared<const Image>(
            OutlinedText(*plain, plainSlot.band, outline.fill, outline.outline, pixelsRadius));
    }
    return slot.image;
}

void GlRenderer::DropUnusedTexts() {
    // A changing text (a score, a timer) would otherwise keep every value it showed.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Draw runs this once every TEXT_KEEP_FRAMES frames, so an unused text lasts between that
        // many frames and one less than twice as many. Last drawn on frame 1, it is too recent at
        // the first sweep and goes at the second.
        if (frame_ - it->second.lastDrawn < TEXT_KEEP_FRAMES) {
            ++it;
            continue;
        }
        // The texture goes first, while the entry still supplies its address. Left behind, it
        // would also hold the picture in memory through its own shared pointer. An entry with no
        // picture finds nothing, as Texture never stores a null key.
        if (auto texture = textures_.find(it->second.image.get()); texture != textures_.end()) {
            glDeleteTextures(1, &texture->second->texture);
            textures_.erase(texture);
        }
        it = texts_.erase(it);
    }
}

void GlRenderer::Draw(const Scene& scene, glm::ivec2 drawableSize) {
    Draw(scene, drawableSize, {glm::ivec2(0), drawableSize});
}

void GlRenderer::Draw(const Scene& scene, glm::ivec2 drawableSize, Viewport area) {
    if (++frame_ % TEXT_KEEP_FRAMES == 0) DropUnusedTexts();
    // The bars beside the game's area, then the area itself.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (area.origin != glm::ivec2(0) || area.size != drawableSize) glClear(GL_COLOR_BUFFER_BIT);
    origin_ = area.origin;
    glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.origin.x, area.origin.y, area.size.x, area.size.y);
    drawableSize = area.size;
    const Camera* camera = Camera::Main(scene);
    glDepthMask(GL_TRUE);
    if (camera == nullptr) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glDisable(GL_SCISSOR_TEST);

    std::vector<Drawn> drawn;
    for (const SceneObject* root : scene.Roots()) Collect(*root, drawn);
    std::vector<const Canvas*> canvases;
    for (const SceneObject* root : scene.Roots()) CollectCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    // The lowest canvas with a plane distance splits the world: what is
    // nearer the camera than its plane draws over it (and under the canvases
    // sorted above it), as if the canvas stood in the world at that distance.
    const auto split = std::find_if(canvases.begin(), canvases.end(),
                                    [](const Canvas* canvas) { return canvas->planeDistance > 0.0f; });
    std::size_t behind = drawn.size();  // the first ones, beyond the plane
    if (split != canvases.end()) {
        const glm::vec3 eye = camera->Object().Position();
        const glm::vec3 forward = camera->Forward();
        const float plane = (*split)->planeDistance;
        behind = static_cast<std::size_t>(
            std::stable_partition(
                drawn.begin(), drawn.end(),
                [&](const Drawn& item) { return glm::dot(item.object->Position() - eye, forward) >= plane; }) -
            drawn.begin());
    }
    const std::size_t under =
        split != canvases.end() ? static_cast<std::size_t>(split - canvases.begin()) + 1 : canvases.size();
    const glm::vec2 screen = scene.GetInput().ScreenSize();
    const std::span<const Drawn> world(drawn);
    const std::span<const Canvas* const> interface(canvases);
    // An opaque picture over the whole screen (a page like the shop) hides
    // everything drawn before it: that is left out. Under a veil (a dim
    // nearly opaque) it is drawn with the veil into a picture, and that copied.
    const Cover cover = TopCover(interface, screen);
    // The area is not cleared under a copy that replaces every pixel (the
    // backdrop's or the veil's picture; the depth is cleared before any model
    // is drawn). An opaque page is drawn over a cleared area all the same: it
    // blends over memory just written, which costs less than over the last frame.
    const bool backdrop =
        std::any_of(world.begin(), world.begin() + static_cast<std::ptrdiff_t>(behind),
                    [](const Drawn& item) { return item.sprite != nullptr && item.sprite->backdrop; });
    const auto clearArea = [&] {
        const glm::vec4 background = camera->backgroundColor;
        glClearColor(background.r, background.g, background.b, background.a);
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin_.x, origin_.y, drawableSize.x, drawableSize.y);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    // Everything from the element `skip` of the canvas `from` (the world
    // behind the interface too when `whole`) up to the element `count` of
    // the canvas `last` (excluded; `last` == the number of canvases: to the end).
    const auto drawBetween = [&](bool whole, std::size_t from, std::size_t skip, std::size_t last, std::size_t count) {
        const auto canvasesUpTo = [&](std::size_t begin, std::size_t end, std::size_t firstSkip) {
            end = std::min(end, last + 1);
            if (begin >= end) return;
            DrawCanvases(interface.subspan(begin, end - begin), screen, drawableSize, firstSkip,
                         end == last + 1 ? count : SIZE_MAX);
        };
        if (whole) DrawWorld(world.first(behind), *camera, drawableSize, true);
        canvasesUpTo(from, under, skip);
        if (behind < drawn.size() && from < under && last >= under) {
            // Cleared, so nothing of the world behind the interface hides what is in front of it.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawWorld(world.subspan(behind), *camera, drawableSize, false);
        }
        canvasesUpTo(std::max(from, under), interface.size(), from >= under ? skip : 0);
    };
    if (!cover.found || cover.alpha >= 1.0f) {
        if (cover.found) {
            clearArea();
            drawBetween(false, cover.canvas, cover.item, interface.size(), SIZE_MAX);
        } else {
            if (!backdrop) clearArea();
            drawBetween(true, 0, 0, interface.size(), SIZE_MAX);
        }
        return;
    }
    // The veil's picture: made again when the veil changed, and every few frames.
    const bool same = veilTexture_ != 0 && veilSize_ == drawableSize && veilDrawn_.canvas == cover.canvas &&
                      veilDrawn_.item == cover.item && veilDrawn_.object == cover.object &&
                      veilDrawn_.color == cover.color && frame_ - veilFrame_ < VEIL_FRAMES;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!same) {
        if (veilTexture_ == 0 || veilSize_ != drawableSize) {
            if (veilTexture_ == 0) {
                glGenTextures(1, &veilTexture_);
                glGenFramebuffers(1, &veilFramebuffer_);
                glGenRenderbuffers(1, &veilDepth_);
            }
            glBindTexture(GL_TEXTURE_2D, veilTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawableSize.x, drawableSize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindRenderbuffer(GL_RENDERBUFFER, veilDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawableSize.x, drawableSize.y);
            glBindFramebuffer(GL_FRAMEBUFFER, veilFramebuffer_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, veilTexture_, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, veilDepth_);
            veilSize_ = drawableSize;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, veilFramebuffer_);
        const glm::ivec2 origin = origin_;
        origin_ = glm::ivec2(0);
        glViewport(0, 0, drawableSize.x, drawableSize.y);
        if (!backdrop) clearArea();
        drawBetween(true, 0, 0, cover.canvas, cover.item + 1);
        origin_ = origin;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(origin_.x, origin_.y, drawableSize.x, drawableSize.y);
        veilDrawn_ = cover;
        veilFrame_ = frame_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, veilFramebuffer_);
    glBlitFramebuffer(0, 0, drawableSize.x, drawableSize.y, origin_.x, origin_.y, origin_.x + drawableSize.x,
                      origin_.y + drawableSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    // Then what is over the veil.
    drawBetween(false, cover.canvas, cover.item + 1, interface.size(), SIZE_MAX);
}

// Colour blends by the source's alpha; alpha itself composes "over", so a
// picture read back with its alpha (an icon) has the coverage it shows.
void GlRenderer::EnableBlending() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawWorld(std::span<const Drawn> drawn, const Camera& camera, glm::ivec2 drawableSize, bool first) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix(glm::vec2(drawableSize)) * camera.ViewMatrix();
    const glm::vec3 forward = camera.Forward();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    EnableBlending();

    // Sprites: by sorting order, then far to near; they test depth but do not write it.
    std::vector<const Drawn*> sprites;
    for (const Drawn& item : drawn) {
        if (item.sprite != nullptr || item.text != nullptr || item.particles != nullptr) sprites.push_back(&item);
    }
    auto order = [](const Drawn* item) {
        if (item->sprite != nullptr) return item->sprite->sortingOrder;
        if (item->text != nullptr) return item->text->sortingOrder;
        return item->particles->sortingOrder;
    };
    auto depth = [&](const Drawn* item) { return glm::dot(item->object->Position(), forward); };
    std::stable_sort(sprites.begin(), sprites.end(), [&](const Drawn* a, const Drawn* b) {
        if (order(a) != order(b)) return order(a) < order(b);
        return depth(a) > depth(b);
    });
    // The backdrop (the sprites marked so, in that order) goes under every
    // model and every other sprite, so what shows through a translucent model
    // is the backdrop; it is drawn once into a picture and copied while none
    // of it moves.
    std::size_t backdrop = 0;
    if (first) {
        const auto rest = std::stable_partition(sprites.begin(), sprites.end(), [](const Drawn* item) {
            return item->sprite != nullptr && item->sprite->backdrop;
        });
        backdrop = static_cast<std::size_t>(rest - sprites.begin());
        if (backdrop > 0)
            DrawBackdrop(std::span(sprites).first(backdrop), viewProjection, drawableSize, camera.backgroundColor);
    }

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(Uniform(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 light = glm::normalize(glm::vec3(0.5f, -0.62f, 0.6f));
    glUniform3fv(Uniform(meshProgram_, "uLight"), 1, glm::value_ptr(light));
    glUniform3fv(Uniform(meshProgram_, "uView"), 1, glm::value_ptr(forward));
    // Copies of one mesh go together (in the order first seen); blended ones alone.
    std::vector<std::pair<GpuMesh*, std::vector<float>>> groups;
    std::map<GpuMesh*, std::size_t> groupOf;
    std::vector<const Drawn*> blendedItems;
    auto instance = [](const Drawn& item, std::vector<float>& out) {
        const glm::mat4 model = item.object->LocalToWorld();
        const float* m = glm::value_ptr(model);
        out.insert(out.end(), m, m + 16);
        const glm::vec4 color = item.mesh->material.GetColor("_Color");
        const glm::vec4 emission = item.mesh->material.GetColor("_EmissionColor");
        out.insert(out.end(), {color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b, emission.a,
                               item.mesh->material.glossiness});
    };
    for (const Drawn& item : drawn) {
        if (item.mesh == nullptr) continue;
        GpuMesh& gpu = Upload(item.mesh->mesh);
        const std::vector<float>& weights = item.mesh->BlendShapeWeights();
        if (std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; })) {
            blendedItems.push_back(&item);
            continue;
        }
        const auto [it, added] = groupOf.emplace(&gpu, groups.size());
        if (added) groups.push_back({&gpu, {}});
        instance(item, groups[it->second].second);
    }
    auto drawInstances = [this](GpuMesh& gpu, const std::vector<float>& instances) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(instances.size() / INSTANCE_FLOATS));
    };
    // The model builders wind every outside face the same way, so the far side need not be drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (auto& [gpu, instances] : groups) {
        if (gpu->blended) {
            // The buffer still holds last frame's blend: back to the base shape.
            glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(gpu->vertices.size() * sizeof(float)),
                            gpu->vertices.data());
            gpu->blended = false;
        }
        drawInstances(*gpu, instances);
    }
    for (const Drawn* item : blendedItems) {
        // Shapes mixed on the CPU: a few hundred vertices per model.
        GpuMesh& gpu = Upload(item->mesh->mesh);
        const Mesh& mesh = *item->mesh->mesh;
        const std::vector<float>& weights = item->mesh->BlendShapeWeights();
        std::vector<float> vertices = gpu.vertices;
        for (std::size_t s = 0; s < weights.size() && s < mesh.blendShapes.size(); ++s) {
            const Mesh::BlendShape& shape = mesh.blendShapes[s];
            for (std::size_t i = 0; i < shape.deltaPositions.size() && i * 10 < vertices.size(); ++i) {
                for (int k = 0; k < 3; ++k)
                    vertices[i * 10 + static_cast<std::size_t>(k)] += weights[s] * shape.deltaPositions[i][k];
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data());
        gpu.blended = true;
        std::vector<float> one;
        instance(*item, one);
        drawInstances(gpu, one);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);

    glDepthMask(GL_FALSE);
    BeginBatch(viewProjection);
    // Camera-facing quads for particles: the camera's right and up in the world.
    const glm::vec3 right = camera.Object().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = camera.Object().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    for (const Drawn* item : std::span(sprites).subspan(backdrop)) {
        if (item->particles != nullptr) {
            for (const ParticleSystem::Particle& p : item->particles->Particles()) {
                const float s = item->particles->SizeOf(p);
                const glm::mat4 model(glm::vec4(right * s, 0.0f), glm::vec4(up * s, 0.0f), glm::vec4(forward, 0.0f),
                                      glm::vec4(p.position, 1.0f));
                PictureQuad(model, item->particles->ColorOf(p), item->particles->sprite);
            }
            continue;
        }
        glm::vec2 size(1.0f);
        glm::vec4 color(1.0f);
        std::shared_ptr<const Image> picture;
        if (item->sprite != nullptr) {
            size = item->sprite->size;
            color = item->sprite->color;
            picture = item->sprite->sprite;
        } else {
            const TextRenderer& text = *item->text;
            const std::shared_ptr<const Image>& plain = TextImage(text.text, text.weight, TEXT_PIXELS);
            if (!plain || plain->height <= 0) continue;
            // The raster's line height is a little over the letter height.
            const float height = text.fontSize * static_cast<float>(plain->height) / (TEXT_PIXELS * 0.75f);
            size = {height * static_cast<float>(plain->width) / static_cast<float>(plain->height), height};
            if (text.maxWidth > 0.0f && size.x > text.maxWidth) size *= text.maxWidth / size.x;
            color = text.color;
            const Image* shown = plain.get();
            if (text.outlineWidth > 0.0f && text.fontSize > 0.0f) {
                // One picture of letters and outline: its colours baked in, only the opacity left to the quad.
                // The outline fades ahead of the text (to the fourth power of its opacity, in eight
                // steps), so a fading text stays light instead of turning into a dark ring.
                const float pixelsPerUnit = TEXT_PIXELS * 0.75f / text.fontSize;
                const float a = std::clamp(text.color.a, 0.0f, 1.0f);
                glm::vec4 ink = text.outlineColor;
                ink.a *= std::round(a * a * a * 8.0f) / 8.0f;
                const std::shared_ptr<const Image>& outlined =
                    OutlinedTextImage(text.text, text.weight, TEXT_PIXELS,
                                      {glm::vec3(text.color), ink, text.outlineWidth * pixelsPerUnit});
                if (outlined && outlined->width > plain->width) {
                    size *= static_cast<float>(outlined->width) / static_cast<float>(plain->width);
                    size.y = size.x * static_cast<float>(outlined->height) / static_cast<float>(outlined->width);
                    color = {1.0f, 1.0f, 1.0f, text.color.a};
                    shown = outlined.get();
                    picture = outlined;
                }
            }
            if (shown == plain.get()) picture = plain;
        }
        const glm::mat4 model =
            item->object->LocalToWorld() * glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0),
                                                     glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
        PictureQuad(model, color, picture);
    }
    Flush();
    glDepthMask(GL_TRUE);
}

namespace {

glm::mat4 SpriteModel(const SceneObject& object, glm::vec2 size) {
    return object.LocalToWorld() * glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0),
                                             glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
}

}  // namespace

void GlRenderer::DrawBackdrop(std::span<const Drawn* const> items, const glm::mat4& viewProjection, glm::ivec2 size,
                              glm::vec4 background) {
    // What the picture shows: the view, the clear colour and every sprite's place, size, colour and picture.
    std::vector<float> key(glm::value_ptr(viewProjection), glm::value_ptr(viewProjection) + 16);
    key.insert(key.end(), {background.r, background.g, background.b, background.a});
    std::vector<const void*> pictures;
    for (const Drawn* item : items) {
        const glm::mat4 model = SpriteModel(*item->object, item->sprite->size);
        key.insert(key.end(), glm::value_ptr(model), glm::value_ptr(model) + 16);
        const glm::vec4& c = item->sprite->color;
        key.insert(key.end(), {c.r, c.g, c.b, c.a});
        pictures.push_back(item->sprite->sprite.get());
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glDisable(GL_DEPTH_TEST);
    if (backdropTexture_ == 0 || size != backdropSize_ || key != backdropKey_ || pictures != backdropPictures_) {
        if (backdropTexture_ == 0 || size != backdropSize_) {
            if (backdropTexture_ == 0) {
                glGenTextures(1, &backdropTexture_);
                glGenFramebuffers(1, &backdropFramebuffer_);
            }
            glBindTexture(GL_TEXTURE_2D, backdropTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Copied pixel for pixel.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, backdropFramebuffer_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backdropTexture_, 0);
            backdropSize_ = size;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, backdropFramebuffer_);
        glViewport(0, 0, size.x, size.y);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        BeginBatch(viewProjection);
        for (const Drawn* item : items) {
            Quad(SpriteModel(*item->object, item->sprite->size), item->sprite->color, Texture(item->sprite->sprite));
        }
        Flush();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(origin_.x, origin_.y, size.x, size.y);
        backdropKey_ = std::move(key);
        backdropPictures_ = std::move(pictures);
    }
    // Over the whole area, as it is (its alpha too): a copy of memory, not a
    // drawing, and the frame's first; only the depth is cleared after it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backdropFramebuffer_);
    glBlitFramebuffer(0, 0, size.x, size.y, origin_.x, origin_.y, origin_.x + size.x, origin_.y + size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin_.x, origin_.y, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

// Starts quads under another matrix. Those waiting were meant for the old one, so they are sent
// before it is replaced.
void GlRenderer::BeginBatch(const glm::mat4& mvp) {
    Flush();
    batchMvp_ = mvp;
}

void GlRenderer::Quad(const glm::mat4& model, const glm::vec4& color, unsigned texture, glm::vec2 uvMin,
                      glm::vec2 uvMax) {
    // Nothing to see: blending it would leave every pixel as it is, its alpha too.
    if (color.a <= 0.0f) return;
    if (texture != batchTexture_) Flush();
    batchTexture_ = texture;
    static const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                        {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        const glm::vec4 p = model * glm::vec4(c[0], c[1], 0.0f, 1.0f);
        const float u = uvMin.x + (uvMax.x - uvMin.x) * (c[0] + 0.5f);
        const float v = uvMin.y + (uvMax.y - uvMin.y) * (0.5f - c[1]);
        const float vertex[] = {p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a};
        batch_.insert(batch_.end(), std::begin(vertex), std::end(vertex));
    }
}

std::pair<glm::vec2, glm::vec2> GlRenderer::OpaqueBounds(const std::shared_ptr<const Image>& image) {
    if (!image || image->Empty()) return {glm::vec2(0.0f), glm::vec2(1.0f)};
    if (opaqueBounds_.size() > 4096) opaqueBounds_.clear();  // pictures come and go (texts, avatars)
    Bounds& slot = opaqueBounds_[image.get()];
    if (slot.image.lock() != image) {
        slot.image = image;
        int x0 = image->width;
        int y0 = image->height;
        int x1 = -1;
        int y1 = -1;
        for (int y = 0; y < image->height; ++y) {
            const std::uint8_t* row =
                &image->rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) * 4];
            for (int x = 0; x < image->width; ++x) {
                if (row[x * 4 + 3] == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) {
            slot.uvMin = slot.uvMax = glm::vec2(0.0f);  // nothing shows
        } else {
            // A sample reads the two texels about it: beyond one texel out, only transparent ones.
            const glm::vec2 size(static_cast<float>(image->width), static_cast<float>(image->height));
            slot.uvMin =
                glm::max(glm::vec2(static_cast<float>(x0 - 1), static_cast<float>(y0 - 1)) / size, glm::vec2(0.0f));
            slot.uvMax =
                glm::min(glm::vec2(static_cast<float>(x1 + 2), static_cast<float>(y1 + 2)) / size, glm::vec2(1.0f));
        }
    }
    return {slot.uvMin, slot.uvMax};
}

void GlRenderer::PictureQuad(const glm::mat4& model, const glm::vec4& color, const std::shared_ptr<const Image>& image,
                             glm::vec2 uvMin, glm::vec2 uvMax) {
    if (color.a <= 0.0f) return;
    const unsigned texture = Texture(image);
    if (texture == whiteTexture_ || uvMin.x >= uvMax.x || uvMin.y >= uvMax.y) {
        Quad(model, color, texture, uvMin, uvMax);
        return;
    }
    const auto [low, high] = OpaqueBounds(image);
    const glm::vec2 from = glm::max(uvMin, low);
    const glm::vec2 to = glm::min(uvMax, high);
    if (from.x >= to.x || from.y >= to.y) return;  // only transparent texels
    // The part of the unit square those coordinates take (its v runs downwards).
    const glm::vec2 span = uvMax - uvMin;
    const glm::vec2 a = (from - uvMin) / span;
    const glm::vec2 b = (to - uvMin) / span;
    const glm::vec2 center((a.x + b.x) * 0.5f - 0.5f, 0.5f - (a.y + b.y) * 0.5f);
    const glm::mat4 part(glm::vec4(b.x - a.x, 0, 0, 0), glm::vec4(0, b.y - a.y, 0, 0), glm::vec4(0, 0, 1, 0),
                         glm::vec4(center, 0, 1));
    Quad(model * part, color, texture, from, to);
}

void GlRenderer::Flush() {
    if (batch_.empty()) return;
    const unsigned program = batchTexture_ == whiteTexture_ ? fillProgram_ : spriteProgram_;
    glUseProgram(program);
    if (program == spriteProgram_) glUniform1i(Uniform(program, "uTexture"), 0);
    glUniformMatrix4fv(Uniform(program, "uMvp"), 1, GL_FALSE, glm::value_ptr(batchMvp_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / 9));
    glBindVertexArray(0);
    batch_.clear();
}

namespace {

// One interface object in painting order; clip has a meaning only when clipped is true.
struct UiItem {
    const SceneObject* object;
    bool clipped;
    Rect clip;  // screen points
};

// Lists a subtree parents first, so children paint over their parents and later siblings over
// earlier ones. The clip is passed by value: a list narrows it for its own children and leaves its
// siblings, and its own entry, with the outer one.
void CollectUi(const SceneObject& object, bool clipped, Rect clip, std::vector<UiItem>& out) {
    if (!object.ActiveInHierarchy()) return;
    out.push_back({&object, clipped, clip});
    // A scroll list's children show only inside it.
    if (object.GetComponent<ScrollList>() != nullptr) {
        if (const auto* rect = object.GetComponent<RectTransform>()) {
            const Rect own = rect->ScreenRect();
            if (clipped) {
                // Nested lists show only where they overlap. A clip from 0 to 100 and a list from
                // 120 to 200 give a low of 120 and a width of -20, raised to 0, because glScissor
                // rejects negative sizes.
                const glm::vec2 low = glm::max(clip.min, own.min);
                const glm::vec2 high = glm::min(clip.Max(), own.Max());
                clip = Rect{low, glm::max(high - low, glm::vec2(0.0f))};
            } else {
                clip = own;
            }
            clipped = true;
        }
    }
    for (const SceneObject* child : object.Children()) CollectUi(*child, clipped, clip, out);
}

glm::mat4 RectModel(glm::vec2 center, glm::vec2 size) {
    return glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0), glm::vec4(0, 0, 1, 0),
                     glm::vec4(center, 0, 1));
}

// A turn in the screen's plane (RectTransform::ScreenTurn) as a model matrix.
glm::mat4 TurnModel(const glm::mat3& turn) {
    return glm::mat4(glm::vec4(turn[0].x, turn[0].y, 0, 0), glm::vec4(turn[1].x, turn[1].y, 0, 0),
                     glm::vec4(0, 0, 1, 0), glm::vec4(turn[2].x, turn[2].y, 0, 1));
}

}  // namespace

GlRenderer::Cover GlRenderer::TopCover(std::span<const Canvas* const> canvases, glm::vec2 screen) {
    Cover cover;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return cover;
    constexpr float SLACK = 0.5f;  // screen points
    for (std::size_t c = canvases.size(); c-- > 0;) {
        std::vector<UiItem> items;
        for (const SceneObject* child : canvases[c]->Object().Children()) CollectUi(*child, false, Rect{}, items);
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i].clipped) continue;
            const SceneObject& object = *items[i].object;
            const UiImage* image = object.GetComponent<UiImage>();
            const RectTransform* rect = object.GetComponent<RectTransform>();
            if (image == nullptr || rect == nullptr || !image->IsActiveAndEnabled() || image->color.a < VEIL_ALPHA)
                continue;
            const Rect area = rect->ScreenRect();
            if (area.min.x > SLACK || area.min.y > SLACK || area.Max().x < screen.x - SLACK ||
                area.Max().y < screen.y - SLACK)
                continue;
            const glm::mat3 turn = rect->ScreenTurn();
            if (glm::length(turn[0] - glm::vec3(1, 0, 0)) > 1e-4f || glm::length(turn[1] - glm::vec3(0, 1, 0)) > 1e-4f)
                continue;
            const std::optional<glm::vec4> plain = PlainColor(image->sprite, glm::vec2(0.0f), glm::vec2(1.0f));
            if (!plain || plain->a * image->color.a < VEIL_ALPHA) continue;
            cover = {true, c, i, plain->a * image->color.a, image->color * *plain, &object};
            return cover;
        }
    }
    return cover;
}

void GlRenderer::DrawCanvases(std::span<const Canvas* const> canvases, glm::vec2 screen, glm::ivec2 drawableSize,
                              std::size_t skip, std::size_t count) {
    if (canvases.empty() || screen.x <= 0.0f || screen.y <= 0.0f) return;
    // UI rects are in screen points; the frame buffer may have more pixels.
    const glm::mat4 projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    // Blending is set here too: a frame whose world is hidden by an opaque
    // page draws no world before its interface.
    EnableBlending();
    BeginBatch(projection);
    for (const Canvas* canvas : canvases) {
        std::vector<UiItem> items;
        for (const SceneObject* child : canvas->Object().Children()) CollectUi(*child, false, Rect{}, items);
        if (canvas == canvases.back() && count < items.size()) items.resize(count);
        if (canvas == canvases.front())
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(skip, items.size())));
        const glm::vec2 toPixels = glm::vec2(drawableSize) / screen;
        const float textScale = canvas->GetInput().TextScale();  // the player's text size
        for (const UiItem& item : items) {
            const SceneObject* object = item.object;
            const bool clipChanges =
                item.clipped != clipping_ ||
                (item.clipped && (item.clip.min != clipNow_.min || item.clip.size != clipNow_.size));
            if (clipChanges) Flush();
            clipping_ = item.clipped;
            clipNow_ = item.clip;
            if (item.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(origin_.x + static_cast<GLint>(item.clip.min.x * toPixels.x),
                          origin_.y + static_cast<GLint>(item.clip.min.y * toPixels.y),
                          static_cast<GLsizei>(item.clip.size.x * toPixels.x),
                          static_cast<GLsizei>(item.clip.size.y * toPixels.y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const RectTransform* rect = object->GetComponent<RectTransform>();
            if (rect == nullptr) continue;
            const Rect area = rect->ScreenRect();
            const glm::mat4 turn = TurnModel(rect->ScreenTurn());
            // Screen points per canvas unit here, with every scale above.
            const Rect local = rect->LocalRect();
            // An element scaled to nothing (popping in from 0) draws nothing, its text included.
            const float scale = local.size.y > 0.0f ? area.size.y / local.size.y : canvas->ScaleFactor();
            if (const UiImage* image = object->GetComponent<UiImage>();
                image != nullptr && image->IsActiveAndEnabled()) {
                for (const NineSlice::Quad& piece : image->Pieces(area, scale)) {
                    // A part all of one colour (a panel's or a shadow's middle) is a plain fill.
                    const std::optional<glm::vec4> plain = PlainColor(image->sprite, piece.uvMin, piece.uvMax);
                    if (plain) {
                        Quad(turn * RectModel(piece.rect.Center(), piece.rect.size), image->color * *plain,
                             whiteTexture_);
                    } else {
                        PictureQuad(turn * RectModel(piece.rect.Center(), piece.rect.size), image->color, image->sprite,
                                    piece.uvMin, piece.uvMax);
                    }
                }
            }
            const UiText* text = object->GetComponent<UiText>();
            if (text == nullptr || !text->IsActiveAndEnabled() || text->text.empty()) continue;
            // Laid out in canvas units (again only when something changed), drawn in screen points.
            const TextLayout& layout = text->Layout(Fonts(), local.size, textScale);
            const float letter = layout.fontSize * scale;
            // Rastered at about the size it is drawn in frame-buffer pixels
            // (a big window, a dense display), never scaled up from less.
            const int raster = RasterPixels(letter * toPixels.y);
            for (const TextLayout::Line& line : layout.lines) {
                const float y = area.min.y + line.centerY * scale;
                for (const TextLayout::Piece& piece : line.pieces) {
                    if (piece.sprite >= 0) {
                        const auto index = static_cast<std::size_t>(piece.sprite);
                        const auto sprite = index < text->spriteSheet.size() ? text->spriteSheet[index] : nullptr;
                        const float side = piece.width * scale;
                        PictureQuad(
                            turn * RectModel({area.min.x + (piece.x + piece.width * 0.5f) * scale, y}, glm::vec2(side)),
                            sprite ? glm::vec4(1.0f) : text->color, sprite);
                        continue;
                    }
                    const std::shared_ptr<const Image>& image = TextImage(piece.text, text->weight, raster);
                    if (!image || image->height <= 0) continue;
                    // The raster is `raster` pixels per em: scaled to the letter size, left edge where laid out.
                    const glm::vec2 size =
                        glm::vec2(static_cast<float>(image->width), static_cast<float>(image->height)) *
                        (letter / static_cast<float>(raster));
                    PictureQuad(turn * RectModel({area.min.x + piece.x * scale + size.x * 0.5f, y}, size), text->color,
                                image);
                }
            }
        }
    }
    Flush();
    clipping_ = false;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

// Copies a rectangle of the current frame buffer into a picture with its top row first. The area
// is in pixels counted from the lower left corner.
Image GlRenderer::ReadPixels(Viewport area, bool keepAlpha) const {
    const glm::ivec2 size = area.size;
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    // Rows are written without padding, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.origin.x, area.origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows start at the bottom.
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays where it is.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * stride;
        std::copy(top, top + stride, row.data());
        std::copy(bottom, bottom + stride, top);
        std::copy(row.data(), row.data() + stride, bottom);
    }
    if (keepAlpha) return image;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // screenshots are opaque
    return image;
}

}  // namespace quillmere::platform
