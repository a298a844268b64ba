/*
 * Polls for a link failure each frame and keeps the line active until a deadline in unscaled time.
 * A further failure while it shows moves the deadline on.
 */
#include "content/ui/UiLinkFailure.h"

#include "platform/Application.h"
#include "platform/Time.h"

namespace mk {

void UiLinkFailure::OnEnable() {
    // A failure from an earlier showing is old news.
    (void)Application::TakeLinkFailure();
    // Update compares against this, so the line stays off until a new failure arrives.
    shownUntil_ = -1;
    if (GameObject* o = line.get()) o->SetActive(false);
}

void UiLinkFailure::Update() {
    const double now = Time::Get().unscaledTime;
    if (Application::TakeLinkFailure()) shownUntil_ = now + kShownSeconds;
    GameObject* o = line.get();
    const bool shown = now < shownUntil_;
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

} // namespace mk
