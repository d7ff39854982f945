#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// A weak handle to a scene object, its transform or one of its components. It reads null once the
// object has been destroyed (at the end of the frame in which Destroy was called), so a reference
// kept across frames can never dangle. T is anything with a `gameObject()` accessor.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : weak_(other.weak_), raw_(other.raw_) {}

    T* get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void Reset(T* target = nullptr) {
        raw_ = target;
        weak_.reset();
        if (target) {
            // Alias the owning object's lifetime, so every handle into one object expires with it.
            std::shared_ptr<void> owner = target->gameObject().weak_from_this().lock();
            weak_ = std::shared_ptr<void>(owner, static_cast<void*>(target));
            if (!owner) raw_ = nullptr;
        }
    }

  private:
    template <typename>
    friend class Ref;
    std::weak_ptr<void> weak_;
    T* raw_ = nullptr;
};

}  // namespace engine
