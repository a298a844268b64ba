/*
 * Closes the panel by deactivating the object it sits on.
 */
#include "play/menus/DevelopPanel.h"

#include "platform/GameObject.h"

namespace mk {

void DevelopPanel::CloseDevelopPanel() { gameObject().SetActive(false); }

} // namespace mk
