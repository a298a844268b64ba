/*
 * Puts the translated stage line into a label on each enable, skipping a missing label.
 */
#include "content/ui/UiStageText.h"

#include "core/Progress.h"
#include "core/RaceChoice.h"
#include "platform/Translation.h"

namespace mk {

void UiStageText::OnEnable() {
    if (Text* t = text.get()) t->text = Tr(format, {std::to_string(SaturatingAdd(RaceChoice::ChosenLevel(), levelOffset))});
}

} // namespace mk
