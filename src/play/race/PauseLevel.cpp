/*
 * Holds the game time while this component is enabled and releases it on disable, which answering
 * no triggers by deactivating the object.
 */
#include "play/race/PauseLevel.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace mk {

void PauseLevel::OnEnable() { World::Get().HoldGameTime(this, true); }

void PauseLevel::OnDisable() { World::Get().HoldGameTime(this, false); }

void PauseLevel::OtvetYes() { SceneManager::LoadScene(0); }

void PauseLevel::OtvetNo() { gameObject().SetActive(false); }

} // namespace mk
