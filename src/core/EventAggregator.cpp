/*
 * Delivers named announcements to listeners through one bus per thread. The static calls that add
 * or announce reach it through instance(), which searches the current world when the cached Ref is
 * empty and creates the dictionary before handing the bus out, so they use the dictionary
 * unchecked. StopListening reads the cache alone. HasEvent and ListenerCount work on a given
 * object and allow for one not yet initialised.
 */
#include "core/EventAggregator.h"

#include "platform/Log.h"
#include "platform/Trace.h"
#include "platform/World.h"

namespace mk {

MK_THREAD_LOCAL Ref<EventAggregator> EventAggregator::eventAggregator;

EventAggregator* EventAggregator::instance() {
    if (EventAggregator* bus = eventAggregator.get()) return bus;
    World* world = World::Current();
    EventAggregator* found = world ? world->FindObjectOfType<EventAggregator>() : nullptr;
    // A failed search stores null too, so the next call searches again.
    eventAggregator = found;
    if (!found) {
        Log::Error(kNoBusMessage);
        return nullptr;
    }
    found->Init();
    return found;
}

void EventAggregator::Init() {
    // A second call keeps the listeners already added.
    if (!eventDictionary) eventDictionary = std::make_unique<std::map<std::string, Event, std::less<>>>();
}

void EventAggregator::StartListening(const std::string& eventName, Listener listener) {
    EventAggregator* bus = instance();
    if (!bus) return;
    (*bus->eventDictionary)[eventName].push_back(listener);
}

void EventAggregator::StopListening(const std::string& eventName, Listener listener) {
    // Never searches: during a scene's teardown the bus may already be gone.
    EventAggregator* bus = eventAggregator.get();
    if (!bus) return;
    auto it = bus->eventDictionary->find(eventName);
    if (it == bus->eventDictionary->end()) return;
    // Removes every equal listener, so one stop undoes repeated adds; the name stays in the map
    // and HasEvent still finds it.
    std::erase(it->second, listener);
}

void EventAggregator::StartListening(const Subscriptions& subscriptions) {
    for (const Subscription& s : subscriptions) StartListening(s.eventName, s.listener);
}

void EventAggregator::StopListening(const Subscriptions& subscriptions) {
    for (const Subscription& s : subscriptions) StopListening(s.eventName, s.listener);
}

void EventAggregator::TriggerEvent(const std::string& eventName) {
    EventAggregator* bus = instance();
    if (!bus) return;
    Trace::Emit("bus", {{"name", eventName}});
    auto it = bus->eventDictionary->find(eventName);
    if (it == bus->eventDictionary->end()) return;
    // Listeners changed during the announcement affect only later announcements.
    const Event snapshot = it->second;
    // A listener removed by an earlier one is still called in this round, unless its target has
    // been destroyed.
    for (const Listener& listener : snapshot) listener();
}

bool EventAggregator::HasEvent(const std::string& eventName) const {
    return eventDictionary && eventDictionary->count(eventName) > 0;
}

int EventAggregator::ListenerCount(const std::string& eventName) const {
    if (!eventDictionary) return 0;
    auto it = eventDictionary->find(eventName);
    return it == eventDictionary->end() ? 0 : static_cast<int>(it->second.size());
}

} // namespace mk
