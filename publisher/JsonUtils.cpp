/*
 * Builds the log text of analytics parameters by recursion. The dictionary form writes each entry
 * through ValueJson, which tries a value's text as an integer, a float and a boolean in that order
 * and quotes it only when all three fail. The array form writes each element's plain text through
 * ValueText instead. Nested dictionaries and arrays come back to ToJsonString from either route.
 */
#include "publisher/JsonUtils.h"
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace norva {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's characters, valid only as long as they are.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Decimal digits with an optional leading sign, white space around allowed, inside 32 bits.
std::optional<int32_t> ReadInt32(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text or a sign alone is not a number.
    if (text.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // One more than the maximum is let through because -2147483648 has the magnitude
        // 2147483648; without the minus sign that value fails the range check below. Checking
        // after each digit also stops long digit strings before they can overflow 64 bits.
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// A finite decimal number in plain or exponent form ("1.5", "-.5", "2e3"), white space around
// allowed. Words such as "nan" or "inf" and numbers beyond single precision stay texts, so the
// debug text never holds a bare word a reader would take for a number.
std::optional<float> ReadFloat(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Needed because std::from_chars itself would accept "inf" and "nan".
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text has to be consumed: "1.5.2" parses as 1.5 but stops early, so it stays a
    // text. "1e99" is refused as out of range.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ReadBool(std::string_view text) {
    text = Trimmed(text);
    // Only the text is lowered, so the word passed in must already be lower case.
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

// Without a precision, std::to_chars gives the shortest text that reads back as the same float, so
// "1.50" is shown as 1.5.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string ValueJson(const AnalyticsValue& value) {
    if (value.IsAbsent()) return "null";
    if (auto* dict = std::get_if<std::shared_ptr<AnalyticsParams>>(&value.value))
        return *dict ? JsonUtils::ToJsonString(**dict) : "null";
    if (auto* array = std::get_if<std::shared_ptr<AnalyticsArray>>(&value.value))
        return *array ? JsonUtils::ToJsonString(**array) : "null";
    const std::string text = JsonUtils::ValueText(value);
    // The order matters, because ReadFloat would also accept integers and round the large ones to
    // single precision. " 42 " gives 42 and "True" gives true; "3000000000" is too large for
    // ReadInt32 and comes out of ReadFloat as 3e+09.
    if (auto i = ReadInt32(text)) return std::to_string(*i);
    if (auto f = ReadFloat(text)) return FloatText(*f);
    if (auto b = ReadBool(text)) return *b ? "true" : "false";
    return "\"" + text + "\"";
}

}  // namespace

std::string JsonUtils::ValueText(const AnalyticsValue& value) {
    if (auto* i = std::get_if<int32_t>(&value.value)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&value.value)) return *s;
    // A null dictionary pointer reads "NULL" here, but "null" when ValueJson writes it as a
    // dictionary entry.
    if (auto* dict = std::get_if<std::shared_ptr<AnalyticsParams>>(&value.value))
        return *dict ? ToJsonString(**dict) : "NULL";
    if (auto* array = std::get_if<std::shared_ptr<AnalyticsArray>>(&value.value))
        return *array ? ToJsonString(**array) : "null";
    return "";
}

std::string JsonUtils::ToJsonString(const AnalyticsParams* parameters) {
    return parameters ? ToJsonString(*parameters) : "NULL";
}

std::string JsonUtils::ToJsonString(const std::optional<AnalyticsParams>& parameters) {
    return parameters ? ToJsonString(*parameters) : "NULL";
}

// Entries a = 1 and b = "x" give { "a": 1, "b": "x" }. An empty dictionary gives the two braces
// with two spaces between them.
std::string JsonUtils::ToJsonString(const AnalyticsParams& parameters) {
    std::string out = "{ ";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) out += ", ";
        first = false;
        out += "\"" + key + "\": " + ValueJson(value);
    }
    return out + " }";
}

// Texts are not quoted here, unlike in a dictionary: the elements "a" and 5 give [ a, 5 ].
std::string JsonUtils::ToJsonString(const AnalyticsArray& array) {
    std::string out = "[ ";
    bool first = true;
    for (const AnalyticsValue& element : array) {
        if (!first) out += ", ";
        first = false;
        // Absent elements occur in no event; "null" keeps the position visible.
        out += element.IsAbsent() ? std::string("null") : ValueText(element);
    }
    return out + " ]";
}

}  // namespace norva
