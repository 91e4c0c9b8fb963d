/*
 * Answers reads from a map in memory and sends each change to storage through a callback. A change
 * goes from Write to Start, waits in unsaved under a write id, and leaves when Finished confirms
 * that id. A failed one stays there until Pump, which must be called regularly, starts it again.
 */
#include "engine/store/WriteBehindStore.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

WriteBehindStore::WriteBehindStore(std::map<std::string, std::string> loaded, StartWrite start, Clock c, ErrorSink sink)
    : values(std::move(loaded)), startWrite(std::move(start)), clock(std::move(c)), errorSink(std::move(sink)) {}

StoreRead WriteBehindStore::Read(const std::string& key) const {
    StoreRead read;
    auto it = values.find(key);
    if (it == values.end()) return read;
    read.status = StoreRead::Status::Found;
    read.text = it->second;
    return read;
}

bool WriteBehindStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    Write(key, value);
    return true;
}

bool WriteBehindStore::DeleteKey(const std::string& key) {
    // An absent key starts no write; an earlier delete of it that failed is still retried by Pump.
    if (values.erase(key) == 0) return false;
    Write(key, std::nullopt);
    return true;
}

StoreKeys WriteBehindStore::ListKeys() const {
    StoreKeys list;
    for (const auto& [key, value] : values) list.keys.push_back(key);
    return list;
}

void WriteBehindStore::Write(const std::string& key, std::optional<std::string> value) {
    Pending& pending = unsaved[key];
    pending.value = std::move(value);
    // A new change replaces the waiting one and starts again from the shortest pause.
    pending.failures = 0;
    Start(key, pending);
}

void WriteBehindStore::Start(const std::string& key, Pending& pending) {
    // A fresh id each time, so that the answer to a replaced write is recognised as stale.
    pending.id = nextId++;
    pending.writing = true;
    writingKeys[pending.id] = key;
    const uint64_t id = pending.id;
    const std::optional<std::string> value = pending.value;
    startWrite(id, key, value);  // may answer at once, so `pending` is not touched after this
}

void WriteBehindStore::Finished(uint64_t id, bool ok, const std::string& error) {
    auto out = writingKeys.find(id);
    if (out == writingKeys.end()) return;
    const std::string key = out->second;
    writingKeys.erase(out);
    auto it = unsaved.find(key);
    if (it == unsaved.end() || it->second.id != id) return;  // a later write of the key is on its way
    if (ok) {
        unsaved.erase(it);
        return;
    }
    Pending& pending = it->second;
    ++failures;
    pending.writing = false;
    ++pending.failures;
    // The first failure waits 0.25 s, the third 1 s, and the sixth and later ones 8 s; capping the
    // exponent at 5 keeps the power small.
    const double pause = std::min(8.0, 0.25 * std::pow(2.0, std::min(pending.failures - 1, 5)));
    pending.retryAt = clock() + pause;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", pause);
    const std::string message = "Store:: the change of \"" + key + "\" was not saved (" + error + "); trying again in " +
                                seconds + " s";
    if (errorSink) errorSink(message);
}

void WriteBehindStore::Pump() {
    if (unsaved.empty()) return;
    const double now = clock();
    // Keys are copied out first because Start may be answered at once, and Finished then erases
    // from unsaved, which would break a loop running over that map.
    std::vector<std::string> due;
    for (const auto& [key, pending] : unsaved)
        if (!pending.writing && pending.retryAt <= now) due.push_back(key);
    for (const std::string& key : due) {
        auto it = unsaved.find(key);
        if (it != unsaved.end() && !it->second.writing) Start(key, it->second);
    }
}

}  // namespace engine
