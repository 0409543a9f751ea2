#pragma once

#include "game/Views.h"

namespace quillmere {

// Every view class this game is built with, by view; the controller's view
// manager creates them in its fixed order.
ViewClasses GameViews();

}  // namespace quillmere
