#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A pool of reusable items (usually scene objects). `Get` hands out the most recently released
// idle item first and creates one when none is idle; `Release` returns an item, destroying it when
// the idle list is already at its maximum size. Items that are weak handles (Ref<T>) and were
// destroyed elsewhere while idle, or are marked for destruction at the end of this frame, are
// dropped rather than handed out.
template <typename T>
class ObjectPool {
    static constexpr bool kWeakHandle = requires(const T& item) { item.get(); };
    static bool Gone(const T& item) {
        if constexpr (kWeakHandle)
            return !item;
        else
            return false;
    }
    static bool Doomed(const T& item) {
        if constexpr (kWeakHandle)
            return item->gameObject().isDestroying();
        else
            return false;
    }

  public:
    struct Actions {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    // collectionCheck: refuse (and log) releasing an item that is already idle.
    ObjectPool(Actions actions, bool collectionCheck = true, std::size_t defaultCapacity = 10,
               std::size_t maxSize = 10000)
        : actions_(std::move(actions)), collectionCheck_(collectionCheck), maxSize_(maxSize) {
        idle_.reserve(std::min(defaultCapacity, maxSize));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    T Get() {
        while (!idle_.empty() && (Gone(idle_.back()) || Doomed(idle_.back()))) idle_.pop_back();
        T item = [&] {
            if (idle_.empty()) return actions_.create();
            T last = std::move(idle_.back());
            idle_.pop_back();
            return last;
        }();
        ++active_;
        if (actions_.onGet) actions_.onGet(item);
        return item;
    }

    // Returns false, changing nothing, when the item is already idle or is a handle to nothing.
    bool Release(T item) {
        if (Gone(item)) {
            Log::Error("An item that no longer exists was released to its pool");
            return false;
        }
        if (collectionCheck_ && std::find(idle_.begin(), idle_.end(), item) != idle_.end()) {
            Log::Error("An item was released to its pool twice");
            return false;
        }
        if (active_ > 0) --active_;
        if (actions_.onRelease) actions_.onRelease(item);
        if (Doomed(item)) return true;  // gone at the end of the frame: not kept
        if (idle_.size() < maxSize_)
            idle_.push_back(std::move(item));
        else if (actions_.onDestroy)
            actions_.onDestroy(item);
        return true;
    }

    // An item handed out that is gone without having been released (destroyed with its parent,
    // say): the pool stops counting it as handed out.
    void Discard(const T& item) {
        if (std::find(idle_.begin(), idle_.end(), item) != idle_.end()) return;
        if (active_ > 0) --active_;
    }

    // Destroys every idle item.
    void Clear() {
        if (actions_.onDestroy)
            for (T& item : idle_) actions_.onDestroy(item);
        idle_.clear();
    }

    std::size_t idleCount() const { return idle_.size(); }
    std::size_t activeCount() const { return active_; }

  private:
    Actions actions_;
    bool collectionCheck_;
    std::size_t maxSize_;
    std::vector<T> idle_;
    std::size_t active_ = 0;
};

}  // namespace engine
