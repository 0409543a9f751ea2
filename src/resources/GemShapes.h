#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quillmere {

// The gems' looks, shared by their models and their pictures: outline and
// colour of gem i (0 … 14, Crystal … Eggem, in Tiles::Gem order).
class GemShapes final {
public:
    // Counter-clockwise, about 1 unit across, centred on the origin.
    static std::vector<glm::vec2> Outline(int gem);
    static glm::vec4 Color(int gem);
    // The jewelled egg's pastel rainbow: the colour of a hue (0 … 1, repeating).
    static glm::vec3 Rainbow(float hue);
    // The zap booster's lightning bolt.
    static std::vector<glm::vec2> Bolt();

    // The thin darker outline of gems and specials: about 2 px at board
    // size, a shade of the model's own colour so the board stays bright.
    static constexpr float RIM_WIDTH = 0.03f;  // model units (a gem is about 1 across)
    static constexpr float RIM_SHADE = 0.62f;
    static constexpr int GEM_COUNT = 15;
};

}  // namespace quillmere
