/*
 * Tracks the newest backend as the current one; destroying an older one leaves that registration
 * untouched.
 */
#include "engine/backend/Backend.h"

#include "engine/core/Log.h"

namespace engine {

Backend::Backend() {
    if (current_) Log::Warning("A second backend was created; links now go to the newest one");
    current_ = this;
}

Backend::~Backend() {
    if (current_ == this) current_ = nullptr;
}

}  // namespace engine
