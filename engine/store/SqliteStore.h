// The persistent key-value store on disk: one SQLite database, <dir>/store.db, one row per key.
// Engine layer. Each write is its own transaction (WAL journal, synchronous NORMAL), so a crash
// keeps either the old text or the new one. Not thread-safe; one store object per file in a process.
// Failures never throw: opening returns an error text, a read says it failed (never "absent"),
// writes return false, and every failure is also reported to the error sink.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    using ErrorSink = std::function<void(const std::string&)>;

    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // empty when opening failed
        std::string error;                   // why, when it failed
    };

    // Opens or creates <dir>/store.db, creating `dir` when missing. An empty sink writes to stderr.
    static OpenResult Open(const std::string& dir, ErrorSink errorSink = {});
    // Opens an existing <dir>/store.db for reading only, creating and changing nothing, so a
    // store in a read-only folder or held by another process can still be looked into. When the
    // file cannot be read in the usual way, it is read as last written in full (a warning says so).
    static OpenResult OpenReadOnly(const std::string& dir, ErrorSink errorSink = {});

    // The user's data directory + "/gravecare": $XDG_DATA_HOME, else $HOME/.local/share.
    static std::string DefaultSaveDir();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    StoreRead Read(const std::string& key) const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;
    StoreKeys ListKeys() const override;
    StoreWriteError LastWriteError() const override { return lastWriteError; }

    const std::string& Path() const { return path; }

private:
    enum Statement { kGet, kSet, kDelete, kKeys, kStatementCount };

    SqliteStore(sqlite3* db, std::string path, ErrorSink errorSink);
    bool Prepare(std::string& error);
    void Report(const std::string& what) const;
    bool RunWrite(Statement statement, const std::string& key, const std::string* value, const char* what);

    sqlite3* db;
    std::string path;
    ErrorSink errorSink;
    sqlite3_stmt* statements[kStatementCount] = {};
    StoreWriteError lastWriteError;
};

}  // namespace engine
