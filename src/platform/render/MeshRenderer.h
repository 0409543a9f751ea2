#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace quillmere::platform {

// Draws a mesh at its object's placement with a lit material.
class MeshRenderer final : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Material material;

    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);  // 0 … 1
    const std::vector<float>& BlendShapeWeights() const { return weights_; }

private:
    std::vector<float> weights_;
};

}  // namespace quillmere::platform
