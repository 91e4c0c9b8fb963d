// A key-value store held in memory: for tests and for runs that must leave no trace.
#pragma once
#include <map>
#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
        return true;
    }
    bool DeleteKey(const std::string& key) override { return values.erase(key) != 0; }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (auto& [k, v] : values) keys.push_back(k);
        return keys;
    }

    std::map<std::string, std::string> values;
};

}  // namespace engine
