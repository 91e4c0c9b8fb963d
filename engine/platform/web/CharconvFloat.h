// std::from_chars and the shortest std::to_chars for float and double, which the browser build's
// libc++ (13) lacks; the browser build includes this header before every C++ file. Same
// contracts as the standard's: reading takes no leading whitespace or '+', decimal only (general
// format), and leaves the value untouched on failure; writing gives the shortest text that reads
// back to the same value, plain or with an exponent, whichever is shorter. Engine platform layer;
// numbers are read and written in the "C" locale the page runs in.
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::charconv {

template <typename Number>
inline std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // strtod would also read hexadecimal ("0x1p3"); the general format stops at the 'x'.
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    const size_t used = static_cast<size_t>(end - text.c_str());
    if (used == 0) return {first, std::errc::invalid_argument};
    const Number narrowed = static_cast<Number>(read);
    const bool finite = std::isfinite(read);
    if (errno == ERANGE || (finite && (std::isinf(narrowed) || (read != 0.0 && narrowed == 0))))
        return {first + used, std::errc::result_out_of_range};
    value = narrowed;
    return {first + used, std::errc()};
}

template <typename Number>
inline std::to_chars_result ToChars(char* first, char* last, Number value) {
    char text[400];
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
    } else {
        // The fewest significant digits that read back to the same value...
        const int most = sizeof(Number) == sizeof(float) ? 9 : 17;
        int digits = 1;
        char scientific[64];
        for (; digits <= most; ++digits) {
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<Number>(std::strtod(scientific, nullptr)) == value) break;
        }
        // ...then written plain when that is no longer than the exponent form.
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
        char fixed[400];
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        std::snprintf(text, sizeof text, "%s", std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
    }
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

}  // namespace engine::charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 20000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format = chars_format::general) {
    return engine::charconv::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value, chars_format = chars_format::general) {
    return engine::charconv::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) { return engine::charconv::ToChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value) { return engine::charconv::ToChars(first, last, value); }
}  // namespace std
#endif
