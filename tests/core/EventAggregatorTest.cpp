/*
 * Checks the event bus that components use to announce and hear named events. Hearer components
 * subscribe when enabled and unsubscribe when disabled, and each call they receive is appended to
 * one shared list, which the tests compare as a whole to check both who was called and in what
 * order. The static calls go through the current bus instance, so the fixture creates one before
 * any Hearer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace mk;

namespace {

// Outlives a single test, so SetUp clears it.
std::vector<std::string> g_calls;

class Hearer : public Component {
public:
    std::string id;
    std::string listenTo = "Finish";
    explicit Hearer(std::string name) : id(std::move(name)) {}
    // OnDisable builds its own Listener rather than keeping this one. Removal works because
    // listeners match by component and method.
    void OnEnable() override { EventAggregator::StartListening(listenTo, Listener::Of(this, &Hearer::Heard)); }
    void OnDisable() override { EventAggregator::StopListening(listenTo, Listener::Of(this, &Hearer::Heard)); }
    void Heard() {
        g_calls.push_back(id);
        // Runs after the id is recorded, so calls caused by the hook appear behind this hearer's
        // own entry.
        if (onHeard) onHeard();
    }
    void Other() { g_calls.push_back(id + ".other"); }
    std::function<void()> onHeard;
};

struct EventAggregatorTest : ::testing::Test {
    World world;
    EventAggregator* bus = nullptr;
    void SetUp() override {
        g_calls.clear();
        GameObject* o = world.CreateObject("bus");
        bus = o->AddComponent<EventAggregator>();
        world.DontDestroyOnLoad(o);
    }
    // The event name is set inside the Spawn callback, so that OnEnable subscribes under that name
    // and not under the default "Finish".
    Hearer* MakeHearer(const std::string& id, const std::string& event = "Finish") {
        return world.Spawn([&](World& w) {
                        GameObject* g = w.CreateObject(id);
                        g->AddComponent<Hearer>(id)->listenTo = event;
                        return g;
                    })
            ->GetComponent<Hearer>();
    }
};

using Calls = std::vector<std::string>;

TEST_F(EventAggregatorTest, AnnouncementsNestAndCallListenersInOrder) {
    Hearer* a = MakeHearer("finishA");
    MakeHearer("loose", "LooseLevel");
    MakeHearer("finishB");
    // The nested announcement runs to its end before "Finish" goes on to its next listener, which
    // puts "loose" between the two.
    a->onHeard = [] { EventAggregator::TriggerEvent("LooseLevel"); };
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"finishA", "loose", "finishB"}));
}

TEST_F(EventAggregatorTest, ListenersChangedDuringAnAnnouncementAffectOnlyLaterOnes) {
    Hearer* a = MakeHearer("a");
    Hearer* b = MakeHearer("b");
    a->onHeard = [&] {
        b->SetEnabled(false);  // removed now, still called this time
        EventAggregator::StartListening("Finish", Listener::Of(a, &Hearer::Other));
    };
    // This announcement keeps to the listeners it began with: b is still called although it was
    // disabled, and a.other, added on the way, is not.
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
    g_calls.clear();
    // Without this the second announcement would subscribe Other once more.
    a->onHeard = nullptr;
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"a", "a.other"}));
}

TEST_F(EventAggregatorTest, DuplicatesAreCalledTwiceAndRemovedTogether) {
    Hearer* a = MakeHearer("a");
    // OnEnable has already subscribed this method, so this makes a second, equal entry.
    EventAggregator::StartListening("Finish", Listener::Of(a, &Hearer::Heard));
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"a", "a"}));
    // A listener built afresh from the same component and method matches both entries.
    EventAggregator::StopListening("Finish", Listener::Of(a, &Hearer::Heard));
    EXPECT_EQ(bus->ListenerCount("Finish"), 0);
    EXPECT_TRUE(bus->HasEvent("Finish")) << "an emptied event stays in the map";
    // Same component, other method: a different listener.
    EventAggregator::StartListening("Finish", Listener::Of(a, &Hearer::Other));
    EventAggregator::StopListening("Finish", Listener::Of(a, &Hearer::Heard));
    EXPECT_EQ(bus->ListenerCount("Finish"), 1);
}

TEST_F(EventAggregatorTest, EnableDisableEnableHearsOnce) {
    Hearer* a = MakeHearer("a");
    // If the listener built in OnDisable failed to match, enabling again would leave two entries
    // and "a" would be heard twice.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TEST_F(EventAggregatorTest, UnknownNamesCreateNothing) {
    EventAggregator::TriggerEvent("Nobody");
    // Init serves only as some valid method to build a listener from; it is not meant to be
    // called.
    EventAggregator::StopListening("Nobody", Listener::Of(bus, &EventAggregator::Init));
    EXPECT_FALSE(bus->HasEvent("Nobody"));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventAggregatorTest, WithoutABusEveryLookupLogsAndStopListeningStaysSilent) {
    Hearer* a = MakeHearer("a");
    world.Destroy(&bus->gameObject());
    LogCapture capture;
    EventAggregator::TriggerEvent("Finish");
    EventAggregator::StartListening("Finish", Listener::Of(a, &Hearer::Heard));
    EventAggregator::StopListening("Finish", Listener::Of(a, &Hearer::Heard));
    // One error comes from TriggerEvent and one from StartListening. The line count below shows
    // that StopListening added nothing.
    EXPECT_EQ(capture.Count(LogLevel::Error, EventAggregator::kNoBusMessage), 2);
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventAggregatorTest, ANewBusAfterTheOldOneIsDestroyedStartsEmpty) {
    MakeHearer("a");
    EventAggregator::TriggerEvent("Finish");
    world.Destroy(&bus->gameObject());
    // Lets a frame pass after the destruction before the next bus is created.
    world.Frame(mk::Time::kFrameSeconds);
    EventAggregator* second = world.CreateObject("bus2")->AddComponent<EventAggregator>();
    EXPECT_EQ(EventAggregator::instance(), second);
    EXPECT_FALSE(second->HasEvent("Finish"));
    g_calls.clear();
    EventAggregator::TriggerEvent("Finish");
    EXPECT_TRUE(g_calls.empty()) << "listeners died with the old bus";
}

TEST_F(EventAggregatorTest, ADestroyedListenerIsNeverCalled) {
    Hearer* a = MakeHearer("a");
    Hearer* b = MakeHearer("b");
    // Unlike a listener disabled in the middle of an announcement, which is still called, one
    // whose object is destroyed is skipped at once.
    a->onHeard = [&] { world.Destroy(&b->gameObject()); };
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

} // namespace
