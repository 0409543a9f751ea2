/*
 * Builds two lookup tables, one for dragons and one for eggs, each on first use and then kept for
 * the whole run. Both lookups share one search that answers with a copy of the name, or with
 * nothing for a tile outside the ten gems.
 */
#include "progress/Dragons.h"

namespace quillmere {
namespace {

std::map<Tile, std::string> Models(const char* folder, const char* suffix) {
    std::map<Tile, std::string> out;
    // Names count from 1, gems from 0: Gem(0) gets "_Dragons/1_dragon".
    for (int n = 1; n <= 10; ++n) out[Tiles::Gem(n - 1)] = std::string(folder) + std::to_string(n) + suffix;
    return out;
}

std::optional<std::string> Find(const std::map<Tile, std::string>& models, Tile tile) {
    const auto it = models.find(tile);
    if (it == models.end()) return std::nullopt;
    return it->second;
}

}  // namespace

const std::map<Tile, std::string>& Dragons::dragons() {
    static const auto models = Models("_Dragons/", "_dragon");
    return models;
}

const std::map<Tile, std::string>& Dragons::eggs() {
    static const auto models = Models("_Eggs/", "_egg");
    return models;
}

std::optional<std::string> Dragons::LoadDragon(Tile tile) { return Find(dragons(), tile); }
std::optional<std::string> Dragons::LoadEgg(Tile tile) { return Find(eggs(), tile); }

}  // namespace quillmere
