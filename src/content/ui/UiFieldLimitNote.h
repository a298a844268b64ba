#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/InputField.h"

namespace mk {

// Shows `note` while `field` has just cut what was typed or pasted at its limit, so a name
// never loses its end without a word.
class UiFieldLimitNote : public Component {
public:
    Ref<InputField> field;
    Ref<GameObject> note;

    void LateUpdate() override;
};

} // namespace mk
