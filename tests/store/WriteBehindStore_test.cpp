// The store written behind to slow storage: a change counts as saved only once storage has
// confirmed it, a failed write is tried again until it lands, and a late answer to a replaced
// write neither saves nor resends the old text.
#include <gtest/gtest.h>
#include "engine/store/WriteBehindStore.h"

using engine::WriteBehindStore;

namespace {
struct Storage {
    struct Write {
        uint64_t id;
        std::string key;
        // Empty for a delete, otherwise the text to write.
        std::optional<std::string> value;
    };
    std::vector<Write> started;
    std::vector<std::string> errors;
    // The clock the store reads. It moves only when a test sets it, so retry pauses pass without
    // real waiting.
    double now = 0.0;
    // The callbacks hold this object's address, so the Storage must outlive the store and stay
    // where it is; each test declares it first for that reason.
    WriteBehindStore Make(std::map<std::string, std::string> loaded = {}) {
        return WriteBehindStore(
            std::move(loaded), [this](uint64_t id, const std::string& k, const std::optional<std::string>& v) { started.push_back({id, k, v}); },
            [this] { return now; }, [this](const std::string& e) { errors.push_back(e); });
    }
};
}  // namespace

TEST(WriteBehindStore, SavedOnlyOnceStorageConfirms) {
    Storage storage;
    WriteBehindStore store = storage.Make({{"system", "old"}});
    EXPECT_EQ(store.GetString("system"), "old");
    EXPECT_EQ(store.Unsaved(), 0u);

    EXPECT_TRUE(store.SetString("system", "new"));
    EXPECT_EQ(store.GetString("system"), "new");
    ASSERT_EQ(storage.started.size(), 1u);
    EXPECT_EQ(storage.started[0].value, "new");
    EXPECT_EQ(store.Unsaved(), 1u) << "not saved before storage answers";

    // The second delete finds the key already gone from the store's own copy, returns false and
    // starts no write, hence two writes in all.
    EXPECT_TRUE(store.DeleteKey("system"));
    EXPECT_FALSE(store.DeleteKey("system"));
    ASSERT_EQ(storage.started.size(), 2u);
    EXPECT_FALSE(storage.started[1].value.has_value()) << "a delete reaches storage as a delete";

    store.Finished(storage.started[0].id, true, "");
    // Unsaved counts keys, not writes: two writes were out for this one key and it still read 1.
    EXPECT_EQ(store.Unsaved(), 1u) << "the first write's answer does not cover the later delete";
    store.Finished(storage.started[1].id, true, "");
    EXPECT_EQ(store.Unsaved(), 0u);
    EXPECT_TRUE(storage.errors.empty());
}

TEST(WriteBehindStore, FailedWriteIsRetriedUntilItLands) {
    Storage storage;
    WriteBehindStore store = storage.Make();
    store.SetString("system", "v1");
    store.Finished(storage.started.back().id, false, "QuotaExceededError");
    EXPECT_EQ(store.Unsaved(), 1u);
    EXPECT_EQ(store.failedWrites(), 1u);
    ASSERT_EQ(storage.errors.size(), 1u);
    EXPECT_NE(storage.errors[0].find("QuotaExceededError"), std::string::npos) << storage.errors[0];

    store.Pump();
    EXPECT_EQ(storage.started.size(), 1u) << "no retry before its pause is over";
    storage.now = 0.3;
    store.Pump();
    ASSERT_EQ(storage.started.size(), 2u);
    EXPECT_EQ(storage.started[1].value, "v1");
    store.Pump();
    EXPECT_EQ(storage.started.size(), 2u) << "one write out per key at a time";

    // The second failure waits longer; then the write lands.
    store.Finished(storage.started[1].id, false, "AbortError");
    // The second failure came at 0.3. At 0.6 the same 0.3 that was enough the first time has
    // passed, yet nothing is sent; at 0.9, after 0.6, the retry goes out.
    storage.now = 0.6;
    store.Pump();
    EXPECT_EQ(storage.started.size(), 2u);
    storage.now = 0.9;
    store.Pump();
    ASSERT_EQ(storage.started.size(), 3u);
    store.Finished(storage.started[2].id, true, "");
    EXPECT_EQ(store.Unsaved(), 0u);
    // This id was already answered and a later write has landed, so a repeated failure must not
    // mark the key unsaved again.
    store.Finished(storage.started[1].id, false, "late duplicate");
    EXPECT_EQ(store.Unsaved(), 0u);
}

TEST(WriteBehindStore, LateAnswerToAReplacedWriteChangesNothing) {
    Storage storage;
    WriteBehindStore store = storage.Make();
    store.SetString("system", "v1");
    store.SetString("system", "v2");
    // A new value is sent at once, without waiting for the answer to v1.
    ASSERT_EQ(storage.started.size(), 2u);
    store.Finished(storage.started[0].id, false, "AbortError");
    // Far beyond the pauses in the retry test, so a missing resend cannot be put down to a pause
    // still running.
    storage.now = 100.0;
    store.Pump();
    EXPECT_EQ(storage.started.size(), 2u) << "the replaced text v1 is never sent again";
    store.Finished(storage.started[0].id, true, "");
    EXPECT_EQ(store.Unsaved(), 1u) << "v2 is still unconfirmed";
    store.Finished(storage.started[1].id, true, "");
    EXPECT_EQ(store.Unsaved(), 0u);
    EXPECT_EQ(store.GetString("system"), "v2");
}
