#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the error is reported, never swallowed silently.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception");
    }
}

}  // namespace engine
