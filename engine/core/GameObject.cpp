#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Every tag an object has carried, in order of first use: a tag's id is its place here. A game
// has a handful, so a search is short; objects are made on the frame loop's one thread.
std::vector<std::string>& KnownTags() {
    static std::vector<std::string> tags{"Untagged"};
    return tags;
}
}  // namespace

std::uint32_t GameObject::TagIdOf(std::string_view tag) {
    std::vector<std::string>& tags = KnownTags();
    const auto known = std::find(tags.begin(), tags.end(), tag);
    if (known != tags.end()) return static_cast<std::uint32_t>(known - tags.begin());
    tags.emplace_back(tag);
    return static_cast<std::uint32_t>(tags.size() - 1);
}

void GameObject::setTag(std::string tag) {
    tagId_ = TagIdOf(tag);
    tag_ = std::move(tag);
}

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t creationIndex)
    : scene_(scene), creationIndex_(creationIndex), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of " + name_ + " is outside 0 to 31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActiveInHierarchy();
    ++scene_.treeVersion_;
    scene_.OnActivationChanged(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // nor has any descendant's changed
    activeInHierarchy_ = active;
    scene_.SetUpdatersLive(*this, active);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->scene_ = &scene_;
    Component& c = *component;
    components_.push_back(std::move(component));
    found_ = {};
    ++scene_.treeVersion_;
    scene_.Register(c);
}

void Destroy(GameObject& object) {
    object.scene().MarkForDestruction(object);
}

}  // namespace engine
