/*
 * Turns the state of a running World into JSON for scripts. Dump picks one of the other functions
 * by name, and each builds a fresh value from what it finds in the world at the moment of the
 * call, so a dump is a snapshot that later frames do not update. The UI and runner dumps are flat
 * arrays, the scene dump is one object.
 */
#include "common/Dumps.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/ShapeRenderer.h"
#include "replay/GhostRunner.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/Movement.h"

namespace mk {

nlohmann::json DumpPrefs(World& world) { return world.Preferences().ToJson(); }

nlohmann::json DumpUi(World& world) {
    nlohmann::json out = nlohmann::json::array();
    const GameObject* focused = UiFocus::Of(world).RingTarget();
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        // The search starts at the parent so that a canvas does not find itself. A canvas with
        // another one above it is skipped here, because the walk from the outer canvas reaches it
        // and would list its objects twice.
        if (canvas->transform().GetParent() && canvas->transform().GetParent()->gameObject().GetComponentInParent<Canvas>())
            continue;  // nested canvases are listed with their root
        canvas->gameObject().VisitTree([&](GameObject& o) {
            // An inactive object adds no entry, but the visitor returns the same value as for a
            // listed one.
            if (!o.activeInHierarchy()) return true;
            nlohmann::json entry{{"name", o.name}};
            if (auto* text = o.GetComponent<Text>()) entry["text"] = text->text;
            // Comes after the Text check on purpose: an object with both components reports what
            // the field holds.
            if (auto* field = o.GetComponent<InputField>()) entry["text"] = field->GetText();
            if (auto* button = o.GetComponent<Button>()) entry["interactable"] = button->interactable;
            // What a finger can hit: the side of the square around its centre that reaches it.
            if (o.GetComponent<Button>() || o.GetComponent<InputField>())
                entry["touch"] = UiPointer::Of(world).TouchSide(o);
            // The key is written for the focused object alone, so a reader must take a missing key
            // as false.
            if (&o == focused) entry["focused"] = true;
            if (auto* rt = o.GetComponent<RectTransform>()) {
                const Rect r = rt->WorldRect();
                entry["rect"] = {r.x, r.y, r.width, r.height};
            }
            out.push_back(std::move(entry));
            return true;
        });
    }
    return out;
}

nlohmann::json DumpRunners(World& world) {
    nlohmann::json out = nlohmann::json::array();
    for (Movement* m : world.FindObjectsOfType<Movement>()) {
        if (m->isMenu) continue;
        const Vector3 p = m->transform().GetPosition();
        const CharacterController2D* controller = m->characterController2D.get();
        // Without a controller the runner is reported as facing right.
        out.push_back({{"namePlayer", m->namePlayer},
                       {"isBot", m->isBot},
                       {"laps", m->laps},
                       {"win", m->win},
                       {"loose", m->loose},
                       {"position", m->position},
                       {"x", p.x},
                       {"y", p.y},
                       {"right", controller ? controller->right : true}});
    }
    // The earlier run racing along, which no standings count.
    for (GhostRunner* g : world.FindObjectsOfType<GhostRunner>()) {
        const Vector3 p = g->transform().GetPosition();
        const ShapeRenderer* r = g->renderer.get();
        // Ghost entries have no laps, win or position keys; readers tell them apart by "ghost".
        // Facing comes from the sign of the x scale, with zero counting as right.
        out.push_back({{"namePlayer", g->run.player.name},
                       {"ghost", true},
                       {"olderVersion", g->olderVersion},
                       {"shown", r && r->IsEnabled()},
                       {"opacity", r ? r->tint.a : 0.f},
                       {"x", p.x},
                       {"y", p.y},
                       {"right", g->transform().GetLocalScale().x >= 0}});
    }
    return out;
}

nlohmann::json DumpScene(World& world) {
    return {{"index", world.ActiveSceneIndex()}, {"count", world.SceneCount()}, {"timeScale", world.Clock().timeScale}};
}

// Any name other than the three tested here gets the scene dump, so a new kind of dump needs its
// test above the last line.
nlohmann::json Dump(World& world, std::string_view what) {
    if (what == "prefs") return DumpPrefs(world);
    if (what == "ui") return DumpUi(world);
    if (what == "runners") return DumpRunners(world);
    return DumpScene(world);
}

} // namespace mk
