/*
 * Sends each log line to stderr while echo is on, then to the sinks attached on the calling
 * thread. The sink list and its id counter are thread-local, while the echo switch is one atomic
 * for the whole process, so a sink must be removed on the thread that added it. LogCapture builds
 * on this: its constructor attaches a sink that gathers lines, and its destructor detaches it.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

namespace mk {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
};

LogState& State() {
    thread_local LogState state;
    return state;
}

std::atomic<bool> g_echo{true};

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (g_echo.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                     static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = s.sinks;
    // A sink removed by an earlier one during this loop still gets this line, and one added
    // meanwhile hears only later lines.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEchoToStderr(bool echo) { g_echo.store(echo, std::memory_order_relaxed); }

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text == text) ++n;
    return n;
}

int LogCapture::CountContaining(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace mk
