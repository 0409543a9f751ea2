/*
 * Changes the board size of a level in the editor while keeping the cells common to both sizes.
 */
#include "board/LevelOnEditor.h"

namespace quillmere {

void LevelOnEditor::Resize(int newWidth, int newHeight) {
    Level resized(newWidth, newHeight);
    for (int x = 0; x < std::min(width, newWidth); ++x) {
        for (int y = 0; y < std::min(height, newHeight); ++y) {
            resized.tiles[static_cast<std::size_t>(resized.GetTileIndex(x, y))] = GetTileData(x, y);
        }
    }
    // Set after copying, as GetTileData() needs the old size.
    width = newWidth;
    height = newHeight;
    tiles = std::move(resized.tiles);
}

}  // namespace quillmere
