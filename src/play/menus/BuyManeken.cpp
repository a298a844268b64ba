#include "play/menus/BuyManeken.h"

namespace mk {

void BuyManeken::BuyCurManeken() {}

} // namespace mk
