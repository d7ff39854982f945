#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Why an outside file (a script, a content file) was not read.
struct FileRefusal {
    enum class Kind { CannotRead, Folder, NotPlainFile, TooLarge };
    Kind kind;
    std::string detail;  // the system's reason, for CannotRead

    // "cannot be read (No such file or directory)", "is a folder, not a file", ...
    std::string Describe(std::size_t maxBytes) const;
};

// The whole text of the plain file at `path`, when it holds at most `maxBytes`. Nothing else is
// read: a pipe or a device is refused without waiting on it, and a file that grows while it is read
// is cut off at the limit and refused.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                                           FileRefusal& refusal);

}  // namespace engine
