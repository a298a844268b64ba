#include "content/ui/UiTextWhile.h"

#include "platform/Translation.h"

namespace mk {

void UiTextWhile::Refresh(bool force) {
    Text* label = text.get();
    if (!label) return;
    const GameObject* o = when.get();
    const bool shown = o && o->activeSelf();
    const std::string& language = Translation::Current();
    if (!force && shown == saidWhileShown_ && language == saidIn_ && whileShown == saidFromShown_ &&
        otherwise == saidFromOtherwise_)
        return;
    saidWhileShown_ = shown;
    saidIn_ = language;
    saidFromShown_ = whileShown;
    saidFromOtherwise_ = otherwise;
    // Said in the current language: it may have changed since these were set.
    const Words wanted = (shown ? whileShown : otherwise).In(language);
    if (label->text != wanted) label->text = wanted;
}

} // namespace mk
