#pragma once

#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {

// The goals, the completed and the failed screens are driven on the whole
// game scene as it is.
class GameSceneTest : public GameSceneFixture {};

}  // namespace quillmere::viewtest
