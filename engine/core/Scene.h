#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

// The points of a frame at which scene services (physics, UI routing, tweens) do their work.
enum class FramePhase { Input, Physics, Tweens };

// Per-scene state of an engine module (the physics world, the tween runner, ...), created on first
// use by Scene::Service<T>() and destroyed after the scene's objects.
class SceneService {
  public:
    virtual ~SceneService() = default;
    virtual void OnPhase(FramePhase) {}
};

// A template ("prefab"): a factory that builds an object tree into `root` with its editor values.
using Template = std::function<void(GameObject& root)>;

// The objects of one loaded scene and the steps that run them.
class Scene {
  public:
    explicit Scene(std::string name = "");
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Builds a copy of `original` under `parent`, then places it at the world position and
    // rotation given. Creation steps of the whole tree run after it is built.
    GameObject& Spawn(const Template& original, Vec3 position, Quat rotation,
                      Transform* parent = nullptr);
    // Builds a copy with the position and rotation the template gives it.
    GameObject& Spawn(const Template& original, Transform* parent = nullptr);

    // While a batch is open, creation steps wait; they run, in creation order, when the outermost
    // batch closes. Scene builders and templates run inside one.
    class Batch {
      public:
        explicit Batch(Scene& scene);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

      private:
        Scene& scene_;
    };

    // Runs `step` on `object` at the end of this frame, before what was marked for destruction
    // goes, unless the object is destroyed first: a pool takes back an object that is done with
    // for the frame, which until then takes part in it as one being destroyed would.
    void AtEndOfFrame(GameObject& object, void (*step)(GameObject&));

    // The first active object with `tag`, in creation order; null when there is none.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every live object, in creation order (including inactive ones).
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Changes whenever an object tree may have changed shape: an object activated or deactivated,
    // given a new parent (which also changes the order of the children), given a component, or
    // freed. What is found by walking the trees stays good until it changes.
    std::uint64_t treeVersion() const { return treeVersion_; }

    template <typename T>
    T& Service() {
        static_assert(std::is_base_of_v<SceneService, T>);
        std::size_t id = ServiceId<T>();
        if (services_.size() <= id) services_.resize(id + 1, nullptr);
        if (!services_[id]) {
            ownedServices_.push_back(std::make_unique<T>(*this));
            services_[id] = ownedServices_.back().get();
        }
        return static_cast<T&>(*services_[id]);
    }
    template <typename T>
    T* FindService() const {
        std::size_t id = ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }

    // Frame steps, called by the frame loop in this order.
    void RunPhase(FramePhase phase);
    void RunStartSteps();
    void RunUpdateSteps();
    void RunRoutines();
    void FlushDestroyed();

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(GameObject&);

    // A component's place in the update walk. While its object is inactive, `live` is null and
    // the walk passes over the place without reading the component.
    struct Updater {
        Component* live;             // null while its object is inactive in the hierarchy
        std::uint64_t registration;  // the component's registrationIndex_
    };

    struct RoutineSlot {
        Component* owner;
        Routine::Handle handle;
        RoutineId id;
        bool running = false;
        bool stopped = false;
    };

    template <typename T>
    static std::size_t ServiceId() {
        static const std::size_t id = nextServiceId_++;
        return id;
    }

    void Register(Component& component);
    void Create(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void OnActivationChanged(GameObject& root);
    // Takes the object's components out of the update walk, or puts them back in their place.
    void SetUpdatersLive(GameObject& object, bool live);
    void MarkForDestruction(GameObject& object);
    void MarkTree(GameObject& object);
    // The positions in `list` (in creation order, `registration` giving an item's
    // registrationIndex_) of the marked objects' components it holds, ascending, into
    // flushPositions_.
    template <typename Item, typename Registration>
    void FindMarkedComponents(const std::vector<Item>& list, Registration registration);
    // Runs a component's destruction steps once; from then on no routine can start on it.
    void DestroyComponent(Component& component);

    RoutineId StartRoutine(Component& owner, Routine routine);
    void Resume(std::size_t slot);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component& owner);
    // Marks a slot stopped and destroys its coroutine unless it is running (it is destroyed when
    // it suspends).
    void Stop(RoutineSlot& slot);

    static inline std::size_t nextServiceId_ = 0;

    std::string name_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order (of registrationIndex_)
    // The components whose update step has not yet been found empty, in the same order: the
    // update phase walks only these. A component keeps its place while its object is inactive,
    // so it is put back in order without moving the others.
    std::vector<Updater> updaters_;
    std::vector<Component*> pendingCreate_;  // waiting for the open batch to close
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<RoutineSlot> routines_;
    std::vector<std::pair<Ref<GameObject>, void (*)(GameObject&)>> endOfFrame_;
    std::vector<GameObject*> marked_;  // marked for destruction this frame, each once
    std::vector<GameObject*> flushPass_;
    std::vector<std::size_t> flushPositions_;
    // The trees whose activation is changing, as they were when the change began; a step that
    // activates more stacks its tree on top.
    std::vector<GameObject*> activationTrees_;
    std::vector<SceneService*> services_;                       // by service type id
    std::vector<std::unique_ptr<SceneService>> ownedServices_;  // creation order
    RoutineId nextRoutineId_ = 1;
    std::uint64_t nextObjectIndex_ = 0;
    std::uint64_t nextComponentIndex_ = 0;
    std::uint64_t treeVersion_ = 0;
    int batchDepth_ = 0;
    bool anyDestroyed_ = false;
};

}  // namespace engine
