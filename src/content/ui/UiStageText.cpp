#include "content/ui/UiStageText.h"

#include "core/Progress.h"

namespace mk {

void UiStageText::OnEnable() {
    if (Text* t = text.get()) t->text = prefix + std::to_string(SaturatingAdd(Progress::ReadCurLevel(), levelOffset));
}

} // namespace mk
