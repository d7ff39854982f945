#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <version>

namespace engine {

// Reads a floating-point number from the whole of `text` in the forms std::from_chars reads
// ("1.5", "-2e3", "inf"): no blanks, no '+', no hexadecimal, nothing after it, nothing out of
// the type's range. For standard libraries whose from_chars reads integers only.
template <typename T>
bool ParseWholeFloating(std::string_view text, T& value) {
    static_assert(std::is_floating_point_v<T>);
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);  // strtold wants a terminated string
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    // A finite number that rounds to infinity in T is out of its range.
    const T rounded = static_cast<T>(parsed);
    if (std::isfinite(parsed) && !std::isfinite(rounded)) return false;
    value = rounded;
    return true;
}

// Reads a number from the whole of `text`, as std::from_chars does.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        return ParseWholeFloating(text, value);
    } else
#endif
    {
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }
}

}  // namespace engine
