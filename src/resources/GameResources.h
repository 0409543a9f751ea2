#pragma once

#include <string>
#include <vector>

#include <memory>

#include "platform/render/Image.h"
#include "platform/resources/Resources.h"

namespace quillmere {

// Registers the board's resources, all made in code: the 15 gems, the coin,
// stones, ice, portals, bomb, dynamites, lock, turtle, the boosters, tiles,
// fences, the cloud, the heart and the sleep "Z".
class GameResources final {
public:
    static void RegisterAll(platform::Resources& resources);
    // Every name RegisterAll registers, in the order a gallery shows them.
    static const std::vector<std::string>& Names();
    // A small round coin picture for inline sprite tags.
    static std::shared_ptr<const platform::Image> CoinIcon();
};

}  // namespace quillmere
