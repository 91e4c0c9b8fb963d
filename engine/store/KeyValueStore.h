// The persistent key-value store of strings the game keeps its player record in.
// Engine layer: an interface so tests can run on memory and the game on SQLite.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    // The stored text, or nothing when the key is absent (or the store cannot be read).
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // Replaces any earlier text; false (with a log line) when the write failed.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace engine
