// Every screen of a play-through, audited as drawn: no word partly covered by a widget drawn
// after it, no text out of its rectangle, every text at 4.5:1 or better against what is right
// behind it. The same screens in every language are audited by the scenario tests.
#include "support/UiAuditPlaythrough.h"

using namespace mk;
using namespace mk::test;

TEST(ContentUiAudit, EveryScreenOfAPlayThroughReadsClearly) {
    UiGame g("ui-audit", 4, kPlayThroughLevels);
    AuditedScreens a(g);
    a.PlayThrough();
    EXPECT_TRUE(a.faults.empty()) << a.Report();
}

TEST(ContentUiAudit, TheFirstLevelWithItsTutorialAndTheNewSkinOffer) {
    UiGame g("ui-audit-tutorial", 4);
    AuditedScreens a(g);
    a.FirstLevel();
    EXPECT_TRUE(a.faults.empty()) << a.Report();
}
