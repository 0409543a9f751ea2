#pragma once

// Stored records list their fields once, in declaration order:
//
//     template <class Self, class V> static void Fields(Self& self, V& v) {
//         v("width", self.width);
//         v("height", self.height);
//     }
//
// and both directions use that list: Write() emits exactly those keys in that
// order; Read() is tolerant (unknown keys ignored, a missing key or a value of
// the wrong type leaves the field at its construction value).
// Types with their own form provide JsonWrite(Json&, const T&) and
// JsonRead(const Json&, T&) found by argument-dependent lookup.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFwd.h"

namespace quillmere {
namespace json {

template <class T>
void Write(Json& out, const T& value);
template <class T>
void Read(const Json& in, T& value);

// Whether `in` is an integer that T can hold.
template <class T>
bool HoldsInteger(const Json& in) {
    if (!in.is_number_integer()) return false;
    if (in.is_number_unsigned())
        return in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    const auto v = in.get<std::int64_t>();
    return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
           (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
}

namespace detail {

struct Writer {
    Json* out;
    template <class T>
    void operator()(const char* key, const T& value) {
        Json item;
        Write(item, value);
        (*out)[key] = std::move(item);
    }
    template <class T>
    void operator()(const char* key, const std::optional<T>& value, UnsetAsEmptyTag) {
        if (value) {
            (*this)(key, *value);
        } else {
            (*out)[key] = ToJsonEmpty<T>();
        }
    }
    template <class T>
    void operator()(const char* key, const std::optional<T>& value, OmitUnsetTag) {
        if (value) (*this)(key, *value);
    }
    template <class T>
    static Json ToJsonEmpty() {
        Json j;
        Write(j, T{});
        return j;
    }
};

struct Reader {
    const Json* in;
    template <class T>
    void operator()(const char* key, T& value) {
        auto it = in->find(key);
        if (it != in->end()) Read(*it, value);
    }
    template <class T>
    void operator()(const char* key, T& value, UnsetAsEmptyTag) {
        (*this)(key, value);
    }
    template <class T>
    void operator()(const char* key, T& value, OmitUnsetTag) {
        (*this)(key, value);
    }
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The double whose shortest text is the float's shortest text, so that a
// stored 0.1f reads "0.1" and not "0.10000000149011612".
double ShortestDouble(float value);

template <class T>
concept FieldRecord = requires(T& t, Writer& w, Reader& r) {
    T::Fields(std::as_const(t), w);
    T::Fields(t, r);
};

// "a string", "an array", "null", or the number itself.
std::string Described(const Json& in);

template <class T>
void CheckForm(const Json& in, const std::string& path, std::vector<std::string>& problems);

struct FormChecker {
    const Json* in;
    const std::string* path;
    std::vector<std::string>* problems;
    template <class T>
    void operator()(const char* key, const T&) {
        auto it = in->find(key);
        if (it != in->end()) CheckForm<T>(*it, path->empty() ? std::string(key) : *path + "." + key, *problems);
    }
    template <class T>
    void operator()(const char* key, const T& value, UnsetAsEmptyTag) {
        (*this)(key, value);
    }
    template <class T>
    void operator()(const char* key, const T& value, OmitUnsetTag) {
        (*this)(key, value);
    }
};

template <class T>
void CheckForm(const Json& in, const std::string& path, std::vector<std::string>& problems) {
    auto expected = [&](const char* what) {
        problems.push_back(path + ": expected " + what + ", got " + Described(in));
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) expected("true or false");
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using Integer =
            typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!in.is_number()) {
            expected("a number");
        } else if (!in.is_number_integer()) {
            expected("a whole number");
        } else if (!HoldsInteger<Integer>(in)) {
            problems.push_back(path + ": " + in.dump() + " is out of range");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) expected("a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) expected("a string");
    } else if constexpr (IsOptional<T>::value) {
        if (!in.is_null()) CheckForm<typename T::value_type>(in, path, problems);
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            expected("an array");
            return;
        }
        for (std::size_t i = 0; i < in.size(); ++i)
            CheckForm<typename T::value_type>(in[i], path + "." + std::to_string(i), problems);
    } else if constexpr (FieldRecord<T>) {
        if (!in.is_object()) {
            expected("an object");
            return;
        }
        const T sample{};
        FormChecker checker{&in, &path, &problems};
        T::Fields(sample, checker);
    }
    // Types with their own form are not looked into.
}

}  // namespace detail

template <class T>
void Write(Json& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = detail::ShortestDouble(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        out = value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) {
            Write(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (detail::IsVector<T>::value) {
        out = Json::array();
        for (const auto& item : value) {
            Json j;
            Write(j, item);
            out.push_back(std::move(j));
        }
    } else if constexpr (detail::FieldRecord<T>) {
        out = Json::object();
        detail::Writer writer{&out};
        T::Fields(value, writer);
    } else {
        JsonWrite(out, value);
    }
}

template <class T>
void Read(const Json& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (in.is_boolean()) value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw{};
        Read(in, raw);
        if (in.is_number_integer()) value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!HoldsInteger<T>(in)) return;
        value =
            in.is_number_unsigned() ? static_cast<T>(in.get<std::uint64_t>()) : static_cast<T>(in.get<std::int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (in.is_number()) value = in.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.is_string()) value = in.get<std::string>();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
        } else {
            typename T::value_type item{};
            Read(in, item);
            value = std::move(item);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!in.is_array()) return;
        T items;
        items.reserve(in.size());
        for (const auto& j : in) {
            typename T::value_type item{};
            Read(j, item);
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (detail::FieldRecord<T>) {
        if (!in.is_object()) return;
        detail::Reader reader{&in};
        T::Fields(value, reader);
    } else {
        JsonRead(in, value);
    }
}

// Where `in` departs from the form that Read() expects for T: one line per
// value that Read() would pass over, "path: expected ..., got ...", the path
// naming keys and list positions ("boosters.1"). Unknown and missing keys
// are no departure; types with their own JsonRead are not looked into.
template <class T>
std::vector<std::string> FormProblems(const Json& in) {
    std::vector<std::string> problems;
    detail::CheckForm<T>(in, "", problems);
    return problems;
}

template <class T>
Json ToJson(const T& value) {
    Json j;
    Write(j, value);
    return j;
}

// The compact text form; never throws (invalid UTF-8 in texts is replaced).
inline std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parses `text`; std::nullopt and `error` filled with a one-line reason when it
// is not JSON.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// The same, refusing text that nests arrays and objects deeper than
// `maxDepth`: it stops at the first level too deep, before building it.
std::optional<Json> ParseBounded(std::string_view text, int maxDepth, std::string* error = nullptr);

}  // namespace json
}  // namespace quillmere
