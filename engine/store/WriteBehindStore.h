// A key-value store whose texts live in memory and are written behind to a slower storage that
// answers later (the browser's IndexedDB). Engine store layer, no platform code: the storage is
// a function that starts a write, and its answer comes back through Finished().
// A text counts as saved only once storage has confirmed its latest write; a write that failed
// is started again after a growing pause (0.25 s doubling to 8 s), for as long as it takes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include "engine/store/KeyValueStore.h"

namespace engine {

class WriteBehindStore final : public KeyValueStore {
public:
    // Starts writing `value` under `key` (nothing: deleting the key) as write `id`; the storage
    // answers with Finished(id, ...), now or later.
    using StartWrite = std::function<void(uint64_t id, const std::string& key, const std::optional<std::string>& value)>;
    using ErrorSink = std::function<void(const std::string&)>;
    using Clock = std::function<double()>;  // seconds

    WriteBehindStore(std::map<std::string, std::string> loaded, StartWrite startWrite, Clock clock, ErrorSink errorSink);

    // Reads answer from memory, so they never fail.
    StoreRead Read(const std::string& key) const override;
    // true: the text is in the store and on its way to storage (see Unsaved()).
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;
    StoreKeys ListKeys() const override;

    // Storage's answer to write `id`; an answer to a write that a later one replaced changes nothing.
    void Finished(uint64_t id, bool ok, const std::string& error);
    // Starts the retries that are due; call once a frame.
    void Pump();

    // Keys whose latest change storage has not confirmed yet.
    size_t Unsaved() const { return unsaved.size(); }
    uint64_t failedWrites() const { return failures; }

private:
    struct Pending {
        uint64_t id = 0;
        std::optional<std::string> value;
        bool writing = false;
        int failures = 0;
        double retryAt = 0.0;
    };
    void Write(const std::string& key, std::optional<std::string> value);
    void Start(const std::string& key, Pending& pending);

    std::map<std::string, std::string> values;
    std::map<std::string, Pending> unsaved;
    std::map<uint64_t, std::string> writingKeys;  // write id -> key, while that write is out
    StartWrite startWrite;
    Clock clock;
    ErrorSink errorSink;
    uint64_t nextId = 1;
    uint64_t failures = 0;
};

}  // namespace engine
