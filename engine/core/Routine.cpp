#include "engine/core/Routine.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Frames of ended routines, by size rounded up to kGrain bytes, kept for the next routine of the
// same size. Frames above kPooledBytes come from and go to the heap. The pool is never destroyed,
// so a routine may still end while statics are torn down.
class FramePool {
  public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kPooledBytes = 2048;

    void* Allocate(std::size_t size) {
        if (size > kPooledBytes) return ::operator new(size);
        {
            std::lock_guard lock(mutex_);
            std::vector<void*>& frames = free_[SizeClass(size)];
            if (!frames.empty()) {
                void* frame = frames.back();
                frames.pop_back();
                return frame;
            }
        }
        return ::operator new((SizeClass(size) + 1) * kGrain);
    }
    void Free(void* frame, std::size_t size) noexcept {
        if (size <= kPooledBytes) {
            try {
                std::lock_guard lock(mutex_);
                free_[SizeClass(size)].push_back(frame);
                return;
            } catch (const std::exception&) {
                // No room to keep it: back to the heap.
            }
        }
        ::operator delete(frame);
    }

  private:
    static std::size_t SizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

    std::mutex mutex_;
    std::array<std::vector<void*>, kPooledBytes / kGrain> free_;
};

FramePool& Frames() {
    static FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Free(frame, size);
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the error is reported, never swallowed silently.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception");
    }
}

}  // namespace engine
