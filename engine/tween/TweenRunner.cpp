/*
 * Plays tweens and sequences on a clock of whole microseconds. OnPhase moves the playhead of each
 * running top-level node through Forward, which splits the step into legs, sets eased values by
 * way of PlayAt and runs the callbacks; a sequence takes the same path, with DriveSequence passing
 * the time on to its items. A callback may end the very node being played, so the playing methods
 * report whether it still runs and their callers stop on false. Ending has two stages: Release
 * makes a node unreachable at once, and Sweep later empties its slot for NewNode.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

TweenRunner::TweenRunner(Scene&) : self_(std::make_shared<TweenRunner*>(this)) {}

// Handles go quiet before the tweens (and what their callbacks hold) are freed.
TweenRunner::~TweenRunner() {
    self_.reset();
}

std::vector<Vec3> TweenRunner::TakePath() {
    if (sparePaths_.empty()) {
        sparePaths_.reserve(++pathsMade_);
        return {};
    }
    std::vector<Vec3> path = std::move(sparePaths_.back());
    sparePaths_.pop_back();
    // Clearing keeps the capacity, so the new path is written into memory an earlier one
    // allocated.
    path.clear();
    return path;
}

void TweenRunner::GiveBackPath(std::vector<Vec3> path) {
    sparePaths_.push_back(std::move(path));
}

void TweenRunner::ReservePaths(int count, std::size_t points) {
    for (int i = 0; i < count; ++i) {
        sparePaths_.reserve(++pathsMade_);
        sparePaths_.emplace_back().reserve(points);
    }
}

TweenRunner::Ticks TweenRunner::ToTicks(float seconds) {
    // The test is negated because every comparison with NaN is false, so NaN lands here with zero
    // and negative times.
    if (!(seconds > 0)) return 0;  // also NaN
    double micros = static_cast<double>(seconds) * 1e6;
    // The limit is tested before rounding, since llround has no defined result for a value beyond
    // 64 bits. An infinite duration becomes kForever this way.
    return micros >= static_cast<double>(kForever) ? kForever : std::llround(micros);
}

TweenRunner::Node& TweenRunner::NewNode(GameObject& target, bool sequence) {
    // A sequence takes a slot whose items' memory is kept first, a tween any other slot first.
    std::vector<std::uint32_t>& first = sequence ? freeWithItems_ : free_;
    std::vector<std::uint32_t>& second = sequence ? free_ : freeWithItems_;
    std::uint32_t index;
    if (!first.empty()) {
        index = first.back();
        first.pop_back();
    } else if (!second.empty()) {
        index = second.back();
        second.pop_back();
    } else {
        index = slotCount_++;
        // Slots are numbered through all blocks, so index 256 opens the second block and the lists
        // then get room for 512 entries.
        if (index % kSlotsPerBlock == 0) {
            blocks_.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
            // Each list holds a slot at most once: with room for all of them, ending and reusing
            // tweens never grows a list.
            const std::size_t slots = blocks_.size() * kSlotsPerBlock;
            for (auto* list : {&free_, &freeWithItems_, &dead_, &active_}) list->reserve(slots);
        }
        NodeAt(index).index = index;
    }
    Node& n = NodeAt(index);
    n.state = State::Alive;
    n.target.Reset(&target);
    active_.push_back(index);
    return n;
}

TweenRunner::Node* TweenRunner::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slotCount_) return nullptr;
    Node& n = NodeAt(index);
    // Release raises the generation, so an ended node is not found even while its slot still waits
    // for Sweep. A node in Completing is still found.
    return n.generation == generation && Alive(n) ? &n : nullptr;
}

TweenRunner::Node* TweenRunner::Find(const Tween& handle) {
    // Another runner may have the same index and generation in use, so the handle must belong to
    // this one.
    return handle.runner() == this ? Find(handle.index_, handle.generation_) : nullptr;
}

Tween TweenRunner::HandleOf(const Node& node) const {
    return Tween(self_, node.index, node.generation);
}

Tween TweenRunner::Add(GameObject& target, std::unique_ptr<Tweener> tweener, float duration) {
    if (!tweener) {
        Log::Error("A tween was added without a tweener; it was ignored");
        return {};
    }
    Node& n = NewNode(target);
    n.tweener = TweenerPtr(tweener.release(), {false});
    n.duration = ToTicks(duration);
    return HandleOf(n);
}

Tween TweenRunner::AddSequence(GameObject& owner) {
    Node& n = NewNode(owner, true);
    n.isSequence = true;
    return HandleOf(n);
}

void TweenRunner::AddItem(const Tween& sequence, Item item, const Tween* child) {
    Node* seq = Find(sequence);
    if (!seq) return;
    // LayOut fixes the start times and sets begun, so later items are refused. This also keeps the
    // items vector from growing while a callback runs inside a loop over it.
    if (seq->started || seq->begun) {
        Log::Warning("A sequence cannot be changed once it has started");
        return;
    }
    if (item.kind == Item::Kind::Tween) {
        Node* c = Find(*child);
        // Sequences do not nest, and a tween belongs to at most one sequence, so Release never
        // goes deeper than one level of items.
        if (!c || c->isSequence || c->inSequence || c->started) {
            Log::Warning(
                "A tween that has started, ended or joined another sequence cannot be "
                "added to a sequence");
            return;
        }
        c->inSequence = true;
        // The child's index is still in active_; OnPhase skips it through inSequence until Sweep
        // takes it out.
        activeDirty_ = true;
        item.index = c->index;
        item.generation = c->generation;
    }
    seq->items.push_back(std::move(item));
}

bool TweenRunner::Call(const Node& n, const TweenCallback& callback) {
    if (callback) callback();
    // Reading n after the callback is valid even if the callback ended it, because Release leaves
    // the node in its slot.
    return Alive(n);
}

TweenRunner::Ticks TweenRunner::LegDuration(Node& n) {
    // A sequence has no duration until it is laid out, so the first question about its length
    // fixes its timeline.
    if (n.isSequence && !n.begun) LayOut(n);
    return n.duration;
}

TweenRunner::Ticks TweenRunner::Span(Node& n) {
    const Ticks d = LegDuration(n);
    if (n.loops < 0) return kForever;
    // Dividing first avoids an overflow in the product below. With a delay of 0.5 s and 3 loops of
    // 2 s the span is 6,500,000 ticks.
    if (d > 0 && n.loops > (kForever - n.delay) / d) return kForever;
    return n.delay + n.loops * d;
}

// Gives each item its start. An unjoined item starts at the latest end so far, a joined one with
// its group: for A of 1 s, B of 2 s joined to A, then C of 0.5 s, A and B start at 0, C at 2 s,
// and the sequence lasts 2.5 s.
void TweenRunner::LayOut(Node& seq) {
    seq.begun = true;
    Ticks groupStart = 0, end = 0;
    for (Item& item : seq.items) {
        if (item.kind == Item::Kind::Tween) {
            Node* c = Find(item.index, item.generation);
            if (c && c->loops < 0) {
                Log::Warning("A tween with endless loops plays once inside a sequence");
                c->loops = 1;
            }
            // The child's span includes its own delay and loops. A child that has already ended
            // takes no time.
            item.span = c ? Span(*c) : 0;
        }
        if (!item.joined) groupStart = end;
        item.start = groupStart;
        end = std::max(end, std::min(item.start + item.span, kForever));
    }
    seq.duration = end;
}

std::int64_t TweenRunner::LegsCompletedAt(Node& n, Ticks play, bool advancing) {
    const Ticks d = LegDuration(n);
    if (d == 0) {
        // Zero-length legs: a finite tween does them all at once, an endless one one per step.
        if (n.loops >= 0) return n.loops;
        return advancing ? n.legsFired + 1 : n.legsFired;
    }
    const std::int64_t legs = play / d;
    return n.loops >= 0 ? std::min<std::int64_t>(legs, n.loops) : legs;
}

void TweenRunner::Forward(Node& n, Ticks target) {
    target = std::min(target, Span(n));
    // A step of zero does nothing to a started node, but the first call goes on even with target
    // 0, so a tween of zero length still plays.
    if (n.started && target <= n.pos) return;
    n.started = true;
    if (target < n.delay) {
        n.pos = target;
        return;
    }
    if (!n.begun) {  // a tween's start value is read now; sequences were laid out by Span
        n.begun = true;
        n.tweener->Begin();
        if (!Alive(n)) return;
    }
    const Ticks play = target - n.delay;
    const std::int64_t legsNow = LegsCompletedAt(n, play, true);
    const Ticks d = LegDuration(n);
    // Legs this step passes over end with their own end value and callback, in order. A leg
    // that ends exactly where the step stops reports after OnUpdate.
    while (n.legsFired < legsNow) {
        const std::int64_t leg = n.legsFired;
        // With legs of 1 s, a step to 2.5 s ends legs 0 and 1 here and PlayAt shows leg 2 half
        // way. A step to exactly 2 s ends only leg 0 here; PlayAt shows the end of leg 1, which is
        // reported below.
        if (leg == legsNow - 1 && (leg + 1) * d == play) break;
        if (!PlayLegEnd(n, leg)) return;
        // Counted before the callback: one that completes this tween enters Forward again, which
        // would otherwise report the same leg twice.
        ++n.legsFired;
        if (!Call(n, n.onStepComplete)) return;
    }
    n.pos = target;
    if (!PlayAt(n, play, legsNow)) return;
    if (!Call(n, n.onUpdate)) return;
    if (n.legsFired < legsNow) {
        ++n.legsFired;
        if (!Call(n, n.onStepComplete)) return;
    }
    if (n.loops >= 0 && n.legsFired >= n.loops && !n.finished) {
        // Set before the callback, so that a Kill from inside it does not call onComplete a second
        // time.
        n.finished = true;
        if (!Call(n, n.onComplete)) return;
        // A sequence keeps its finished tweens: it may play them again.
        if (!n.inSequence && n.state == State::Alive) Release(n);
    }
}

// Moves an item's tween back without calling its callbacks. begun stays set, so playing forward
// again uses the start value read the first time.
void TweenRunner::Backward(Node& n, Ticks target) {
    n.finished = false;
    if (target == 0) {  // back before its start: it starts, and fires, again when reached
        n.pos = 0;
        n.started = false;
        n.legsFired = 0;
        if (n.begun) ApplyTween(n, 0, 0.0);
        return;
    }
    n.pos = target;
    if (!n.begun) return;
    const Ticks play = std::max<Ticks>(target - n.delay, 0);
    const std::int64_t legsAt = target < n.delay ? 0 : LegsCompletedAt(n, play, false);
    // Legs that now lie ahead again are reported again: with 3 legs passed, going back to the
    // middle of the second leaves 1.
    n.legsFired = std::min(n.legsFired, legsAt);
    PlayAt(n, play, legsAt);
}

bool TweenRunner::PlayLegEnd(Node& n, std::int64_t leg) {
    if (n.isSequence) return DriveSequence(n, leg, n.duration);
    ApplyTween(n, leg, 1.0);
    return Alive(n);
}

bool TweenRunner::PlayAt(Node& n, Ticks play, std::int64_t legsNow) {
    const Ticks d = LegDuration(n);
    std::int64_t leg = 0;
    Ticks local = 0;
    if (d == 0) {
        leg = std::max<std::int64_t>(legsNow - 1, 0);
    } else if (play > 0) {
        // A play time on a leg end belongs to the leg it ends, so the end value shows.
        leg = (play - 1) / d;
        local = play - leg * d;
    }
    if (n.isSequence) return DriveSequence(n, leg, local);
    const double progress =
        d == 0 ? (legsNow > 0 ? 1.0 : 0.0) : static_cast<double>(local) / static_cast<double>(d);
    ApplyTween(n, leg, progress);
    return Alive(n);
}

void TweenRunner::ApplyTween(Node& n, std::int64_t leg, double progress) {
    // Odd yoyo legs mirror the progress before easing, so the way back retraces the same curve: a
    // quarter into the return shows the value at 0.75.
    const bool forward = n.loopType == LoopType::Restart || leg % 2 == 0;
    const float t = static_cast<float>(forward ? progress : 1.0 - progress);
    n.tweener->Apply(EaseValue(n.ease, t));
}

bool TweenRunner::DriveSequence(Node& seq, std::int64_t leg, Ticks local) {
    if (leg != seq.sequenceLeg) {
        // Starting a new leg takes all items back to 0, which also lets their callbacks fire
        // again.
        if (seq.loopType == LoopType::Restart) DriveItemsBackward(seq, 0);
        seq.sequenceLeg = leg;
    }
    if (seq.loopType == LoopType::Yoyo && leg % 2 == 1) {
        // On the way back the items' time runs down: 1 s into an odd leg of a 3 s sequence puts
        // them at 2 s. Callback items do not fire in this direction, they are only rearmed.
        DriveItemsBackward(seq, seq.duration - local);
        return Alive(seq);
    }
    return DriveItemsForward(seq, local);
}

bool TweenRunner::DriveItemsForward(Node& seq, Ticks local) {
    // Items are in start order; each one reached is played up to `local` before the next.
    for (Item& item : seq.items) {
        // LayOut never gives an item an earlier start than the one before it, so nothing after
        // this item is due either.
        if (item.start > local) break;
        const Ticks itemLocal = std::min(local - item.start, item.span);
        if (item.kind == Item::Kind::Callback) {
            if (item.fired) continue;
            item.fired = true;
            if (!Call(seq, item.callback)) return false;
        } else if (item.kind == Item::Kind::Tween) {
            Node* c = Find(item.index, item.generation);
            if (!c) continue;
            // An item whose target is gone is dropped, but its span stays in the timeline and the
            // other items keep their times.
            if (!TargetAlive(*c)) {
                Release(*c);
                continue;
            }
            if (c->started && itemLocal <= c->pos) continue;
            Forward(*c, itemLocal);
            // The item's callbacks may have ended the whole sequence, which releases the remaining
            // items too.
            if (!Alive(seq)) return false;
        }
    }
    return true;
}

void TweenRunner::DriveItemsBackward(Node& seq, Ticks local) {
    // Last item first, so where items share a target the earliest one sets it last.
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        Item& item = seq.items[i];
        // Exactly at its start an item counts as unreached, matching the forward run, which fires
        // it at that same time. A callback at 0 therefore fires again on the next forward leg.
        const bool unreached = local <= item.start;
        if (item.kind == Item::Kind::Callback) {
            if (unreached) item.fired = false;
        } else if (item.kind == Item::Kind::Tween) {
            Node* c = Find(item.index, item.generation);
            if (!c || !c->started) continue;
            if (!TargetAlive(*c)) {
                Release(*c);
                continue;
            }
            const Ticks itemLocal = unreached ? 0 : std::min(local - item.start, item.span);
            // The test for 0 also resets a started tween whose playhead is still at 0, such as one
            // of zero length.
            if (itemLocal < c->pos || itemLocal == 0) Backward(*c, itemLocal);
        }
    }
}

void TweenRunner::Kill(Node& n, bool complete) {
    if (n.state == State::Completing && complete) return;  // already playing to its end
    if (n.state == State::Alive && complete && !n.finished && TargetAlive(n)) {
        n.state = State::Completing;
        const Ticks end = n.loops >= 0
                              ? Span(n)
                              : std::min(n.delay + (n.legsFired + 1) * LegDuration(n), kForever);
        Forward(n, end);
        // Endless loops never complete by themselves.
        if (n.state == State::Completing && !n.finished) {
            n.finished = true;
            Call(n, n.onComplete);
        }
    }
    Release(n);
}

void TweenRunner::Release(Node& n) {
    // Entering dead_ only once keeps the list within its reserved room and its slot from being
    // freed twice.
    if (!Alive(n)) return;
    n.state = State::Dead;
    ++n.generation;
    dead_.push_back(n.index);
    for (const Item& item : n.items)
        if (item.kind == Item::Kind::Tween)
            if (Node* c = Find(item.index, item.generation)) Release(*c);
}

void TweenRunner::Sweep() {
    if (dead_.empty() && !activeDirty_) return;
    // By index: freeing a callback may release more.
    for (std::size_t i = 0; i < dead_.size(); ++i) {
        const std::uint32_t index = dead_[i];
        Node& n = NodeAt(index);
        // The slot's next sequence reuses the memory of this one's items.
        std::vector<Item> items = std::move(n.items);
        items.clear();
        Node fresh;
        fresh.index = index;
        // The raised generation must survive the reset, or old handles would match the slot's next
        // node.
        fresh.generation = n.generation;
        n = std::move(fresh);
        (items.capacity() > 0 ? freeWithItems_ : free_).push_back(index);
        n.items = std::move(items);
    }
    dead_.clear();
    std::erase_if(active_, [this](std::uint32_t index) {
        const Node& n = NodeAt(index);
        return n.state == State::Free || n.inSequence;
    });
    activeDirty_ = false;
}

void TweenRunner::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const Ticks step = ToTicks(Time::deltaTime());
    // Tweens added during this loop start moving next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node& n = NodeAt(active_[i]);
        // A callback earlier in this loop may have ended this node or put it into a sequence.
        if (n.state != State::Alive || n.inSequence) continue;
        if (!TargetAlive(n)) {
            Release(n);
            continue;
        }
        // Both terms are at most a quarter of the 64-bit maximum, so the sum cannot overflow
        // before it is clamped.
        Forward(n, std::min(n.pos + step, kForever));
    }
    Sweep();
}

bool TweenRunner::IsTweening(const GameObject& target) {
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        Node& n = NodeAt(i);
        // All slots are searched, not active_, so tweens inside sequences count too, even finished
        // ones their sequence still keeps.
        if (n.state == State::Alive && n.target.get() == &target) return true;
    }
    return false;
}

int TweenRunner::KillTweensOf(GameObject& target, bool complete) {
    int killed = 0;
    // Whole tweens and sequences first, so a sequence plays its own items to their end.
    for (bool items : {false, true}) {
        const std::uint32_t count = slotCount_;
        for (std::uint32_t i = 0; i < count; ++i) {
            Node& n = NodeAt(i);
            // The second pass meets only items of sequences owned by other objects, as killing a
            // sequence released its items. A node already completing is passed over.
            if (n.state != State::Alive || n.inSequence != items || n.target.get() != &target)
                continue;
            Kill(n, complete);
            ++killed;
        }
    }
    return killed;
}

}  // namespace engine
