#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace quillmere {

// Small helpers used across the game.
class Functions final {
public:
    // The remainder of a by n with the sign of n; Mod(a, 0) is a.
    static constexpr int Mod(int a, int n) {
        if (n == 0) return a;
        if (n == -1) return 0;
        int r = a % n;
        if (r != 0 && ((r < 0) != (n < 0))) r += n;
        return r;
    }

    // Shuffles in place with unseeded draws and returns the list. Not
    // reproducible; used only for hints.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        Random& random = Random::Shared();
        for (int k = static_cast<int>(list.size()); k >= 2; --k) {
            const int j = random.Range(0, k);
            std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(k - 1)]);
        }
        return list;
    }

    // Removes and returns the first entry; the list must not be empty.
    static int PopFirst(std::vector<int>& list) {
        const int first = list.front();
        list.erase(list.begin());
        return first;
    }

    // URL-escapes the text, with spaces as "%20" (for mail links).
    static std::string EscapeString(std::string_view text);

    template <class V>
    static bool Vector3IsNaN(const V& v) {
        return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
    }
};

}  // namespace quillmere
