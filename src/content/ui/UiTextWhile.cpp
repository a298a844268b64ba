#include "content/ui/UiTextWhile.h"

#include "platform/Translation.h"

namespace mk {

void UiTextWhile::Refresh() {
    Text* label = text.get();
    if (!label) return;
    const GameObject* o = when.get();
    // Said again each time: the language may have changed since these were set.
    const Words wanted = (o && o->activeSelf() ? whileShown : otherwise).In(Translation::Current());
    if (label->text != wanted) label->text = wanted;
}

} // namespace mk
