// The game's view of the persistent key-value store of the current engine. Engine store layer.
#pragma once
#include <string>
#include "engine/store/KeyValueStore.h"

namespace engine {

struct Store {
    // Found, absent, or failed with the reason; the player record reads through this.
    static StoreRead Read(const std::string& key);
    // Shorthands where a failed read may count as absent (it is still logged by the store).
    static bool HasKey(const std::string& key);
    // The stored text, or "" when absent.
    static std::string GetString(const std::string& key);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    // Why the latest failed write failed (kind None after one that landed).
    static StoreWriteError LastWriteError();
};

}  // namespace engine
