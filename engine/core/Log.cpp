/*
 * Passes each log line to the registered sinks in the order they were added, and turns outside
 * text into a printable form. The sinks share one list and a count of the writes under way. Adding
 * a sink gives a handle, and destroying or reassigning that handle marks the sink removed, after
 * which it hears nothing more. The standard error, file and capture sinks all go through AddSink.
 * The escaping functions touch none of this state: they decode text one character at a time and
 * copy or replace each.
 */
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
// Above 1 when a sink itself logs, so only the outermost write may erase entries.
int writeDepth = 0;

void Compact() {
    std::erase_if(Sinks(), [](const SinkEntry& e) { return e.removed; });
}

void RemoveSink(int id) {
    for (auto& e : Sinks())
        if (e.id == id) e.removed = true;
    // During a write the erasing is left to Write, since a sink may drop its own handle and must
    // not be destroyed while it runs.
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
    // Goes by index and asks for the size each time, because adding to a deque invalidates its
    // iterators. A sink added during the write therefore also hears the current line.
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
        // The sink held until now is removed first, or nothing would be left to remove it.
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
    // Ids start at 1, which leaves 0 to mean a handle without a sink.
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink), false});
    return SinkHandle(id);
}

#ifdef __EMSCRIPTEN__
// In a browser the console is the log: each level goes to the console's own level, so a page's
// errors stand out from its information.
Log::SinkHandle Log::AddStderrSink(LogLevel least) {
    return AddSink([least](LogLevel level, std::string_view text) {
        // Relies on the levels being declared from least to gravest.
        if (level < least) return;
        int flags = EM_LOG_CONSOLE;
        if (level == LogLevel::Warning) flags |= EM_LOG_WARN;
        if (level == LogLevel::Error) flags |= EM_LOG_ERROR;
        std::string_view name = LogLevelName(level);
        emscripten_log(flags, "%.*s\t%.*s", static_cast<int>(name.size()), name.data(),
                       static_cast<int>(text.size()), text.data());
    });
}
#else
Log::SinkHandle Log::AddStderrSink(LogLevel least) {
    return AddSink([least](LogLevel level, std::string_view text) {
        if (level >= least) WriteLine(stderr, level, text);
    });
}
#endif

Log::SinkHandle Log::AddFileSink(const std::string& path, bool* ok) {
    // Shared because a std::function must be copyable; the file closes when the last copy of the
    // sink is gone. The deleter tests for null since a shared_ptr given its own deleter calls it
    // even for a null pointer.
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "w"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (ok) *ok = file != nullptr;
    if (!file) {
        // This sink is not registered yet, so the message reaches only the others.
        Error("Cannot open log file " + path);
        return SinkHandle();
    }
    return AddSink([file, path, failed = false](LogLevel level, std::string_view text) mutable {
        if (failed) return;
        WriteLine(file.get(), level, text);
        if (std::fflush(file.get()) == 0) return;
        // A full disk: said once on standard error, so a tester never takes a cut log for whole.
        failed = true;
        // Written directly and not through Log, which would call this sink again from within
        // itself.
        WriteLine(stderr, LogLevel::Warning,
                  "Cannot write log file " + path + " (" + std::strerror(errno) +
                      "); the rest of the log is lost");
    });
}

// The sink writes into lines_, which is declared before the handle, so the handle is destroyed
// first and no line can arrive after the list is gone.
LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    // Compares whole lines, not parts: after the line "Layer 40", a count of "Layer" is 0.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [text](const LogLine& l) { return l.text == text; }));
}

namespace {

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when the bytes
// there are no well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs at least one byte in the text; EscapeText calls it only before the end.
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xc2 && lead < 0xe0 ? 2
                         : lead >= 0xe0 && lead < 0xf0 ? 3
                         : lead >= 0xf0 && lead < 0xf5 ? 4
                                                       : 0;
    if (length == 0 || length > text.size()) return 0;
    // The shift leaves the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four. For c3 a9, 0xc3 gives 3, and adding the low six bits of 0xa9 gives 0xe9.
    code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3f);
    }
    // Overlong forms, surrogates and code points past Unicode's last are no characters.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff) return 0;
    return length;
}

// Characters a reader cannot see, or that would move or split the text around them.
bool Hidden(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0xad ||
           (code >= 0x200b && code <= 0x200f) || (code >= 0x2028 && code <= 0x202e) ||
           (code >= 0x2060 && code <= 0x2069) || code == 0xfeff;
}

// The limit counts bytes of the input, not of the result, and is tested only between characters.
// With a limit of 120, a two-byte character starting at byte 119 is still copied whole.
std::string EscapeText(std::string_view text, std::size_t maxBytes, bool quotes) {
    std::string quoted;
    char escape[16];
    std::size_t at = 0;
    while (at < text.size() && at < maxBytes) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text.substr(at), code);
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[at]));
            quoted += escape;
            // Only one byte is passed over, so a well-formed character right after a broken one is
            // still found.
            ++at;
            continue;
        }
        if (quotes && (code == '"' || code == '\\')) {
            quoted += '\\';
            quoted += static_cast<char>(code);
        } else if (code == '\n') {
            quoted += "\\n";
        } else if (code == '\r') {
            quoted += "\\r";
        } else if (code == '\t') {
            quoted += "\\t";
        } else if (code < 0x80 && Hidden(code)) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(code));
            quoted += escape;
        } else if (Hidden(code)) {
            std::snprintf(escape, sizeof escape, "\\u{%04x}", static_cast<unsigned>(code));
            quoted += escape;
        } else {
            quoted.append(text.substr(at, length));
        }
        at += length;
    }
    if (at < text.size()) quoted += "...";
    return quoted;
}

}  // namespace

std::string Log::Quote(std::string_view text, std::size_t maxBytes) {
    return '"' + EscapeText(text, maxBytes, true) + '"';
}

std::string Log::Escape(std::string_view text, std::size_t maxBytes) {
    return EscapeText(text, maxBytes, false);
}

}  // namespace engine
