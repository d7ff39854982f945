#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a tween changes. Begin reads the start value when the tween starts (after its delay);
// Apply sets the value at eased progress t (0: start, 1: end; back and elastic easings go beyond).
class Tweener {
  public:
    virtual ~Tweener() = default;
    virtual void Begin() = 0;
    virtual void Apply(float t) = 0;
};

// The scene service that runs every tween and sequence of its scene in the Tweens phase of the
// frame, on game time. Tweens created during that phase start moving in the next frame.
//
// Tweens live in slots that are reused; a handle names a slot and its generation, so a handle to
// an ended tween never reaches the slot's next tween. Ended tweens are only freed after the phase,
// so killing one from inside any callback is safe. Running tweens allocate nothing per frame, and
// once slots are warm neither do new tweens made by Emplace with callbacks that fit TweenCallback.
class TweenRunner : public SceneService {
  public:
    explicit TweenRunner(Scene& scene);
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner() override;

    void OnPhase(FramePhase phase) override;

    // A tween of `target` that drives `tweener` over `duration` seconds: the way to add new
    // kinds of tweens. The tween ends silently when target is destroyed.
    Tween Add(GameObject& target, std::unique_ptr<Tweener> tweener, float duration);
    // The same with a tweener of type T built from `args` in the memory of the tween's slot
    // (when it fits), which the slot's next tween reuses: no heap allocation once slots are warm.
    template <typename T, typename... Args>
    Tween Emplace(GameObject& target, float duration, Args&&... args);
    int KillTweensOf(GameObject& target, bool complete);
    bool IsTweening(const GameObject& target);

    // The buffers of rotation shakes' paths: one for a new shake (a spare one when there is
    // one), the one of a shake that ended, and `count` set aside for shakes of up to `points`
    // points, so the scene's first shakes allocate nothing.
    std::vector<Vec3> TakePath();
    void GiveBackPath(std::vector<Vec3> path);
    void ReservePaths(int count, std::size_t points);

  private:
    friend class Tween;
    friend class Sequence;

    // Time in whole microseconds, so that frame steps add up exactly to durations
    // (3 x 0.1 s reaches 0.3 s) and leg ends fall on exact ticks.
    using Ticks = std::int64_t;
    static constexpr Ticks kForever = INT64_MAX / 4;

    enum class State : std::uint8_t { Free, Alive, Completing, Dead };

    // Frees a tweener from the heap, or only destroys one built in its slot's memory.
    struct TweenerDeleter {
        bool inSlot;  // value-initialised to false by the default pointer
        void operator()(Tweener* tweener) const {
            if (inSlot)
                tweener->~Tweener();
            else
                delete tweener;
        }
    };
    using TweenerPtr = std::unique_ptr<Tweener, TweenerDeleter>;

    struct Item {
        enum class Kind : std::uint8_t { Tween, Interval, Callback };
        Kind kind = Kind::Interval;
        bool joined = false;  // starts with the item before it
        bool fired = false;   // callback already passed in the current forward run
        std::uint32_t index = 0, generation = 0;  // the tween
        Ticks start = 0, span = 0;
        TweenCallback callback;
    };

    // A tween or a sequence. Its playhead `pos` runs from 0 over the delay, then over the legs.
    struct Node {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
        State state = State::Free;
        bool isSequence = false;
        bool inSequence = false;  // played by its sequence, not by the runner
        bool started = false;     // the playhead has been placed (a rewind clears it)
        bool begun = false;       // start value read / sequence laid out
        bool finished = false;    // the last leg has ended and OnComplete has been called
        Ref<GameObject> target;
        Ticks delay = 0;
        Ticks duration = 0;  // of one leg
        int loops = 1;       // -1: endless
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        TweenCallback onUpdate, onStepComplete, onComplete;
        TweenerPtr tweener;
        std::vector<Item> items;
        Ticks pos = 0;
        std::int64_t legsFired = 0;    // leg ends passed while playing forward
        std::int64_t sequenceLeg = 0;  // the leg a sequence's items are laid out for
    };

    static Ticks ToTicks(float seconds);
    Node& NewNode(GameObject& target, bool sequence = false);
    Node* Find(std::uint32_t index, std::uint32_t generation);
    Node* Find(const Tween& handle);
    Tween HandleOf(const Node& node) const;
    Tween AddSequence(GameObject& owner);
    void AddItem(const Tween& sequence, Item item, const Tween* child);

    static bool Alive(const Node& n) {
        return n.state == State::Alive || n.state == State::Completing;
    }
    static bool TargetAlive(const Node& n) { return static_cast<bool>(n.target); }
    // Calls `callback` and reports whether `n` is still running afterwards.
    static bool Call(const Node& n, const TweenCallback& callback);

    Ticks LegDuration(Node& n);
    Ticks Span(Node& n);
    void LayOut(Node& sequence);
    std::int64_t LegsCompletedAt(Node& n, Ticks play, bool advancing);

    void Forward(Node& n, Ticks target);
    void Backward(Node& n, Ticks target);
    bool PlayLegEnd(Node& n, std::int64_t leg);
    bool PlayAt(Node& n, Ticks play, std::int64_t legsNow);
    void ApplyTween(Node& n, std::int64_t leg, double progress);
    bool DriveSequence(Node& sequence, std::int64_t leg, Ticks local);
    bool DriveItemsForward(Node& sequence, Ticks local);
    void DriveItemsBackward(Node& sequence, Ticks local);

    void Kill(Node& n, bool complete);
    void Release(Node& n);
    void Sweep();

    // Handles reach the runner through this, so they go quiet when the scene is gone.
    std::shared_ptr<TweenRunner*> self_;
    // A node and the memory its tweener may be built in; a reset node keeps the memory. The
    // memory comes first: it must outlive the tweener.
    struct Slot {
        static constexpr std::size_t kTweenerBytes = 128;
        alignas(std::max_align_t) std::byte tweenerMemory[kTweenerBytes];
        Node node;
    };
    static constexpr std::uint32_t kSlotsPerBlock = 256;
    Slot& SlotAt(std::uint32_t index) {
        return blocks_[index / kSlotsPerBlock][index % kSlotsPerBlock];
    }
    Node& NodeAt(std::uint32_t index) { return SlotAt(index).node; }

    // Path buffers of ended shakes, and how many were ever made: the spare list has room for
    // all of them, so a shake that ends never grows it. Declared before the slots, so that it
    // outlives the shakes they still hold when the scene goes.
    std::vector<std::vector<Vec3>> sparePaths_;
    std::size_t pathsMade_ = 0;
    // Slots in blocks that never move, so nodes keep their address while callbacks add more,
    // and a growing number of tweens allocates once per block.
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> freeWithItems_;  // free slots that keep the memory of items
    std::vector<std::uint32_t> dead_;           // released, freed after the phase
    std::vector<std::uint32_t> active_;         // top-level nodes in creation order
    bool activeDirty_ = false;                  // active_ holds nodes that joined a sequence
};

template <typename T, typename... Args>
Tween TweenRunner::Emplace(GameObject& target, float duration, Args&&... args) {
    static_assert(std::is_base_of_v<Tweener, T>);
    if constexpr (sizeof(T) > Slot::kTweenerBytes || alignof(T) > alignof(std::max_align_t)) {
        return Add(target, std::make_unique<T>(std::forward<Args>(args)...), duration);
    } else {
        Node& n = NewNode(target);
        void* memory = SlotAt(n.index).tweenerMemory;
        n.tweener = TweenerPtr(::new (memory) T(std::forward<Args>(args)...), {true});
        n.duration = ToTicks(duration);
        return HandleOf(n);
    }
}

}  // namespace engine
