#include "play/race/CanvasName.h"

#include "core/EventAggregator.h"
#include "play/runner/Movement.h"
#include "play/track/PhysicsLayers.h"

namespace mk {

void CanvasName::SetMov(Movement* value) {
    mov = value;
    SetValuesMov();
}

void CanvasName::SetValuesMov() {
    Movement* runner = mov.get();
    if (!runner) return;
    if (Text* label = textName.get()) {
        label->text = "";
        label->color = runner->colorArrow;
    }
    // A model on a panel gets a coloured empty text and nothing more.
    if (runner->gameObject().GetLayer() == layers::kUiModels) return;
    gameObject().SetLayer(layers::kDefault);
    if (GameObject* marker = arrow.get()) marker->SetActive(!runner->isBot);
    target = &runner->transform();
}

void CanvasName::ChekLooseManeken() {
    Movement* runner = mov.get();
    Text* label = textName.get();
    if (!runner || !label) return;
    const Component* drawn = runner->skin.get();
    label->gameObject().SetActive(drawn && drawn->IsEnabled());
}

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(CanvasName& self) {
    return {
        {BusEvents::kManekenDestroy, Listener::Of(&self, &CanvasName::ChekLooseManeken)},
    };
}

} // namespace

void CanvasName::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void CanvasName::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void CanvasName::LateUpdate() {
    const Transform* followed = target.get();
    if (!followed) return;
    const Vector3 position = transform().GetPosition();
    const Vector3 goal = followed->GetPosition() + offset;
    // Once per rendered frame, deliberately not scaled by the frame time.
    transform().SetPosition(position + (goal - position) * Mathf::Clamp01(smoothSpeed));
}

} // namespace mk
