/*
 * Resizes an edited level by copying the overlapping cells by x and y into a new board, then
 * replacing only the level's width, height and tiles.
 */
#include "board/LevelOnEditor.h"

namespace quillmere {

void LevelOnEditor::Resize(int newWidth, int newHeight) {
    Level resized(newWidth, newHeight);
    for (int x = 0; x < std::min(level.width, newWidth); ++x) {
        for (int y = 0; y < std::min(level.height, newHeight); ++y) {
            resized.tiles[static_cast<std::size_t>(resized.GetTileIndex(x, y))] = level.GetTileData(x, y);
        }
    }
    level.width = newWidth;
    level.height = newHeight;
    level.tiles = std::move(resized.tiles);
}

}  // namespace quillmere
