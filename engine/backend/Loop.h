#pragma once

namespace engine {

class Backend;
class Runtime;

// One frame, the same for every backend: poll input, step the runtime by the backend's frame
// time, present the scene; a paused backend skips the step and the drawing. Returns false, without
// stepping, when the user asked to quit.
bool RunFrame(Backend& backend, Runtime& runtime);

// Runs frames until the user asks to quit.
void RunLoop(Backend& backend, Runtime& runtime);

}  // namespace engine
