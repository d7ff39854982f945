#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A scoped subscription: the listener is unsubscribed when this is destroyed or reset. Components
// keep their subscriptions as members, so a destroyed component can never be called.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) {
            auto unsubscribe = std::move(unsubscribe_);
            unsubscribe_ = nullptr;
            unsubscribe();
        }
    }
    bool Active() const { return static_cast<bool>(unsubscribe_); }

  private:
    template <typename...>
    friend class Signal;
    explicit Subscription(std::function<void()> unsubscribe)
        : unsubscribe_(std::move(unsubscribe)) {}
    std::function<void()> unsubscribe_;
};

// A multicast notification. Delivery is synchronous, in subscription order, to the listeners that
// were subscribed when the raise began: one added during a delivery first hears the next raise,
// one removed during a delivery is not called again. Raising inside a delivery is allowed.
template <typename... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        std::uint64_t id = state_->nextId++;
        state_->slots.push_back({id, std::move(listener), false});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Raise(Args... args) {
        std::shared_ptr<State> keepAlive = state_;
        State& s = *keepAlive;
        ++s.depth;
        // Only the slots present now; a deque keeps a running listener in place when another
        // listener subscribes during its delivery.
        std::size_t count = s.slots.size();
        for (std::size_t i = 0; i < count && i < s.slots.size(); ++i) {
            if (!s.slots[i].removed) s.slots[i].listener(args...);
        }
        if (--s.depth == 0) s.Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& slot : state_->slots) n += slot.removed ? 0 : 1;
        return n;
    }

  private:
    struct Slot {
        std::uint64_t id;
        Listener listener;
        bool removed = false;
    };
    struct State {
        std::deque<Slot> slots;
        std::uint64_t nextId = 1;
        int depth = 0;
        std::size_t removed = 0;  // slots marked removed and not yet erased

        void Remove(std::uint64_t id) {
            // Slots stay in subscription order, so their ids rise: a binary search finds it.
            auto slot = std::lower_bound(slots.begin(), slots.end(), id,
                                         [](const Slot& s, std::uint64_t v) { return s.id < v; });
            if (slot == slots.end() || slot->id != id || slot->removed) return;
            // The listener may be running right now, so its storage is only freed once the
            // outermost delivery has ended; and the removed are erased in one sweep once they
            // are half the slots, so a crowd of listeners leaving one after another costs no
            // scan each.
            slot->removed = true;
            ++removed;
            if (depth == 0 && removed * 2 > slots.size()) Compact();
        }
        void Compact() {
            if (removed == 0) return;
            std::erase_if(slots, [](const Slot& s) { return s.removed; });
            removed = 0;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
