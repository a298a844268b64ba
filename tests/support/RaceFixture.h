#pragma once
// A game world for the race flow: the kept services and roster, character templates and an
// analytics capture. Scenes are added by each suite.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"
#include "platform/Trace.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "content/maneken/RunnerTemplate.h"
#include "play/race/PlayersLevel.h"
#include "play/track/PhysicsLayers.h"
#include "play/runner/Movement.h"

namespace mk::test {

constexpr double kFrame = mk::Time::kFrameSeconds;
constexpr int kModelLayer = 3;
constexpr int kDeepLayer = 7;  // three levels below the root
constexpr int kRunnerLayer = layers::kRunner;

// A character as the race and the loading panel build it: the runner component, the game's box
// (which the finish line counts) and foot circle (which it must not count), a body without
// gravity (there is no track), and a model whose hand sits three levels below the root.
inline std::unique_ptr<ObjectTemplate> CharacterTemplate(const std::string& name, std::int32_t laps = 0) {
    return std::make_unique<ObjectTemplate>(name, [name, laps](World& w) {
        GameObject* root = w.CreateObject(name);
        root->SetLayer(kRunnerLayer);
        root->transform().SetLocalPosition(Vector3{0.5f, -1, 0});
        root->transform().SetLocalScale(Vector3{2, 2, 2});
        auto* body = root->AddComponent<Rigidbody2D>();
        body->gravityScale = 0;
        body->freezeRotation = true;
        auto* box = root->AddComponent<BoxCollider2D>();
        box->size = runnerBody::kBoxSize;
        box->offset = runnerBody::kBoxOffset;
        auto* foot = root->AddComponent<CircleCollider2D>();
        foot->radius = runnerBody::kFootRadius;
        foot->offset = runnerBody::kFootOffset;
        root->AddComponent<Movement>()->laps = laps;
        GameObject* armature = w.CreateObject("armature", &root->transform());
        armature->SetLayer(kModelLayer);
        GameObject* spine = w.CreateObject("spine", &armature->transform());
        spine->SetLayer(kModelLayer);
        w.CreateObject("hand", &spine->transform())->SetLayer(kDeepLayer);
        w.CreateObject("hat", &root->transform())->SetLayer(kModelLayer);
        return root;
    });
}

// Analytics event names as the trace receives them, with their parameters.
struct AnalyticsCapture {
    std::vector<nlohmann::json> events;
    int sink = 0;
    AnalyticsCapture() {
        sink = Trace::AddSink([this](const nlohmann::json& line) {
            if (line["kind"] == "analytics") events.push_back(line);
        });
    }
    ~AnalyticsCapture() { Trace::RemoveSink(sink); }
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e["name"]);
        return out;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e["name"] == name;
        return n;
    }
};

struct QuietLog {
    QuietLog() { Log::SetEchoToStderr(false); }
    ~QuietLog() { Log::SetEchoToStderr(true); }
};

// The world with what the program keeps across scenes: its services and the roster.
struct Game {
    QuietLog quiet;
    World world;
    std::vector<std::unique_ptr<ObjectTemplate>> characters;
    PlayersLevel* roster = nullptr;
    AnalyticsCapture analytics;

    explicit Game(int characterCount = 2) {
        AddKeptServices(world);
        for (int i = 0; i < characterCount; ++i) characters.push_back(CharacterTemplate("maneken" + std::to_string(i)));
        roster = world.Spawn([this](World& w) {
                          GameObject* o = w.CreateObject("PlayersLevel");
                          auto* r = o->AddComponent<PlayersLevel>();
                          for (const auto& c : characters) r->manekens.push_back(c.get());
                          return o;
                      })->GetComponent<PlayersLevel>();
        world.Frame(kFrame);  // the roster's first frame: its own draw is done with
    }

    // Fixed entries, so names and templates can be told apart. The player's name goes to the
    // store too: each level start reads it from there.
    void SetRoster(PlayersLevel::dataBot player, PlayersLevel::dataBot first, PlayersLevel::dataBot second) {
        PlayerPrefs::SetString("NamePlayer", player.name);
        roster->player = std::move(player);
        roster->opponent1 = std::move(first);
        roster->opponent2 = std::move(second);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace mk::test
