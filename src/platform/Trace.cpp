/*
 * Keeps a list of sinks per thread and hands each emitted event to them as one JSON object,
 * stamped with the frame and time of the current World, or with zeros when there is none. With no
 * sink attached, Emit returns before it builds anything.
 */
#include "platform/Trace.h"

#include <utility>
#include <vector>

#include "platform/World.h"

namespace mk {
namespace {
struct TraceState {
    std::vector<std::pair<int, Trace::Sink>> sinks;
    int nextId = 1;
};
TraceState& State() {
    thread_local TraceState s;
    return s;
}
} // namespace

int Trace::AddSink(Sink sink) {
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Trace::RemoveSink(int id) {
    std::erase_if(State().sinks, [id](const auto& e) { return e.first == id; });
}

bool Trace::Enabled() { return !State().sinks.empty(); }

void Trace::Emit(std::string_view kind, nlohmann::json fields) {
    if (!Enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    if (World* w = World::Current()) {
        line["frame"] = w->Clock().frameCount;
        line["time"] = w->Clock().time;
    } else {
        line["frame"] = 0;
        line["time"] = 0.0;
    }
    line["kind"] = kind;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // The loop runs over a copy, so a sink may add or remove sinks, itself included, while it is
    // being called.
    auto sinks = State().sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

} // namespace mk
