#pragma once

#include "game/Views.h"

namespace quillmere {

// The screens' table of this game: every view it is built with, how and
// from which layout each is made, and its class; the controller's view
// manager creates them in the table's order.
ViewTable GameViews();

}  // namespace quillmere
