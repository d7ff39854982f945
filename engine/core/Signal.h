#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A scoped subscription: the listener is unsubscribed when this is destroyed or reset. Components
// keep their subscriptions as members, so a destroyed component can never be called. It holds a
// weak handle on its signal's state and the listener's id, so subscribing allocates nothing.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            remove_ = std::exchange(other.remove_, nullptr);
            id_ = other.id_;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (!remove_) return;
        auto remove = std::exchange(remove_, nullptr);
        if (std::shared_ptr<void> state = std::exchange(state_, {}).lock()) remove(state.get(), id_);
    }
    bool Active() const { return remove_ != nullptr; }

  private:
    template <typename...>
    friend class Signal;
    using Remove = void (*)(void* state, std::uint64_t id);
    Subscription(std::weak_ptr<void> state, Remove remove, std::uint64_t id)
        : state_(std::move(state)), remove_(remove), id_(id) {}
    std::weak_ptr<void> state_;
    Remove remove_ = nullptr;
    std::uint64_t id_ = 0;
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
        State& s = *state_;
        std::uint64_t id = s.nextId++;
        // A slot left spare by listeners that went is taken again: units that come and go from
        // a pool subscribe and leave without making the list grow or shrink.
        if (s.used < s.slots.size())
            s.slots[s.used] = {id, std::move(listener), false};
        else
            s.slots.push_back({id, std::move(listener), false});
        ++s.used;
        return Subscription(std::weak_ptr<void>(state_), &State::RemoveFrom, id);
    }

    void Raise(Args... args) {
        std::shared_ptr<State> keepAlive = state_;
        State& s = *keepAlive;
        ++s.depth;
        // Only the slots present now; a deque keeps a running listener in place when another
        // listener subscribes during its delivery.
        std::size_t count = s.used;
        for (std::size_t i = 0; i < count && i < s.used; ++i) {
            if (!s.slots[i].removed) s.slots[i].listener(args...);
        }
        if (--s.depth == 0) s.Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < state_->used; ++i) n += state_->slots[i].removed ? 0 : 1;
        return n;
    }

  private:
    struct Slot {
        std::uint64_t id;
        Listener listener;
        bool removed = false;
    };
    struct State {
        // The listeners in subscription order are the first `used` slots; the rest are spare.
        std::deque<Slot> slots;
        std::size_t used = 0;
        std::uint64_t nextId = 1;
        int depth = 0;
        std::size_t removed = 0;  // slots marked removed and not yet erased

        static void RemoveFrom(void* state, std::uint64_t id) {
            static_cast<State*>(state)->Remove(id);
        }
        void Remove(std::uint64_t id) {
            // Slots stay in subscription order, so their ids rise: a binary search finds it.
            const auto end = slots.begin() + static_cast<std::ptrdiff_t>(used);
            auto slot = std::lower_bound(slots.begin(), end, id,
                                         [](const Slot& s, std::uint64_t v) { return s.id < v; });
            if (slot == end || slot->id != id || slot->removed) return;
            // The listener may be running right now, so its storage is only freed once the
            // outermost delivery has ended; and the removed are erased in one sweep once they
            // are half the slots, so a crowd of listeners leaving one after another costs no
            // scan each.
            slot->removed = true;
            ++removed;
            if (depth == 0 && removed * 2 > used) Compact();
        }
        // Moves the listeners that stay to the front, in order; the slots behind them become
        // spare, their listeners freed.
        void Compact() {
            if (removed == 0) return;
            const auto end = slots.begin() + static_cast<std::ptrdiff_t>(used);
            const auto kept = std::remove_if(slots.begin(), end, [](const Slot& s) { return s.removed; });
            for (auto spare = kept; spare != end; ++spare) spare->listener = nullptr;
            used = static_cast<std::size_t>(kept - slots.begin());
            removed = 0;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
