#pragma once

#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A tween's callback: any callable taking nothing. Callables up to kInlineBytes (a lambda holding
// a few pointers and a colour, or a whole std::function) are kept inside the callback itself, so
// a game that starts tweens on every hit sets their callbacks without touching the heap. Larger
// ones go to the heap. An empty std::function or a null function pointer makes an empty callback.
class TweenCallback {
  public:
    static constexpr std::size_t kInlineBytes = 48;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, TweenCallback> &&
             std::invocable<std::remove_cvref_t<F>&>) TweenCallback(F&& callable) {
        using Stored = std::remove_cvref_t<F>;
        if constexpr (std::is_constructible_v<bool, const Stored&>)
            if (!static_cast<bool>(callable)) return;
        if constexpr (Fits<Stored>()) {
            ::new (static_cast<void*>(bytes_)) Stored(std::forward<F>(callable));
            ops_ = &kInlineOps<Stored>;
        } else {
            ::new (static_cast<void*>(bytes_)) Stored*(new Stored(std::forward<F>(callable)));
            ops_ = &kHeapOps<Stored>;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() const { ops_->call(const_cast<std::byte*>(bytes_)); }

  private:
    struct Ops {
        void (*call)(void* storage);
        void (*move)(void* from, void* to);  // leaves `from` destroyed
        void (*destroy)(void* storage);
    };

    template <typename T>
    static constexpr bool Fits() {
        return sizeof(T) <= kInlineBytes && alignof(T) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<T>;
    }
    template <typename T>
    static constexpr Ops kInlineOps{[](void* s) { (*std::launder(static_cast<T*>(s)))(); },
                                    [](void* from, void* to) {
                                        T* source = std::launder(static_cast<T*>(from));
                                        ::new (to) T(std::move(*source));
                                        source->~T();
                                    },
                                    [](void* s) { std::launder(static_cast<T*>(s))->~T(); }};
    template <typename T>
    static constexpr Ops kHeapOps{
        [](void* s) { (**static_cast<T**>(s))(); },
        [](void* from, void* to) { ::new (to) T*(*static_cast<T**>(from)); },
        [](void* s) { delete *static_cast<T**>(s); }};

    void Take(TweenCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.bytes_, bytes_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(bytes_);
    }

    alignas(std::max_align_t) std::byte bytes_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
