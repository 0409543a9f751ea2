#pragma once

#include <glm/vec3.hpp>

#include "board/Booster.h"

namespace quillmere {

// What the purchase shower asks of the shop, whose view implements it:
// where a booster's purchase button shows (a world point in front of the
// camera) and to count one more of that booster when it lands there.
class IBoosterPurchaseTargets {
public:
    virtual ~IBoosterPurchaseTargets() = default;
    virtual glm::vec3 BoosterPurchaseButton(Booster booster) const = 0;
    virtual void IncrementBoosterCountByOne(Booster booster) = 0;
};

}  // namespace quillmere
