#pragma once

#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {

// The top bar, the hints, the praise and the menu are driven on the whole
// game scene as it is, with stand-ins a test puts in `extraViews`.
class SceneFixture : public GameSceneFixture {};

}  // namespace quillmere::viewtest
