#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "INFO", "WARNING" or "ERROR".
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log: plain UTF-8 lines, written exactly as the game gives them, fanned out to sinks.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Whether any sink hears a line now: a caller may skip formatting a line nobody reads.
    static bool Listening();
    // Outside text (a saved key, a path, a link, a script's word) made safe to put in a line: in
    // double quotes, with quotes, backslashes, control characters, line and paragraph separators,
    // direction overrides and invisible characters escaped ("\n", "\x1b", "\u{2028}"), bytes that
    // are no UTF-8 as "\xNN", and cut after `maxBytes` of the text with "...".
    static std::string Quote(std::string_view text, std::size_t maxBytes = 120);
    // The same without the double quotes, and with quotes and backslashes as they are: for text
    // that stands inside other quotes.
    static std::string Escape(std::string_view text, std::size_t maxBytes = 120);

    // Sinks stay until their handle is destroyed.
    class SinkHandle {
      public:
        SinkHandle() = default;
        explicit SinkHandle(int id) : id_(id) {}
        SinkHandle(SinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        SinkHandle& operator=(SinkHandle&& other) noexcept;
        SinkHandle(const SinkHandle&) = delete;
        SinkHandle& operator=(const SinkHandle&) = delete;
        ~SinkHandle();

      private:
        int id_ = 0;
    };
    [[nodiscard]] static SinkHandle AddSink(Sink sink);

    // Writes "LEVEL<TAB>text" lines of `least` and graver levels to standard error.
    [[nodiscard]] static SinkHandle AddStderrSink(LogLevel least = LogLevel::Info);
    // Writes "LEVEL<TAB>text" lines to a file, flushed per line. Returns an empty handle and
    // reports the failure on the other sinks when the file cannot be opened; a later failed write
    // (a full disk) is reported once on standard error and ends the file's log.
    [[nodiscard]] static SinkHandle AddFileSink(const std::string& path, bool* ok = nullptr);
};

// Collects every line written while it lives; for tests and the automation runner.
class LogCapture {
  public:
    LogCapture();
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    Log::SinkHandle sink_;
};

}  // namespace engine
