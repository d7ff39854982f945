/*
 * Reads a whole plain file into memory under a size limit, or fills in a refusal whose description
 * can end a sentence about that file. The checks run on the opened descriptor, first its kind and
 * then its size, and the first that fails decides the refusal. On success the refusal is left as
 * the caller gave it.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string FileRefusal::Describe(std::size_t maxBytes) const {
    switch (kind) {
        case Kind::CannotRead:
            return "cannot be read (" + detail + ")";
        case Kind::Folder:
            return "is a folder, not a file";
        case Kind::NotPlainFile:
            return "is not a plain file";
        case Kind::TooLarge:
            // The division drops any remainder: a limit of 65536 bytes reads "64 KB".
            return "is larger than " + std::to_string(maxBytes / 1024) + " KB";
    }
    return "";
}

std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                                           FileRefusal& refusal) {
    // Opened without waiting, so a pipe cannot hold the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refusal = {FileRefusal::Kind::CannotRead, std::strerror(errno)};
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        refusal = {FileRefusal::Kind::CannotRead, std::strerror(errno)};
    } else if (S_ISDIR(info.st_mode)) {
        refusal = {FileRefusal::Kind::Folder, ""};
    } else if (!S_ISREG(info.st_mode)) {
        refusal = {FileRefusal::Kind::NotPlainFile, ""};
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        refusal = {FileRefusal::Kind::TooLarge, ""};
    } else {
        text.emplace();
        char buffer[8192];
        ssize_t got;
        // The size is counted again here because the file may have grown since fstat. With a limit
        // of 10000, two full reads bring the text to 16384 bytes and the loop ends, so the text
        // passes the limit by one buffer at most.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text->size() <= maxBytes)
            text->append(buffer, static_cast<std::size_t>(got));
        if (got < 0) {
            refusal = {FileRefusal::Kind::CannotRead, std::strerror(errno)};
            text.reset();
        } else if (text->size() > maxBytes) {
            refusal = {FileRefusal::Kind::TooLarge, ""};
            text.reset();
        }
    }
    ::close(fd);
    return text;
}

}  // namespace engine
