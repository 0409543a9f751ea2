#pragma once

#include <string>
#include <vector>

#include "platform/resources/Resources.h"

namespace quillmere {

// Registers the meta screens' resources, all made in code:
// - the chests "_Chests/LevelChest", "_Chests/DailyChest", "_Chests/AdChest"
//   and "_Chests/GoldenChest", each with its lid "Top";
// - the 50 flowers "_Flowers/Daisy1" … "_Flowers/Dahlia5" (blend shape 0:
//   asleep) and their pictures, the sprites "_FlowerRenders/Daisy1" …;
// - the night sky "_NightSky/NightSky" with its "Moon" and "Twinkles";
// - the bubbles "_Bubbles/TimeBubble" (children "Pointer", "Text") and
//   "_Bubbles/NewBubble" (children "Pointer", "Icon", "Plus");
// - "_Star/Star", the particle effects "_Effects/Burst", "_Effects/Spawn"
//   and "_Effects/FlowerToBeUnlocked";
// - the logo "_Logo/Logo", its letters as children in order;
// - the sprites "_Avatars/1_dragon_avatar" … "_Avatars/10_dragon_avatar".
class MetaResources final {
public:
    static void RegisterAll(platform::Resources& resources);
    // Every resource name RegisterAll registers, in the order a gallery shows them.
    static const std::vector<std::string>& Names();
};

}  // namespace quillmere
