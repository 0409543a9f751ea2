#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::server {

// An application/x-www-form-urlencoded body: named text fields in order.
class UrlForm final {
public:
    static constexpr std::size_t MAX_FIELDS = 64;

    // Nullopt and a reason for a bad escape, a repeated name or too many fields.
    static std::optional<UrlForm> Parse(std::string_view body, std::string* error = nullptr);

    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    static std::optional<std::string> Decode(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace quillmere::server
