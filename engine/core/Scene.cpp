#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), out);
}

bool CreatedBefore(const GameObject* a, const GameObject* b) {
    return a->creationIndex() < b->creationIndex();
}

// Objects are mostly marked in creation order already (a tree's children after their parent, a
// crowd destroyed as it was made), and every flush pass sorts again: a look first keeps that
// linear.
void SortByCreation(std::vector<GameObject*>& objects) {
    if (!std::is_sorted(objects.begin(), objects.end(), CreatedBefore))
        std::sort(objects.begin(), objects.end(), CreatedBefore);
}

// Removes the items at `positions` (ascending, distinct), keeping the order of the others.
template <typename T>
void RemoveAt(std::vector<T>& items, const std::vector<std::size_t>& positions) {
    if (positions.empty()) return;
    std::size_t write = positions.front();
    for (std::size_t p = 0; p < positions.size(); ++p) {
        std::size_t end = p + 1 < positions.size() ? positions[p + 1] : items.size();
        for (std::size_t read = positions[p] + 1; read < end; ++read)
            items[write++] = std::move(items[read]);
    }
    items.resize(write);
}

// Where nothing has been found yet.
constexpr std::size_t kNoHint = SIZE_MAX;

// The first item of the sorted `list` whose key is not below `key`, searched from `hint`, the
// place of the last find: marked objects come in creation order, mostly next to each other (a
// crowd destroyed as it was made), so doubling steps from the last find look at a few items, all
// near it, where a search of the whole list would read log n items scattered through memory. A
// first search, and one for a key before the hint (a component added late to an older object),
// is a plain binary search.
template <typename Item, typename KeyOf>
typename std::vector<Item>::const_iterator FindFrom(const std::vector<Item>& list,
                                                   std::size_t hint, std::uint64_t key,
                                                   KeyOf keyOf) {
    auto below = [&](const Item& item, std::uint64_t k) { return keyOf(item) < k; };
    if (hint >= list.size()) return std::lower_bound(list.begin(), list.end(), key, below);
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(hint);
    if (key < keyOf(*from)) return std::lower_bound(list.begin(), from, key, below);
    const std::ptrdiff_t size = list.end() - from;
    std::ptrdiff_t low = 0, high = 1;
    while (high <= size && keyOf(from[high - 1]) < key) {
        low = high;
        high *= 2;
    }
    return std::lower_bound(from + low, from + std::min(high, size), key, below);
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Run every destruction step while all objects and services still exist, then free them.
    for (const auto& object : objects_) object->destroying_ = true;
    // Index loop: a destruction step may still add objects or components.
    for (std::size_t i = 0; i < components_.size(); ++i) DestroyComponent(*components_[i]);
    for (auto& slot : routines_)
        if (!slot.stopped) slot.handle.destroy();
    routines_.clear();
    components_.clear();
    updaters_.clear();
    objects_.clear();
    while (!ownedServices_.empty()) ownedServices_.pop_back();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name), nextObjectIndex_++);
    objects_.push_back(object);
    // The destruction lists never hold more than the scene's objects: sized with them, a frame
    // with many deaths allocates nothing.
    marked_.reserve(objects_.capacity());
    flushPass_.reserve(objects_.capacity());
    flushPositions_.reserve(objects_.capacity());
    if (parent) {
        object->transform().SetParent(parent, false);
        // Children go with their parent, also those born while it is being destroyed.
        if (parent->gameObject().destroying_) MarkForDestruction(*object);
    }
    return *object;
}

GameObject& Scene::Spawn(const Template& original, Vec3 position, Quat rotation,
                         Transform* parent) {
    Batch batch(*this);
    GameObject& root = CreateObject("", parent);
    if (original) original(root);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    return root;
}

GameObject& Scene::Spawn(const Template& original, Transform* parent) {
    Batch batch(*this);
    GameObject& root = CreateObject("", parent);
    if (original) original(root);
    return root;
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) {
    ++scene_.batchDepth_;
}

Scene::Batch::~Batch() {
    if (--scene_.batchDepth_ > 0) return;
    // Creation steps may spawn more (their own batches); take the list we have now.
    std::vector<Component*> pending;
    pending.swap(scene_.pendingCreate_);
    for (Component* c : pending) {
        if (!c->destroyed_ && !c->created_ && c->gameObject().activeInHierarchy())
            scene_.Create(*c);
    }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object->tag() == tag && object->activeInHierarchy()) return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object->tag() == tag && object->activeInHierarchy()) found.push_back(object.get());
    return found;
}

void Scene::Register(Component& component) {
    component.registrationIndex_ = nextComponentIndex_++;
    components_.push_back(&component);
    updaters_.reserve(components_.capacity());  // a part of it: it grows only when that does
    updaters_.push_back({component.gameObject().activeInHierarchy() ? &component : nullptr,
                         component.registrationIndex_});
    flushPositions_.reserve(components_.capacity());  // see CreateObject
    // Added to an object that is being destroyed: it goes with it at the end of the frame.
    if (component.gameObject().destroying_) anyDestroyed_ = true;
    if (batchDepth_ > 0)
        pendingCreate_.push_back(&component);
    else if (component.gameObject().activeInHierarchy())
        Create(component);
}

void Scene::Create(Component& component) {
    component.created_ = true;
    component.OnCreate();
    Enable(component);
}

void Scene::Enable(Component& component) {
    if (component.enabledCalled_ || !component.created_ || !component.isActiveAndEnabled()) return;
    component.enabledCalled_ = true;
    component.OnEnable();
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.push_back(&component);
    }
}

void Scene::Disable(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    StopRoutines(component);
    component.OnDisable();
}

void Scene::OnActivationChanged(GameObject& root) {
    const std::size_t begin = activationTrees_.size();
    CollectTree(root, activationTrees_);
    const std::size_t end = activationTrees_.size();
    for (std::size_t t = begin; t < end; ++t) {
        GameObject* object = activationTrees_[t];
        bool active = object->activeInHierarchy();
        // Index loop: a step may add components to this object.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (c.destroyed_) continue;
            if (!active)
                Disable(c);
            else if (c.created_)
                Enable(c);
            else if (batchDepth_ > 0)
                pendingCreate_.push_back(&c);  // created when the open batch closes
            else
                Create(c);
        }
    }
    activationTrees_.resize(begin);
}

void Scene::SetUpdatersLive(GameObject& object, bool live) {
    for (const auto& component : object.components_) {
        if (component->destroyed_) continue;
        const std::uint64_t registration = component->registrationIndex_;
        auto at = std::lower_bound(
            updaters_.begin(), updaters_.end(), registration,
            [](const Updater& u, std::uint64_t index) { return u.registration < index; });
        if (at != updaters_.end() && at->registration == registration)
            at->live = live ? component.get() : nullptr;
    }
}

void Scene::MarkForDestruction(GameObject& object) {
    if (object.destroying_) return;
    MarkTree(object);
    anyDestroyed_ = true;
}

void Scene::MarkTree(GameObject& object) {
    if (!object.destroying_) {
        object.destroying_ = true;
        marked_.push_back(&object);
    }
    for (Transform* child : object.transform().children()) MarkTree(child->gameObject());
}

void Scene::RunPhase(FramePhase phase) {
    for (std::size_t i = 0; i < ownedServices_.size(); ++i) ownedServices_[i]->OnPhase(phase);
}

void Scene::RunStartSteps() {
    // Components enabled by a first-frame step start in this same phase.
    while (!pendingStart_.empty()) {
        startScratch_.swap(pendingStart_);
        pendingStart_.clear();
        for (Component* c : startScratch_) c->startQueued_ = false;
        for (Component* c : startScratch_) {
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->OnStart();
        }
        startScratch_.clear();
    }
}

void Scene::RunUpdateSteps() {
    // Components added during this phase wait for their first-frame step in the next frame.
    std::size_t count = updaters_.size();
    bool anyEmpty = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A component of an inactive object is passed over without reading it. One deactivated
        // during this walk reads null from then on; one activated reads live again.
        Component* c = updaters_[i].live;
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_) continue;
        if (c->updates_) c->OnUpdate();
        anyEmpty = anyEmpty || !c->updates_;
    }
    // A component without an update step of its own is walked over no more.
    if (anyEmpty)
        std::erase_if(updaters_, [](const Updater& u) { return u.live && !u.live->updates_; });
}

void Scene::AtEndOfFrame(GameObject& object, void (*step)(GameObject&)) {
    endOfFrame_.emplace_back(object, step);
}

void Scene::FlushDestroyed() {
    // A step may ask for more; they run too.
    for (std::size_t i = 0; i < endOfFrame_.size(); ++i) {
        auto [object, step] = endOfFrame_[i];
        if (object && !object->isDestroying()) step(*object);
    }
    endOfFrame_.clear();
    if (!anyDestroyed_) return;
    // Destruction steps may destroy more, add components or parent objects to what is being
    // destroyed: repeat until a pass finds nothing new. Each pass visits the marked objects in
    // creation order, as a walk over the scene's objects would; one marked during the pass joins
    // it when it comes later in that order than the object being visited, the next pass otherwise.
    for (bool changed = true; changed;) {
        changed = false;
        SortByCreation(marked_);
        flushPass_ = marked_;
        std::size_t known = marked_.size();
        for (std::size_t i = 0; i < flushPass_.size(); ++i) {
            GameObject& o = *flushPass_[i];
            // Children go with their parent, also those parented after the mark.
            for (Transform* child : o.transform().children()) {
                if (child->gameObject().destroying_) continue;
                MarkForDestruction(child->gameObject());
                changed = true;
            }
            for (std::size_t k = 0; k < o.components_.size(); ++k) {
                Component& c = *o.components_[k];
                if (c.destroyed_) continue;
                DestroyComponent(c);
                changed = true;
            }
            for (; known < marked_.size(); ++known) {
                GameObject* added = marked_[known];
                if (added->creationIndex() < o.creationIndex()) continue;
                flushPass_.insert(
                    std::upper_bound(flushPass_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     flushPass_.end(), added, CreatedBefore),
                    added);
            }
        }
    }
    SortByCreation(marked_);
    for (GameObject* object : marked_) {
        Transform* parent = object->transform().parent();
        if (parent && !parent->gameObject().destroying_)
            object->transform().SetParent(nullptr, false);
    }

    FindMarkedComponents(components_, [](const Component* c) { return c->registrationIndex_; });
    RemoveAt(components_, flushPositions_);
    FindMarkedComponents(updaters_, [](const Updater& u) { return u.registration; });
    RemoveAt(updaters_, flushPositions_);
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingCreate_, gone);

    flushPositions_.clear();
    std::size_t hint = kNoHint;
    for (GameObject* object : marked_) {
        auto at = FindFrom(objects_, hint, object->creationIndex(),
                           [](const auto& o) { return o->creationIndex(); });
        hint = static_cast<std::size_t>(at - objects_.begin());
        flushPositions_.push_back(hint);
    }
    marked_.clear();
    anyDestroyed_ = false;
    ++treeVersion_;
    RemoveAt(objects_, flushPositions_);  // frees the objects
}

template <typename Item, typename Registration>
void Scene::FindMarkedComponents(const std::vector<Item>& list, Registration registration) {
    // The lists are in creation order, as are the marked objects' components, so these are
    // found by searching on from the last one rather than by looking at every component of the
    // scene.
    flushPositions_.clear();
    std::size_t hint = kNoHint;
    for (GameObject* object : marked_) {
        for (const auto& component : object->components_) {
            const std::uint64_t index = component->registrationIndex_;
            auto at = FindFrom(list, hint, index, registration);
            hint = static_cast<std::size_t>(at - list.begin());
            if (at != list.end() && registration(*at) == index)
                flushPositions_.push_back(hint);
        }
    }
    // In order already unless a component was added late to an older object.
    if (!std::is_sorted(flushPositions_.begin(), flushPositions_.end()))
        std::sort(flushPositions_.begin(), flushPositions_.end());
}

void Scene::DestroyComponent(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;  // not active and enabled any more: no routine can start
    Disable(component);
    if (component.created_) component.OnDestroy();
    StopRoutines(component);  // also one started before its creation step ran
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("A routine cannot start on " + owner.gameObject().name() +
                     ", which is inactive");
        return 0;
    }
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    RoutineId id = nextRoutineId_++;
    if (owner.liveRoutines_++ == 0) owner.firstRoutineSlot_ = routines_.size();
    routines_.push_back({&owner, handle, id});
    Resume(routines_.size() - 1);
    return id;
}

void Scene::Resume(std::size_t index) {
    Routine::Handle handle = routines_[index].handle;
    routines_[index].running = true;
    handle.resume();
    // The slot may have moved: the routine can start others.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    if (handle.done() || slot.stopped) Stop(slot);
}

void Scene::Stop(RoutineSlot& slot) {
    if (!slot.stopped) {
        slot.stopped = true;
        --slot.owner->liveRoutines_;
    }
    if (!slot.running) slot.handle.destroy();
}

void Scene::RunRoutines() {
    std::size_t count = routines_.size();
    std::uint64_t frame = Time::frameCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        RoutineWait& wait = routines_[i].handle.promise().wait;
        if (wait.awaitedOnFrame == frame) continue;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::None:
                ready = true;
                break;
            case RoutineWait::Kind::Seconds:
                wait.seconds -= Time::deltaTime();
                ready = wait.seconds <= 1e-6;
                break;
            case RoutineWait::Kind::Frames:
                ready = --wait.frames <= 0;
                break;
            case RoutineWait::Kind::Until:
                // The condition may stop its own routine: mark it running meanwhile.
                routines_[i].running = true;
                ready = !wait.until || wait.until();
                routines_[i].running = false;
                if (routines_[i].stopped) {
                    routines_[i].handle.destroy();
                    continue;
                }
                break;
        }
        if (ready) Resume(i);
    }
    if (std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped; }) == 0) return;
    // Slots moved: walking back leaves each owner's first slot in firstRoutineSlot_.
    for (std::size_t i = routines_.size(); i-- > 0;) routines_[i].owner->firstRoutineSlot_ = i;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& slot : routines_) {
        if (slot.id != id || slot.stopped) continue;
        Stop(slot);
        return;
    }
}

void Scene::StopRoutines(Component& owner) {
    for (std::size_t i = owner.firstRoutineSlot_; owner.liveRoutines_ > 0 && i < routines_.size();
         ++i) {
        if (routines_[i].owner == &owner && !routines_[i].stopped) Stop(routines_[i]);
    }
}

}  // namespace engine
