#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

// The analytics sink: fire-and-forget events, each appended as one JSON line
// {"time", "name", "params"} to the output file and sent to the trace. Nothing is read back and
// nothing here can fail the game: a write failure is logged and the event is dropped.
// The output file is the calling thread's: a race on another thread writes to none unless it
// sets its own.
class Analytics {
public:
    // Predefined event and parameter names of the service.
    static constexpr const char* kEventLogin = "login";
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventSelectContent = "select_content";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterItemId = "item_id";

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value);

    // Where events are appended (analytics.jsonl in the data folder); empty: the trace only.
    static void SetOutputFile(std::string path);
    static const std::string& OutputFile();
};

} // namespace mk
