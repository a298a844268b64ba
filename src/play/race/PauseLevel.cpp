#include "play/race/PauseLevel.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace mk {

void PauseLevel::OtvetYes() { SceneManager::LoadScene(0); }

void PauseLevel::OtvetNo() { gameObject().SetActive(false); }

} // namespace mk
