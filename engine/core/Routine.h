#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

// What a suspended routine waits for. Waits begin counting with the frame after the one in which
// they were awaited.
struct RoutineWait {
    enum class Kind { None, Seconds, Frames, Until };
    Kind kind = Kind::None;
    double seconds = 0;  // game time still to wait
    int frames = 0;      // frames still to wait
    std::function<bool()> until;
    std::uint64_t awaitedOnFrame = 0;
};

// A waiting routine: a coroutine that a component starts and owns. It runs at once up to its first
// wait, then resumes in the routine phase of the frame loop; it ends with its owner's destruction
// or deactivation. Move-only; a Routine that is never started is simply destroyed.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are recycled (see Routine.cpp), so a game that starts routines all through a
        // battle allocates only when more of them run at once than ever before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
template <typename Setup>
struct WaitAwaiter {
    Setup setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { setup(h.promise().wait); }
    void await_resume() const noexcept {}
};
inline std::uint64_t CurrentFrame() {
    return Time::frameCount();
}
}  // namespace detail

// co_await WaitSeconds(s): resume once `s` seconds of game time have passed.
inline auto WaitSeconds(double seconds) {
    auto setup = [seconds](RoutineWait& w) {
        w = {RoutineWait::Kind::Seconds, seconds, 0, nullptr, detail::CurrentFrame()};
    };
    return detail::WaitAwaiter<decltype(setup)>{setup};
}

// co_await WaitFrames(n): resume `n` frames later.
inline auto WaitFrames(int frames) {
    auto setup = [frames](RoutineWait& w) {
        w = {RoutineWait::Kind::Frames, 0, frames, nullptr, detail::CurrentFrame()};
    };
    return detail::WaitAwaiter<decltype(setup)>{setup};
}

// co_await NextFrame(): resume in the next frame.
inline auto NextFrame() {
    return WaitFrames(1);
}

// co_await WaitUntil(condition): resume in the first later frame in which `condition` holds.
inline auto WaitUntil(std::function<bool()> condition) {
    auto setup = [c = std::move(condition)](RoutineWait& w) mutable {
        w = {RoutineWait::Kind::Until, 0, 0, std::move(c), detail::CurrentFrame()};
    };
    return detail::WaitAwaiter<decltype(setup)>{std::move(setup)};
}

}  // namespace engine
