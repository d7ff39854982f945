#include "engine/backend/Loop.h"

#include "engine/backend/Backend.h"
#include "engine/scene/Runtime.h"

namespace engine {

bool RunFrame(Backend& backend, Runtime& runtime) {
    if (!backend.PollEvents()) return false;
    runtime.Step(backend.FrameTime());
    // The scene may have been replaced at the end of the step; draw the one that is current now.
    backend.Present(runtime.scene());
    return true;
}

void RunLoop(Backend& backend, Runtime& runtime) {
    while (RunFrame(backend, runtime)) {
    }
}

}  // namespace engine
