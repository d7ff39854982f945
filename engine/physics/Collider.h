#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// A shape on an object for contacts and overlap queries. The game moves objects by setting their
// transforms; colliders follow (position, z rotation and scale) with no physical response.
// While the collider is enabled and its object active it takes part; otherwise it does not, and
// enabling it again inside an overlap begins a new contact.
class Collider : public Component {
  public:
    enum class Shape { Circle, Box };

    Vec2 offset{};  // centre in the object's local space (scaled and rotated with it)
    bool isTrigger = false;

    Shape shape() const { return shape_; }
    GameObject& attachedObject() const { return gameObject(); }
    // Increases with every collider made: the order of query results and contact deliveries.
    std::uint64_t creationIndex() const { return creationIndex_; }
    // In the physics world: created, enabled and on an active object.
    bool takesPart() const { return body_ != kNoBody; }

  protected:
    explicit Collider(Shape shape);
    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    Shape shape_;
    std::uint64_t creationIndex_;
    static constexpr std::size_t kNoBody = ~std::size_t{0};
    // Where the scene's PhysicsWorld keeps this collider's body while it takes part.
    std::size_t body_ = kNoBody;
};

class CircleCollider : public Collider {
  public:
    CircleCollider() : Collider(Shape::Circle) {}
    // Local radius; the world radius is radius * max(|scale.x|, |scale.y|). May change any time.
    float radius = 0.5f;
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec2 size{1, 1};  // local width and height, scaled by the object's scale
};

}  // namespace engine
