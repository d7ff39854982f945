/*
 * Puts a collider into its scene's PhysicsWorld when enabled and takes it out when disabled.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Shared by the colliders of all scenes, so indices stay distinct across them.
std::uint64_t nextCreationIndex = 0;
}  // namespace

Collider::Collider(Shape shape) : shape_(shape), creationIndex_(nextCreationIndex++) {}

void Collider::OnEnable() {
    scene().Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (takesPart()) scene().Service<PhysicsWorld>().Remove(*this);
}

}  // namespace engine
