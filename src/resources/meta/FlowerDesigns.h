#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quillmere {

// What a flower kind looks like, in numbers: its petals ring by ring, its
// centre, stem and leaves. The 3D model and the picker's picture are both
// made from these, so they always agree. Lengths in world units of a flower
// about 2 tall; angles in radians.
enum class PetalShape { Oval, Pointed, Spatula, Broad };

struct PetalRing {
    int count = 5;
    std::vector<float> angles;  // where each petal points, round the centre; empty: `count` evenly
    float offset = 0.0f;  // turn of the first petal, in petal steps (0.5 sits between the ring outside)
    float inner = 0.05f;  // where the petals start, from the middle
    float length = 0.3f;
    float width = 0.08f;  // half width at the widest
    float tilt = 0.2f;  // from the flower's face towards its axis, at the base
    float curl = 0.0f;  // further along the petal (+ cups in, − bends back)
    float cup = 0.3f;  // the sides lift by this fraction of the half width
    float fringe = 0.0f;  // teeth cut into the tip, as a fraction of the length
    int teeth = 3;
    PetalShape shape = PetalShape::Oval;
    glm::vec3 base{1.0f};
    glm::vec3 tip{1.0f};
    float sleepTilt = 1.3f;  // closed into a bud
};

// A flower of fused petals (a funnel with lobes at its rim).
struct Trumpet {
    float radius = 0.3f;
    float depth = 0.18f;
    int lobes = 5;
    float lobeDepth = 0.08f;
    float ruffle = 0.0f;
    float turn = 0.0f;
    glm::vec3 throat{1.0f};
    glm::vec3 rim{1.0f};
    glm::vec3 star{1.0f};
    float starStrength = 0.0f;  // pale stripes along the lobes
};

struct FlowerDesign {
    std::string name;  // "Daisy1"
    float stemHeight = 1.5f;
    float lean = 0.05f;  // the head's sideways offset from the root
    float elevation = 0.55f;  // the face's turn up from facing the viewer (π/2: straight up)
    float droop = 1.2f;  // asleep, the head bows down by this
    float headScale = 1.0f;
    std::vector<PetalRing> rings;  // outside first
    std::vector<Trumpet> trumpets;
    float centreRadius = 0.08f;
    float centreHeight = 0.04f;
    std::vector<glm::vec3> centre;  // colours from the centre's edge to its top
    int stamens = 0;
    float stamenLength = 0.25f;
    glm::vec3 stamen{0.9f, 0.85f, 0.5f};
    glm::vec3 anther{0.85f, 0.4f, 0.1f};
    int leaves = 2;
    float leafLength = 0.45f;
    float leafWidth = 0.1f;
    float leafRise = 0.55f;  // the leaves' angle up from the horizontal
    glm::vec3 stem{0.3f, 0.62f, 0.25f};
    glm::vec3 leaf{0.25f, 0.58f, 0.22f};
    glm::vec3 leafTip{0.5f, 0.8f, 0.35f};
};

class FlowerDesigns final {
public:
    static constexpr int FAMILIES = 10;
    static constexpr int LEVELS = 5;
    // The resource stems of the families, in the catalogue's order ("Daisy" … "Dahlia").
    static const char* const* FamilyNames();
    // Family 0 … 9, level 1 … 5 (more petals, rings, leaves and richer colours as it grows).
    static FlowerDesign Design(int family, int level);
};

}  // namespace quillmere
