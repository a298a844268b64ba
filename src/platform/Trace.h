#pragma once
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mk {

// The run's trace: one JSON object per line with frame, time and kind (bus, analytics, log,
// scene, url, ad, dump). Nothing is written unless a sink is attached. A sink hears what the
// thread that attached it emits, as that thread's current World is the one it stamps.
class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static bool Enabled();
    // Adds frame and time of the current World to `fields`.
    static void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
};

} // namespace mk
