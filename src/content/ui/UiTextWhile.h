#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

// A label that says `whileShown` while another widget is shown and `otherwise` else: the lose
// panel's tip gives way to a word on the skipped level once NEXT LEVEL replaces RETRY.
class UiTextWhile : public Component {
public:
    Ref<Text> text;
    Ref<GameObject> when;
    Words whileShown;
    Words otherwise;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
};

} // namespace mk
