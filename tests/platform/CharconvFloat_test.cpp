// The browser build's number reading and writing, held against the standard library's own: the
// same texts for the same values, and the same answers to texts that are not numbers.
#include <gtest/gtest.h>
#include <limits>
#include "engine/platform/web/CharconvFloat.h"

namespace {
template <typename Number>
std::string Standard(Number value) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the text is taken as the range from the buffer's
    // start to the returned end.
    return std::string(buffer, result.ptr);
}
template <typename Number>
std::string Ours(Number value) {
    char buffer[400];
    auto result = engine::charconv::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

TEST(CharconvFloat, WritesWhatTheStandardWrites) {
    for (double v : {0.0, -0.0, 1.0, 100.0, 0.1, 0.001, 1e-7, 123456.789, 1e6, 1e21, 2.5e-300, -3.75,
                     1.0 / 3.0, 1e300 * 10, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
        EXPECT_EQ(Ours(v), Standard(v)) << v;
        // Narrowing brings cases of its own: 2.5e-300 becomes 0 and 1e301 becomes infinity, so
        // this pass also compares the text for infinity.
        EXPECT_EQ(Ours(static_cast<float>(v)), Standard(static_cast<float>(v))) << v;
    }
    for (float v : {0.3f, 16777216.0f, 1.17549435e-38f, 3.4028235e38f, 0.85f, 12.5f})
        EXPECT_EQ(Ours(v), Standard(v)) << v;
    // "123.5" needs five characters, so three cannot hold it.
    char small[3];
    EXPECT_EQ(engine::charconv::ToChars(small, small + sizeof small, 123.5).ec, std::errc::value_too_large);
}

TEST(CharconvFloat, ReadsWhatTheStandardReads) {
    // from_chars skips no blanks and takes neither a plus sign nor a 0x prefix: "0x1p3" reads as 0
    // and stops at the x, one character in. The last two texts fit a double but are out of range
    // for a float.
    for (const char* text : {"0", "-0", "1.5", "1e3", "1E-3", ".5", "5.", "12abc", "0x1p3", "-0x10", "+1", " 1", "",
                             "-", "e5", "1e400", "1e-400", "inf", "-nan", "3.4028236e38", "1e-46"}) {
        const char* end = text + std::strlen(text);
        double theirs = 7.0, ours = 7.0;
        auto a = std::from_chars(text, end, theirs);
        auto b = engine::charconv::FromChars(text, end, ours);
        EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
        EXPECT_EQ(b.ptr - text, a.ptr - text) << '"' << text << '"';
        // -0.0 equals 0.0, so only the sign bit tells "-0" from "0".
        if (a.ec == std::errc()) {
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << text;
        }
        // NaN never equals itself, so comparing values would fail even when both read it.
        if (a.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << text;
        }
        float theirsF = 7.0f, oursF = 7.0f;
        auto c = std::from_chars(text, end, theirsF);
        auto d = engine::charconv::FromChars(text, end, oursF);
        EXPECT_EQ(d.ec, c.ec) << "float \"" << text << '"';
        if (c.ec == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(oursF, theirsF) << text;
        }
        // 7 is no result of a failed read, so a stray 0 or infinity written for "1e-400" or
        // "1e400" would show.
        if (c.ec != std::errc()) {
            EXPECT_EQ(oursF, 7.0f) << "untouched on failure: " << text;
        }
    }
}
