#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// Kept by the shop's scene data; buying is done by Shop::BuyCurManeken.
class BuyManeken : public Component {
public:
    Ref<GameObject> pickManeken;

    void BuyCurManeken();
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
