// The game's view of the persistent key-value store of the current engine. Engine store layer.
#pragma once
#include <string>

namespace engine {

struct Store {
    static bool HasKey(const std::string& key);
    // The stored text, or "" when absent.
    static std::string GetString(const std::string& key);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
};

}  // namespace engine
