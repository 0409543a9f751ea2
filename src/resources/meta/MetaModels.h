#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace quillmere {

// The chests, the reward star and the logo's letters.
class MetaModels final {
public:
    // A chest's look: wood and its metal, or all gold.
    struct ChestLook {
        glm::vec3 wood;
        glm::vec3 metal;
        glm::vec3 lock;
        bool gem = false;  // a jewel on the lock instead of a keyhole
    };
    // A chest 1.5 wide standing on the origin, its front to the camera (−z).
    // The lid is hinged along the body's back top edge, at CHEST_HINGE; its
    // mesh is made for a lid object placed there and turned by
    // CHEST_LID_CLOSED about x, the pose the opening swing starts from
    // (−90°, swung to +30° to open).
    static constexpr float CHEST_LID_CLOSED = -1.5707964f;
    // The look of the chest "LevelChest", "DailyChest", "AdChest" or
    // "GoldenChest" (their models', and the shop's pictures of them).
    static std::optional<ChestLook> ChestLookOf(std::string_view chest);
    static glm::vec3 ChestHinge();
    static std::shared_ptr<platform::Mesh> ChestBody(const ChestLook& look);
    static std::shared_ptr<platform::Mesh> ChestLid(const ChestLook& look);

    // A cut five-pointed star about 1 across.
    static std::shared_ptr<platform::Mesh> Star();

    struct Letter {
        char letter;
        float x;  // its centre along the word
        std::shared_ptr<platform::Mesh> mesh;  // round its own centre
    };
    // The logo's word, QUILLMERE, in round, bold, glossy strokes, each letter
    // in its own colour with a darker rim; letters 0.72 tall, the word about
    // 5.7 long, centred on 0, in order.
    static std::vector<Letter> Logo();
};

}  // namespace quillmere
