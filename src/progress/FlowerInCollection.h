#pragma once

#include <string>

namespace quillmere {

// An unlocked flower kind and the picker card it was unlocked at (0 to 49).
struct FlowerInCollection {
    int index = 0;
    std::string id;

    friend bool operator==(const FlowerInCollection&, const FlowerInCollection&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("index", self.index);
        v("id", self.id);
    }
};

}  // namespace quillmere
