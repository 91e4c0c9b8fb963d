// Renders analytics parameters as the JSON-like text of debug lines: "{ "key": value, ... }".
// Publisher layer; the game's facade uses it too. Values are judged by their text (a text of
// digits is written as a number, "True" as true), keys and texts are written unescaped, so the
// result is for reading in a log, not for a JSON parser.
#pragma once
#include <optional>
#include <string>
#include "publisher/AnalyticsTypes.h"

namespace norva {

class JsonUtils {
public:
    // An absent dictionary (nullptr or nullopt) gives "NULL".
    static std::string ToJsonString(const AnalyticsParams* parameters);
    static std::string ToJsonString(const std::optional<AnalyticsParams>& parameters);
    static std::string ToJsonString(const AnalyticsParams& parameters);
    static std::string ToJsonString(const AnalyticsArray& array);

    // The text a value reads as: absent "", integers in decimal, texts unchanged, nested
    // dictionaries and arrays as their own text.
    static std::string ValueText(const AnalyticsValue& value);
};

}  // namespace norva
