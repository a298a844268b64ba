/*
 * Sends the analytics login event when the component starts.
 */
#include "services/AnalitycsInit.h"

#include "services/AnalyticsEvents.h"

namespace mk {

void AnalitycsInit::Start() { AnalyticsEvents::LogLogin(); }

} // namespace mk
