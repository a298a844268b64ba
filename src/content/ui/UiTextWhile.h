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

    void OnEnable() override { Refresh(true); }
    void LateUpdate() override { Refresh(false); }

private:
    // Says the text again only when `force`, or when the widget's showing, the language or
    // the two texts changed since it was last said: not a catalog lookup every frame.
    void Refresh(bool force);

    bool saidWhileShown_ = false;
    std::string saidIn_, saidFromShown_, saidFromOtherwise_;
};

} // namespace mk
