/*
 * Builds the default counters of a cell, counts them down, prints and hashes it, and supplies its
 * memory. Creating a TileData goes through its operator new to the current thread's pool, which
 * hands out a kept block or asks the heap. Deleting one puts the block back in the pool of the
 * thread that deletes it, so no lock is needed.
 */
#include "board/TileData.h"

#include <functional>
#include <new>

namespace quillmere {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // let the sanitizer see every cell's lifetime
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// A free list of cell-sized blocks, one per thread. A block freed on another
// thread than the one that made it simply joins that thread's list.
class CellPool final {
public:
    ~CellPool() {
        while (head_ != nullptr) {
            Node* next = head_->next;
            ::operator delete(head_);
            head_ = next;
        }
    }
    void* Take() {
        if (head_ == nullptr) return ::operator new(kBlock);
        Node* n = head_;
        head_ = n->next;
        --count_;
        return n;
    }
    // The object in `p` is already destroyed, so its bytes can hold the list link. Past 65536 kept
    // blocks the memory goes back to the heap, which bounds what a thread holds after a large
    // search.
    void Give(void* p) {
        if (count_ >= kMaxKept) {
            ::operator delete(p);
            return;
        }
        auto* n = static_cast<Node*>(p);
        n->next = head_;
        head_ = n;
        ++count_;
    }

    static constexpr std::size_t kBlock = sizeof(TileData);

private:
    struct Node {
        Node* next;
    };
    // A free block stores its link inside itself, so it must be at least one Node large.
    static_assert(sizeof(TileData) >= sizeof(Node));
    static constexpr std::size_t kMaxKept = 1 << 16;
    Node* head_ = nullptr;
    std::size_t count_ = 0;
};

CellPool& Pool() {
    thread_local CellPool pool;
    return pool;
}

}  // namespace

TileData::TileData(Tile t) : tile(t) {
    switch (t) {
    case Tile::Bomb:
    case Tile::DynamiteHorizontal:
    case Tile::DynamiteVertical:
        data.assign(1, 64);
        break;
    case Tile::Lock:
        data.assign(1, 128);
        break;
    case Tile::Turtle:
        data.assign(1, 0);
        break;
    case Tile::HardIce:
        data.assign(1, 10);
        break;
    default:
        break;
    }
}

// Counters [5] become [4], while [0] stays [0] and a negative word 0 is raised to 0. Further words
// are left alone.
void TileData::DecreaseTileData() {
    if (data.empty()) {
        data.assign(1, 0);
    } else if (data[0] > 0) {
        data[0] -= 1;
    } else {
        data[0] = 0;
    }
}

std::size_t TileData::GetHashCode() const {
    // The address is mixed in to match Equals, which compares identity. The kind is mixed in too,
    // so changing `tile` changes the hash of a cell already stored under it.
    return std::hash<std::int32_t>()(static_cast<std::int32_t>(tile)) ^ std::hash<const void*>()(this);
}

std::string TileData::ToString() const {
    std::string text = TileName(tile);
    if (!data.empty()) {
        text += '(';
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(data[i]);
        }
        text += ')';
    }
    return text;
}

void* TileData::operator new(std::size_t size) {
    // The pool deals in one block size; operator delete repeats this same test so that each block
    // returns to where it came from.
    if (!kPooled || size != CellPool::kBlock) return ::operator new(size);
    return Pool().Take();
}

void TileData::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    if (!kPooled || size != CellPool::kBlock) {
        ::operator delete(p);
        return;
    }
    Pool().Give(p);
}

}  // namespace quillmere
