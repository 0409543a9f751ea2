// Lays screenshots side by side in one picture: every screen of the game at a
// glance. contact-sheet OUT.png COLUMNS PICTURE.png... Each picture is shrunk
// into a tile of the same shape (averaging the pixels each tile pixel
// covers); a picture that is missing leaves its tile grey and the run fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/PngWriter.h"

using quillmere::platform::Image;
using quillmere::platform::PngWriter;

namespace {

// A screenshot of 1080 by 1920 shrinks by four both ways, so each tile pixel averages sixteen of
// its pixels.
constexpr int TILE_WIDTH = 270;
constexpr int TILE_HEIGHT = 480;
constexpr int GAP = 6;

std::optional<Image> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream bytes;
    bytes << file.rdbuf();
    return PngWriter::Decode(bytes.str());
}

void Paint(Image& sheet, int left, int top, const Image& picture) {
    for (int y = 0; y < TILE_HEIGHT; ++y) {
        const int y0 = y * picture.height / TILE_HEIGHT;
        // The end row is exclusive: at a height of 1920, tile row 1 covers rows 4 to 7. A picture
        // lower than the tile would give empty ranges, so at least one row is kept, which also
        // keeps `n` above 0.
        const int y1 = std::max(y0 + 1, (y + 1) * picture.height / TILE_HEIGHT);
        for (int x = 0; x < TILE_WIDTH; ++x) {
            const int x0 = x * picture.width / TILE_WIDTH;
            const int x1 = std::max(x0 + 1, (x + 1) * picture.width / TILE_WIDTH);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < y1; ++v) {
                for (int u = x0; u < x1; ++u) {
                    const std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((v * picture.width + u) * 4)];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            const auto n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* out = &sheet.rgba[static_cast<std::size_t>(((top + y) * sheet.width + left + x) * 4)];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / n);
            // The tile is opaque whatever alpha the picture has.
            out[3] = 255;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: contact-sheet OUT.png COLUMNS PICTURE.png...\n");
        return 2;
    }
    const std::string out = argv[1];
    // atoi gives 0 for text that is no number. At least one column keeps the divisions by
    // `columns` below valid.
    const int columns = std::max(1, std::atoi(argv[2]));
    const int count = argc - 3;
    // Rounds up, so a last row that is only partly filled still gets its space: 7 pictures in 3
    // columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    Image sheet;
    // There is a gap on both outer edges too, hence one more gap than columns: 3 columns are 834
    // wide.
    sheet.width = columns * TILE_WIDTH + (columns + 1) * GAP;
    sheet.height = rows * TILE_HEIGHT + (rows + 1) * GAP;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 40);
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        // Pictures fill the sheet row by row: number 4 of 3 columns, counted from 0, starts at 282
        // across and 492 down.
        const int left = GAP + (i % columns) * (TILE_WIDTH + GAP);
        const int top = GAP + (i / columns) * (TILE_HEIGHT + GAP);
        const std::optional<Image> picture = Read(argv[i + 3]);
        if (!picture || picture->Empty()) {
            std::fprintf(stderr, "contact-sheet: no picture %s\n", argv[i + 3]);
            // One pixel is enough, because Paint stretches it over the whole tile.
            Image grey;
            grey.width = 1;
            grey.height = 1;
            grey.rgba = {128, 128, 128, 255};
            Paint(sheet, left, top, grey);
            ++missing;
            continue;
        }
        Paint(sheet, left, top, *picture);
    }
    // The sheet is written even when pictures are missing, so the gaps can be seen, and the exit
    // code still reports them.
    if (!PngWriter::Write(sheet, out)) return 1;
    std::printf("contact-sheet: %d screens in %s\n", count - missing, out.c_str());
    return missing == 0 ? 0 : 1;
}
