/*
 * Empties a transform by detaching and destroying its first child until none is left.
 */
#include "Scripts/Extensions/TransformExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TransformExtensions::Clear(engine::Transform& transform) {
    while (transform.childCount() > 0) {
        engine::Transform& child = *transform.GetChild(0);
        // Destroy alone leaves childCount unchanged until the frame ends, so the loop would not
        // finish.
        child.SetParent(nullptr);
        engine::Destroy(child.gameObject());
    }
}
