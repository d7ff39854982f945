/*
 * Hands game code's requests to whichever backend is current at the call.
 */
#include "engine/backend/Platform.h"

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

namespace engine {

void Platform::OpenUrl(const std::string& url) {
    if (Backend* backend = Backend::Current()) {
        backend->OpenUrl(url);
    } else {
        // The link is dropped, not queued.
        Log::Warning("No backend runs to open the link " + Log::Quote(url));
    }
}

}  // namespace engine
