#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, layer, an active flag, a transform and components. Owned by its
// scene; reach it across frames through Ref<GameObject>.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Scene& scene, std::string name, std::uint64_t creationIndex);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    GameObject& gameObject() { return *this; }
    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // A number for the tag, equal for equal tags ("Untagged" is 0), so code that compares the
    // tags of many objects every frame compares numbers instead of text.
    std::uint32_t tagId() const { return tagId_; }
    static std::uint32_t TagIdOf(std::string_view tag);
    // Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    // Active itself and under active ancestors; kept up to date as objects are activated and
    // given new parents, so reading it walks no hierarchy.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Marked for destruction at the end of this frame.
    bool isDestroying() const { return destroying_; }
    // Increases with every object its scene makes: the order of Scene::objects().
    std::uint64_t creationIndex() const { return creationIndex_; }

    // Adds a component; its creation step runs at once when this object is active and no creation
    // batch is open, at the end of the batch otherwise (so templates can set editor values first).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Found& found : found_)
            if (found.type == type) return static_cast<T*>(found.component);
        T* result = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                result = t;
                break;
            }
        found_[nextFound_++ % found_.size()] = {
            type, const_cast<void*>(static_cast<const void*>(result))};
        return result;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // Calls visit(T&) for each T on this object, in order, like a walk over GetComponents<T>()
    // without making the list. Components the visit adds are not visited.
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const {
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (auto* t = dynamic_cast<T*>(components_[i].get())) visit(*t);
    }

    // The first T on this object or its descendants, depth first, this object first. Inactive
    // objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy_ from the own flag and the parent's, and, where it changed,
    // that of the descendants.
    void RefreshActiveInHierarchy();

    Scene& scene_;
    std::uint64_t creationIndex_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint32_t tagId_ = 0;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The last few GetComponent answers by type, none found included, so the lookups a battle
    // makes every frame skip the casts; forgotten whenever a component is added.
    struct Found {
        const std::type_info* type = nullptr;
        void* component = nullptr;
    };
    mutable std::array<Found, 4> found_{};
    mutable std::uint8_t nextFound_ = 0;
};

// Marks `object` and its descendants for destruction at the end of the frame.
void Destroy(GameObject& object);

}  // namespace engine
