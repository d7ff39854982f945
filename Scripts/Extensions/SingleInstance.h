#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The managers reached from everywhere keep one static instance. Makes `self` that instance,
// unless a live one exists already: then `self` removes its own object at the end of the frame
// (the rest of its creation step still runs).
template <typename T>
void ClaimSingleInstance(engine::Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self)
        engine::Destroy(self.gameObject());
    else
        instance = &self;
}
