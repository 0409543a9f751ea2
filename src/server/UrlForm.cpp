/*
 * Splits a form body at "&" and "=", decodes each name and value, and keeps them in posted order
 * for lookup by name. One bad field refuses the whole form, so callers never see part of it.
 */
#include "server/UrlForm.h"

namespace quillmere::server {
namespace {

// Gives -1 for a character that is not a hex digit, since 0 is a valid digit value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> UrlForm::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two characters must follow the "%": "%4" is refused, while "%41" gives 4 * 16 + 1 =
            // 65, the letter "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<UrlForm> UrlForm::Parse(std::string_view body, std::string* error) {
    const auto fail = [&](std::string reason) -> std::optional<UrlForm> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    UrlForm form;
    std::size_t start = 0;
    // `start` may equal the size, as after the last "&" of "a=1&". That round finds an empty pair
    // and ends the loop.
    while (start <= body.size()) {
        auto end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Empty pairs are skipped, so "a=1&&b=2" holds two fields.
        if (pair.empty()) {
            if (end == body.size()) break;
            continue;
        }
        const auto eq = pair.find('=');
        // Splitting comes before decoding, so an escaped "&" or "=" stays part of its text. Only
        // the first "=" splits: "a=b=c" gives "b=c", and a bare "a" gets an empty value.
        auto name = Decode(pair.substr(0, eq));
        auto value = Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) return fail("bad %-escape in the form");
        if (name->empty()) return fail("a form field without a name");
        // Names are compared after decoding, so "a" and "%61" count as the same field.
        if (form.Find(*name)) return fail("the form field \"" + *name + "\" is given twice");
        if (form.fields_.size() >= MAX_FIELDS) return fail("too many form fields");
        form.fields_.emplace_back(std::move(*name), std::move(*value));
        if (end == body.size()) break;
    }
    return form;
}

// The pointer leads into this form's own storage, so it must not be used after the form is gone.
// Null means the field was not posted, unlike an empty value.
const std::string* UrlForm::Find(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace quillmere::server
