#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/resources/Resources.h"

namespace quillmere {

// Registers the game's resources, all made in code. The board's: the 15
// gems, the coin, stones, ice and its pieces, portals, bomb, dynamites, lock,
// turtle, the boosters, tiles, fences, the cloud, the heart and the sleep
// "Z". The goals': eggs, dragons, the shattered egg, the shadow and the
// progress bar. The effects: particles, the score text and the swipe hint.
// And the pictures of texts' inline sprite tags.
class GameResources final {
public:
    static void RegisterAll(platform::Resources& resources);
    // A board item's size at scale 1 (world units): the board's own item
    // scale (4 for a 1 × 1 board down to 1 from 8 × 8) brings it to its cell.
    static constexpr float ITEM_SIZE = 0.5f;
    // Whether the resource is a board item (a gem, a special, the ice's pieces), made at ITEM_SIZE.
    static bool IsBoardItem(const std::string& name);
    // The board's models and sprites, in the order the gallery's first page shows them.
    static const std::vector<std::string>& Names();
    // Every name RegisterAll registers: the board's, then the goals' and the effects'.
    static const std::vector<std::string>& AllNames();
    // A small round coin picture for inline sprite tags.
    static std::shared_ptr<const platform::Image> CoinIcon();
    // The pictures of inline sprite tags ("<sprite=N>"): 0 the coin, 1 the
    // hammer, 2 the zap bolt, 3 the shuffle arrows, 4 a star and 5 + i gem i
    // (Crystal … Eggem). Each is also registered as a sprite: "Sprite/Coin",
    // "Sprite/Hammer", "Sprite/Zap", "Sprite/Shuffle", "Sprite/Star",
    // "Sprite/Gem0" … "Sprite/Gem14".
    static std::vector<std::shared_ptr<const platform::Image>> SpriteSheet();
};

}  // namespace quillmere
