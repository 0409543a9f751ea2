/*
 * A small growable int array that keeps its cells in an inline buffer until they outgrow it, then
 * in one heap block. Whether heap_ is set decides which store data() returns, and every access
 * goes through data(), so heap_ and capacity_ must change together. Growing, assigning or moving
 * can change the store, which invalidates pointers and iterators taken earlier.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quillmere {

// A list of cell indexes, such as a step's route. A swipe makes one route
// per moving tile, thousands of them in a replay; routes are short, so up to
// kInline cells live inside the list itself and only longer ones (boards
// larger than the campaign's) go to the heap.
class CellList final {
public:
    using value_type = int;
    using iterator = int*;
    using const_iterator = const int*;
    static constexpr std::size_t kInline = 10;

    CellList() = default;
    CellList(std::initializer_list<int> cells) { Assign(cells.begin(), cells.end()); }
    template <class It>
    CellList(It first, It last) {
        Assign(first, last);
    }
    CellList(const CellList& other) { Assign(other.begin(), other.end()); }
    CellList(CellList&& other) noexcept { Take(other); }
    CellList& operator=(const CellList& other) {
        if (this != &other) Assign(other.begin(), other.end());
        return *this;
    }
    CellList& operator=(CellList&& other) noexcept {
        if (this != &other) {
            // When the other list is inline, Take leaves heap_ alone, so an old block kept here
            // would hide the copied cells from data().
            heap_.reset();
            Take(other);
        }
        return *this;
    }
    ~CellList() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int* data() { return heap_ ? heap_.get() : inline_; }
    const int* data() const { return heap_ ? heap_.get() : inline_; }
    int* begin() { return data(); }
    int* end() { return data() + size_; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + size_; }
    int& operator[](std::size_t i) { return data()[i]; }
    int operator[](std::size_t i) const { return data()[i]; }
    int front() const { return data()[0]; }
    int back() const { return data()[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) Grow(n);
    }
    void push_back(int cell) {
        // Capacity goes 10, 20, 40. The cell is passed by value, so pushing one of the list's own
        // elements survives the old block being freed.
        if (size_ == capacity_) Grow(capacity_ * 2);
        data()[size_++] = cell;
    }
    // Keeps the capacity and any heap block for refilling.
    void clear() { size_ = 0; }

    std::vector<int> ToVector() const { return {begin(), end()}; }

    friend bool operator==(const CellList& a, const CellList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CellList& a, const std::vector<int>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    template <class It>
    void Assign(It first, It last) {
        const auto n = static_cast<std::size_t>(std::distance(first, last));
        // Emptied first so that Grow has no old cells to copy. The range is walked twice and must
        // not lie inside this list, whose block may be freed before the copy.
        size_ = 0;
        reserve(n);
        std::copy(first, last, data());
        size_ = n;
    }
    void Grow(std::size_t n) {
        auto bigger = std::make_unique<int[]>(n);
        // Copied before heap_ is replaced, since begin() still has to read the old store; n must
        // be at least size_.
        std::copy(begin(), end(), bigger.get());
        heap_ = std::move(bigger);
        capacity_ = n;
    }
    void Take(CellList& other) {
        size_ = other.size_;
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
        } else {
            capacity_ = kInline;
            std::copy(other.inline_, other.inline_ + other.size_, inline_);
        }
        // Leaves the source as a valid empty inline list; its heap_ is null by now in either case.
        other.size_ = 0;
        other.capacity_ = kInline;
    }

    std::unique_ptr<int[]> heap_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
    // Left uninitialised; only the first size_ cells hold values, and only while heap_ is null.
    int inline_[kInline];
};

}  // namespace quillmere
