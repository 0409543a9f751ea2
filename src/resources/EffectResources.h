#pragma once

#include <vector>

#include "resources/ResourceKit.h"

namespace quillmere {

// The effects, each a root object with a ParticleSystem that waits for Play
// or Emit (only the zap's charge runs by itself while active): on the board
// (a world unit is about a cell) "_Effects/CollectedGlow",
// "_Effects/CollectedSparkle", "_Effects/Explosion", "_Effects/Smoke",
// "_Portal/PortalBurstParticles", "_Effects/ZapCharge", "_Effects/ZapHit";
// round an egg "_Effects/GoalSparkle"; over the whole screen, just in front
// of the camera, "_Effects/Confettis" and "_Effects/Sparkle"; round the
// menu's play button "_Effects/PlayBurst". And two that are no particles:
// the pop-up text "_Effects/ScoreAdded" and the swipe hint's arrow
// "_Views/SwipeHint".
class EffectResources final {
public:
    static std::vector<kit::Entry> Entries();
};

}  // namespace quillmere
