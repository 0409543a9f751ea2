#pragma once

#include <memory>

#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "resources/meta/FlowerDesigns.h"

namespace quillmere {

// A flower kind as the garden shows it and as its picker card pictures it.
class FlowerModels final {
public:
    static constexpr const char* SLEEP_SHAPE = "Sleep";

    // Standing on the origin, facing the camera (−z), about 2 tall. Blend
    // shape 0 is the sleep pose: the petals close into a bud, the head bows
    // and the leaves hang.
    static std::shared_ptr<platform::Mesh> Model(const FlowerDesign& design);
    // The awake flower's head and the top of its stem, front on, drawn from
    // the model's own petal outlines and colours, `size` pixels square.
    static std::shared_ptr<const platform::Image> Picture(const FlowerDesign& design, int size);
};

}  // namespace quillmere
