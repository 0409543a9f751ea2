/*
 * Stores blend shape weights in a list that grows as weights are set; an index beyond its end
 * reads as 0.
 */
#include "platform/render/MeshRenderer.h"

namespace quillmere::platform {

float MeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < weights_.size() ? weights_[static_cast<std::size_t>(index)]
                                                                           : 0.0f;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // The mesh has to be assigned first: without it, the weight is dropped.
    if (index < 0 || !mesh || static_cast<std::size_t>(index) >= mesh->blendShapes.size()) return;
    if (weights_.size() <= static_cast<std::size_t>(index)) weights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    weights_[static_cast<std::size_t>(index)] = weight;
}

}  // namespace quillmere::platform
