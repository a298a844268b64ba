/*
 * Formats the current level plus an offset into the label on enable, saturating the sum.
 */
#include "content/ui/UiStageText.h"

#include "core/Progress.h"
#include "platform/Translation.h"

namespace mk {

void UiStageText::OnEnable() {
    if (Text* t = text.get()) t->text = Tr(format, {std::to_string(SaturatingAdd(Progress::ReadCurLevel(), levelOffset))});
}

} // namespace mk
