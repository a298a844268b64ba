#include "content/ui/UiTextWhile.h"

namespace mk {

void UiTextWhile::Refresh() {
    Text* label = text.get();
    if (!label) return;
    const GameObject* o = when.get();
    const std::string& wanted = o && o->activeSelf() ? whileShown : otherwise;
    if (label->text != wanted) label->text = wanted;
}

} // namespace mk
