#pragma once

#include <string>

namespace engine {

// Services of the system the game runs on, for game code that must not know the backend.
class Platform {
  public:
    // Opens `url` through the running backend; logs a warning when no backend runs.
    static void OpenUrl(const std::string& url);
};

}  // namespace engine
