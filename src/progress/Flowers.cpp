/*
 * Builds the flower catalogue once, on first use, by crossing ten families with the numbers 1 to
 * 5. Lookup by id walks that list and returns a reference into it, which stays valid because the
 * list does not change afterwards.
 */
#include "progress/Flowers.h"

#include <array>
#include <string>

#include "platform/core/Log.h"

namespace quillmere {

const std::vector<Flower>& Flowers::flowers() {
    static const std::vector<Flower> list = [] {
        struct Family {
            const char* stem;
            // Kept apart from the id stem because the two can differ in more than the first
            // letter: "sunflower" goes with "SunFlower".
            const char* resourceStem;
        };
        static constexpr std::array<Family, 10> families{{{"daisy", "Daisy"},
                                                          {"blue", "Blue"},
                                                          {"pink", "Pink"},
                                                          {"rose", "Rose"},
                                                          {"tulip", "Tulip"},
                                                          {"sunflower", "SunFlower"},
                                                          {"orchid", "Orchid"},
                                                          {"lily", "Lily"},
                                                          {"petunia", "Petunia"},
                                                          {"dahlia", "Dahlia"}}};
        std::vector<Flower> out;
        for (const auto& family : families) {
            for (int n = 1; n <= 5; ++n) {
                const std::string number = std::to_string(n);
                // The order fixes the index, five entries to a family: "rose1" is entry 15.
                out.push_back({family.stem + number, std::string("_Flowers/") + family.resourceStem + number,
                               std::string("_FlowerRenders/") + family.resourceStem + number});
            }
        }
        return out;
    }();
    return list;
}

const Flower& Flowers::GetFlower(std::string_view id) {
    for (const auto& flower : flowers())
        if (flower.id == id) return flower;
    // The match is exact, so "Daisy1" also ends here and gives "daisy1" only because that is the
    // first kind.
    Log::Error("Flower id " + std::string(id) + " not found!");
    return flowers().front();
}

}  // namespace quillmere
