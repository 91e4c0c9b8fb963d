// The debug text of analytics parameters: spacing, absent values and dictionaries, and the rules
// that judge a value by its text.
#include <gtest/gtest.h>
#include "publisher/JsonUtils.h"

using norva::AnalyticsArray;
using norva::AnalyticsParams;
using norva::AnalyticsValue;
using norva::JsonUtils;

// Feeds parameter lists to ToJsonString and compares the exact text, spaces included. The table
// covers dictionaries and the values nested in them, and the checks after it cover absent input
// and arrays at the top level.
TEST(JsonUtils, RendersDictionariesAndArraysByTheirValueText) {
    struct Case {
        const char* what;
        AnalyticsParams params;
        const char* expected;
    };
    // A text is judged by what it reads as: " -42 " loses its spaces, "+7" its sign and "1.50" its
    // last zero. 2147483648 is one past the 32-bit limit, so it is read as a float, which holds
    // this power of two exactly. Quotes inside a text are not escaped, so the result need not
    // parse as JSON.
    const Case cases[] = {
        {"the funnel example", {{"location", "brushSelect"}, {"adReady", 1}, {"lastMissionID", 7}},
         R"({ "location": "brushSelect", "adReady": 1, "lastMissionID": 7 })"},
        {"empty", {}, "{  }"},
        {"absent value", {{"a", AnalyticsValue()}}, R"({ "a": null })"},
        {"digits in a text are a number", {{"a", "12"}}, R"({ "a": 12 })"},
        {"sign and white space", {{"a", " -42 "}, {"b", "+7"}}, R"({ "a": -42, "b": 7 })"},
        {"beyond 32 bits reads as a float", {{"a", "2147483648"}}, R"({ "a": 2147483648 })"},
        {"32-bit limits", {{"a", "-2147483648"}, {"b", 2147483647}}, R"({ "a": -2147483648, "b": 2147483647 })"},
        {"single precision", {{"a", "1.50"}, {"b", "2.0"}}, R"({ "a": 1.5, "b": 2 })"},
        {"words are not numbers", {{"a", "nan"}, {"b", "inf"}, {"c", "1,5"}}, R"({ "a": "nan", "b": "inf", "c": "1,5" })"},
        {"booleans in any case", {{"a", "True"}, {"b", "fALSE"}}, R"({ "a": true, "b": false })"},
        {"plain text quoted, unescaped", {{"a", "new"}, {"b", "say \"hi\""}, {"c", ""}},
         R"({ "a": "new", "b": "say "hi"", "c": "" })"},
        {"nested dictionary", {{"d", AnalyticsParams{{"x", 1}}}, {"e", AnalyticsParams{}}}, R"({ "d": { "x": 1 }, "e": {  } })"},
        {"nested array", {{"l", AnalyticsArray{1, "two", AnalyticsParams{{"k", "v"}}, AnalyticsArray{}}}},
         R"({ "l": [ 1, two, { "k": "v" }, [  ] ] })"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonUtils::ToJsonString(c.params), c.expected) << c.what;

    // The cast selects the pointer overload. A null pointer and an empty optional give NULL in
    // capitals, while an absent value inside a container gives null.
    EXPECT_EQ(JsonUtils::ToJsonString(static_cast<const AnalyticsParams*>(nullptr)), "NULL");
    EXPECT_EQ(JsonUtils::ToJsonString(std::optional<AnalyticsParams>()), "NULL");
    EXPECT_EQ(JsonUtils::ToJsonString(AnalyticsArray{}), "[  ]");
    // Texts in an array stand without quotes, unlike those in a dictionary.
    EXPECT_EQ(JsonUtils::ToJsonString(AnalyticsArray{"a", AnalyticsValue(), 3}), "[ a, null, 3 ]");
}
