#pragma once

#include <map>
#include <string>

#include <glm/vec4.hpp>

namespace quillmere::platform {

// The lit, slightly glossy surface of a mesh with named colour properties.
// "_Color" is the main colour; "_EmissionColor" adds light of its own.
struct Material {
    std::map<std::string, glm::vec4> colors{{"_Color", glm::vec4(1.0f)}, {"_EmissionColor", glm::vec4(0.0f)}};
    float glossiness = 0.6f;  // 0 matte … 1 sharp highlight

    void SetColor(const std::string& property, const glm::vec4& color) { colors[property] = color; }
    glm::vec4 GetColor(const std::string& property) const {
        const auto it = colors.find(property);
        return it != colors.end() ? it->second : glm::vec4(0.0f);
    }
    bool HasProperty(const std::string& property) const { return colors.count(property) > 0; }
};

}  // namespace quillmere::platform
