/*
 * Switches the note only when its state differs; without a field it stays hidden.
 */
#include "content/ui/UiFieldLimitNote.h"

namespace mk {

void UiFieldLimitNote::LateUpdate() {
    const InputField* f = field.get();
    GameObject* n = note.get();
    if (!n) return;
    const bool show = f && f->LimitReached();
    if (n->activeSelf() != show) n->SetActive(show);
}

} // namespace mk
