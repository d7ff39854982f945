#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
    bool removed = false;
};

// A deque keeps the running sink in place when a sink adds another during a write; a sink removed
// during a write is only marked, and freed once no write is under way.
std::deque<SinkEntry>& Sinks() {
    static std::deque<SinkEntry> sinks;
    return sinks;
}

int nextSinkId = 1;
int writeDepth = 0;

void Compact() {
    std::erase_if(Sinks(), [](const SinkEntry& e) { return e.removed; });
}

void RemoveSink(int id) {
    for (auto& e : Sinks())
        if (e.id == id) e.removed = true;
    if (writeDepth == 0) Compact();
}

void WriteLine(std::FILE* file, LogLevel level, std::string_view text) {
    std::string_view name = LogLevelName(level);
    std::fprintf(file, "%.*s\t%.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    return "INFO";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& sinks = Sinks();
    ++writeDepth;
    for (std::size_t i = 0; i < sinks.size(); ++i)
        if (!sinks[i].removed) sinks[i].sink(level, text);
    if (--writeDepth == 0) Compact();
}

bool Log::Listening() {
    for (const auto& e : Sinks())
        if (!e.removed) return true;
    return false;
}

Log::SinkHandle& Log::SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) RemoveSink(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

Log::SinkHandle::~SinkHandle() {
    if (id_ != 0) RemoveSink(id_);
}

Log::SinkHandle Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink), false});
    return SinkHandle(id);
}

#ifdef __EMSCRIPTEN__
// In a browser the console is the log: each level goes to the console's own level, so a page's
// errors stand out from its information.
Log::SinkHandle Log::AddStderrSink() {
    return AddSink([](LogLevel level, std::string_view text) {
        int flags = EM_LOG_CONSOLE;
        if (level == LogLevel::Warning) flags |= EM_LOG_WARN;
        if (level == LogLevel::Error) flags |= EM_LOG_ERROR;
        std::string_view name = LogLevelName(level);
        emscripten_log(flags, "%.*s\t%.*s", static_cast<int>(name.size()), name.data(),
                       static_cast<int>(text.size()), text.data());
    });
}
#else
Log::SinkHandle Log::AddStderrSink() {
    return AddSink([](LogLevel level, std::string_view text) { WriteLine(stderr, level, text); });
}
#endif

Log::SinkHandle Log::AddFileSink(const std::string& path, bool* ok) {
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "w"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (ok) *ok = file != nullptr;
    if (!file) {
        Error("Cannot open log file " + path);
        return SinkHandle();
    }
    return AddSink([file, path, failed = false](LogLevel level, std::string_view text) mutable {
        if (failed) return;
        WriteLine(file.get(), level, text);
        if (std::fflush(file.get()) == 0) return;
        // A full disk: said once on standard error, so a tester never takes a cut log for whole.
        failed = true;
        WriteLine(stderr, LogLevel::Warning,
                  "Cannot write log file " + path + " (" + std::strerror(errno) +
                      "); the rest of the log is lost");
    });
}

LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [text](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
