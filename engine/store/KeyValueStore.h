// The persistent key-value store of strings the game keeps its player record in.
// Engine layer: an interface so tests can run on memory and the game on SQLite.
// A read tells an absent key from a store that could not be read: the player record must never
// be taken for missing (and replaced by a new one) only because the disk or a lock got in the way.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct StoreRead {
    enum class Status { Found, Absent, Failed };
    Status status = Status::Absent;
    std::string text;   // the stored text when found
    std::string error;  // why, when the read failed

    bool found() const { return status == Status::Found; }
    bool failed() const { return status == Status::Failed; }
};

// Why the last write did not land, in kinds a player can be told about.
struct StoreWriteError {
    enum class Kind { None, Full, ReadOnly, Busy, Other };
    Kind kind = Kind::None;
    std::string error;  // the store's own words, for the log
};

struct StoreKeys {
    bool ok = true;
    std::vector<std::string> keys;  // in key order
    std::string error;              // why, when listing failed
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual StoreRead Read(const std::string& key) const = 0;
    // Replaces any earlier text; false (with a log line) when the write failed.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual StoreKeys ListKeys() const = 0;
    // Why the latest failed write failed; kind None after a write that landed.
    virtual StoreWriteError LastWriteError() const { return {}; }

    // Shorthands for callers to whom a failed read and an absent key mean the same (a setting
    // that falls back to its default). The player record reads through Read.
    bool HasKey(const std::string& key) const { return Read(key).found(); }
    std::optional<std::string> GetString(const std::string& key) const {
        StoreRead read = Read(key);
        if (!read.found()) return std::nullopt;
        return std::move(read.text);
    }
    std::vector<std::string> Keys() const { return ListKeys().keys; }
};

}  // namespace engine
