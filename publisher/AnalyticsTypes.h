// The values the game hands the publisher's analytics: an ordered dictionary of string keys to
// values that are absent, integers, texts, nested dictionaries or arrays. Publisher layer.
// Order is kept exactly as the entries were added (events are read in that order).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace norva {

struct AnalyticsValue;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;
using AnalyticsArray = std::vector<AnalyticsValue>;

struct AnalyticsValue {
    // monostate: absent (written null).
    std::variant<std::monostate, int32_t, std::string, std::shared_ptr<AnalyticsParams>, std::shared_ptr<AnalyticsArray>>
        value;

    AnalyticsValue() = default;
    AnalyticsValue(int32_t v) : value(v) {}
    AnalyticsValue(std::string v) : value(std::move(v)) {}
    AnalyticsValue(const char* v) : value(std::string(v)) {}
    AnalyticsValue(AnalyticsParams v) : value(std::make_shared<AnalyticsParams>(std::move(v))) {}
    AnalyticsValue(AnalyticsArray v) : value(std::make_shared<AnalyticsArray>(std::move(v))) {}

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(value); }
};

}  // namespace norva
