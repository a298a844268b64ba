#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BusEvents.h"
#include "core/Listener.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ThreadLocal.h"

namespace mk {

// The named-event bus. Components add listeners when enabled and remove them when disabled;
// an announcement calls every listener of its name synchronously, in the order they were
// added, so announcements nest. The program keeps the bus on an object that survives scene
// loads, so every scene reaches the same bus.
class EventAggregator : public Component {
public:
    using Event = std::vector<Listener>;

    // The current bus, found on first use and kept until its object is destroyed; logs an
    // error line on every lookup that finds none.
    static EventAggregator* instance();
    void Init();

    static void StartListening(const std::string& eventName, Listener listener);
    static void StopListening(const std::string& eventName, Listener listener);

    // A component's listeners, one list that its OnEnable adds and its OnDisable removes.
    struct Subscription {
        const char* eventName;
        Listener listener;
    };
    using Subscriptions = std::vector<Subscription>;
    static void StartListening(const Subscriptions& subscriptions);
    static void StopListening(const Subscriptions& subscriptions);
    static void TriggerEvent(const std::string& eventName);

    // For tests and diagnostics.
    bool HasEvent(const std::string& eventName) const;
    int ListenerCount(const std::string& eventName) const;

    static constexpr const char* kNoBusMessage =
        "В вашей сцене должен быть один активный скрипт EventManger для GameObject.";

    bool IsBehaviour() const override { return false; }

private:
    // Ordered, so nothing depends on hashing; keys compare exactly.
    std::unique_ptr<std::map<std::string, Event, std::less<>>> eventDictionary;
    // One bus per thread, as the current world is.
    static MK_THREAD_LOCAL Ref<EventAggregator> eventAggregator;
};

} // namespace mk
