#pragma once

#include <cstdint>
#include <utility>

namespace quillmere {

// A shared reference to an object that counts its own references (T has a
// `refs_` counter and befriends Ref). Board cells are shared this way between
// the board and the steps that report them. The count is not atomic: one
// object is only ever used by one thread at a time.
template <class T>
class Ref final {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally as nullptr
    explicit Ref(T* p) : p_(p) { Acquire(); }
    Ref(const Ref& other) : p_(other.p_) { Acquire(); }
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        if (p_ != other.p_) {
            T* old = p_;
            p_ = other.p_;
            Acquire();
            ReleasePointer(old);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = p_;
            p_ = std::exchange(other.p_, nullptr);
            ReleasePointer(old);
        }
        return *this;
    }

    T* get() const { return p_; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    void Acquire() {
        if (p_ != nullptr) ++p_->refs_;
    }
    void Release() { ReleasePointer(p_); }
    static void ReleasePointer(T* p) {
        if (p != nullptr && --p->refs_ == 0) delete p;
    }

    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace quillmere
