#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

enum class LogLevel { Info, Error };

// The game's log: information and error lines to stderr and to whatever sinks are attached
// (the trace, a test's capture). Safe to use before any World exists. A sink hears the lines
// written on the thread that attached it, so races on other threads stay out of its capture.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Headless runs and tests keep stderr quiet; for every thread.
    static void SetEchoToStderr(bool echo);
};

// Collects every line while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogLevel level, std::string_view text) const;
    int CountContaining(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sinkId_ = 0;
};

} // namespace mk
