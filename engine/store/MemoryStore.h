// A key-value store held in memory: for tests and for runs that must leave no trace.
#pragma once
#include <map>
#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    StoreRead Read(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return {};
        return {StoreRead::Status::Found, it->second, {}};
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
        return true;
    }
    bool DeleteKey(const std::string& key) override { return values.erase(key) != 0; }
    StoreKeys ListKeys() const override {
        StoreKeys listed;
        for (auto& [k, v] : values) listed.keys.push_back(k);
        return listed;
    }

    std::map<std::string, std::string> values;
};

}  // namespace engine
