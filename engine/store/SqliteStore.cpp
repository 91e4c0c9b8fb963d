// SQLite-backed key-value store. Engine layer. Statements are prepared once and reused, because
// the game writes and reads its whole record back on every change.
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// How long a write waits for another process (the store tool) to finish with the file. Short,
// because the game waits on the main thread.
constexpr int kBusyTimeoutMs = 200;

const char* const kStatementText[] = {
    "SELECT value FROM entries WHERE key = ?1",
    "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM entries WHERE key = ?1",
    "SELECT key FROM entries ORDER BY key",
};

// Leaves a reused statement ready for the next call however the current one ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() { sqlite3_reset(statement); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    bool Bind(int index, const std::string& text) {
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }
    int Step() { return sqlite3_step(statement); }
    std::string Text(int column) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!text) return {};
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }

private:
    sqlite3_stmt* statement;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// The first text of the first row of a one-row pragma, e.g. the journal mode it settled on.
bool PragmaText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text ? text : "";
    } else if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// A path as the query-free part of an SQLite file: URI, so names with '?', '#' or '%' stay names.
std::string FileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Opens `target` read-only and reads the entries table once; "" or why it failed.
std::string OpenForReading(const std::string& target, int extraFlags, sqlite3*& db) {
    db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READONLY | extraFlags, nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        std::string count;
        if (PragmaText(db, "SELECT count(*) FROM entries", count, why)) return "";
    } else {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close(db);
    db = nullptr;
    return why.empty() ? "cannot be read" : why;
}

// What stopped a write, from SQLite's code and the system's: the player is told a full disk, a
// folder that cannot be written and a store another game holds apart.
StoreWriteError::Kind WriteFailureKind(int code, int systemErrno) {
    switch (code & 0xff) {
        case SQLITE_FULL: return StoreWriteError::Kind::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM: return StoreWriteError::Kind::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreWriteError::Kind::Busy;
        default: break;
    }
    // A failed file operation: the system says what it was.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG) return StoreWriteError::Kind::Full;
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM) return StoreWriteError::Kind::ReadOnly;
    return StoreWriteError::Kind::Other;
}

// "" or why the save folder's path cannot even be looked up: a name too long for the system, a
// loop of links, a folder on the way that cannot be entered. A folder that is not there yet is
// no problem: opening for writing makes it.
std::string FolderLookupProblem(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (!ec || status.type() == std::filesystem::file_type::not_found) return "";
    return "cannot look up the save directory " + dir + ": " + ec.message();
}

}  // namespace

SqliteStore::OpenResult SqliteStore::OpenReadOnly(const std::string& dir, ErrorSink errorSink) {
    OpenResult result;
    if (dir.empty()) {
        result.error = "cannot open the store: no save directory given";
        return result;
    }
    if (std::string problem = FolderLookupProblem(dir); !problem.empty()) {
        result.error = problem;
        return result;
    }
    const std::string path = (std::filesystem::path(dir) / "store.db").string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = "no store at " + path + (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message() : "");
        return result;
    }
    sqlite3* db = nullptr;
    std::string why = OpenForReading(path, 0, db);
    std::string warning;
    if (!why.empty()) {
        // A lock held by a crashed or running game, or a folder where the journal's shared-memory
        // file cannot be made: the file itself still holds every finished save.
        std::string immutableWhy = OpenForReading(FileUri(path) + "?immutable=1", SQLITE_OPEN_URI, db);
        if (!immutableWhy.empty()) {
            result.error = "cannot read " + path + ": " + why;
            return result;
        }
        warning = "store " + path + " cannot be read in the usual way (" + why +
                  "), so it is read as last written in full; a save still in progress elsewhere is not seen";
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, path, std::move(errorSink)));
    std::string error;
    if (!store->Prepare(error)) {
        result.error = "cannot read " + path + ": " + error;
        return result;
    }
    if (!warning.empty()) store->Report(warning);
    result.store = std::move(store);
    return result;
}

SqliteStore::OpenResult SqliteStore::Open(const std::string& dir, ErrorSink errorSink) {
    OpenResult result;
    auto fail = [&](const std::string& why) {
        result.error = why;
        return std::move(result);
    };
    if (dir.empty()) return fail("cannot open the store: no save directory given");

    if (std::string problem = FolderLookupProblem(dir); !problem.empty()) return fail(problem);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::error_code lookedUp;
    if (!std::filesystem::is_directory(dir, lookedUp)) {
        if (!ec) ec = lookedUp;
        return fail("cannot create the save directory " + dir + (ec ? ": " + ec.message() : ""));
    }

    const std::string path = (std::filesystem::path(dir) / "store.db").string();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return fail("cannot open " + path + ": " + why);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // From here on the store owns the handle and closes it if opening goes no further.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, path, std::move(errorSink)));
    std::string error;
    std::string journalMode;
    // The journal pragma is the first read of the file, so a file that is not a database fails here.
    if (!PragmaText(db, "PRAGMA journal_mode=WAL", journalMode, error)) {
        return fail("cannot open " + path + ": " + error);
    }
    if (journalMode != "wal") {
        store->Report("store " + path + " runs in journal mode " + journalMode + " instead of wal");
    }
    std::string check;
    if (!Exec(db, "PRAGMA synchronous=NORMAL", error) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value TEXT NOT NULL)", error) ||
        !PragmaText(db, "PRAGMA quick_check", check, error)) {
        return fail("cannot open " + path + ": " + error);
    }
    if (check != "ok") return fail("cannot open " + path + ": the file is damaged (" + check + ")");
    if (!store->Prepare(error)) return fail("cannot open " + path + ": " + error);

    result.store = std::move(store);
    return result;
}

std::string SqliteStore::DefaultSaveDir() {
    // Relative XDG paths are to be ignored, as the base-directory convention says.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/gravecare";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/gravecare";
    return "./gravecare";
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, ErrorSink errorSink)
    : db(db), path(std::move(path)), errorSink(std::move(errorSink)) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    sqlite3_close(db);
}

bool SqliteStore::Prepare(std::string& error) {
    static_assert(std::size(kStatementText) == kStatementCount);
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

void SqliteStore::Report(const std::string& what) const {
    if (errorSink) {
        errorSink(what);
    } else {
        std::fprintf(stderr, "store: %s\n", what.c_str());
    }
}

StoreRead SqliteStore::Read(const std::string& key) const {
    StatementUse use(statements[kGet]);
    StoreRead read;
    int rc = use.Bind(1, key) ? use.Step() : SQLITE_MISUSE;
    if (rc == SQLITE_ROW) {
        read.status = StoreRead::Status::Found;
        read.text = use.Text(0);
    } else if (rc != SQLITE_DONE) {
        read.status = StoreRead::Status::Failed;
        read.error = "cannot read key \"" + key + "\" from " + path + ": " + sqlite3_errmsg(db);
        Report(read.error);
    }
    return read;
}

// One statement outside BEGIN is one transaction: a write lands whole or not at all.
bool SqliteStore::RunWrite(Statement statement, const std::string& key, const std::string* value,
                           const char* what) {
    StatementUse use(statements[statement]);
    if (!use.Bind(1, key) || (value && !use.Bind(2, *value)) || use.Step() != SQLITE_DONE) {
        lastWriteError.kind = WriteFailureKind(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        lastWriteError.error = std::string("cannot ") + what + " key \"" + key + "\" in " + path + ": " + sqlite3_errmsg(db);
        Report(lastWriteError.error);
        return false;
    }
    lastWriteError = {};
    return true;
}

bool SqliteStore::SetString(const std::string& key, const std::string& value) {
    return RunWrite(kSet, key, &value, "save");
}

bool SqliteStore::DeleteKey(const std::string& key) {
    return RunWrite(kDelete, key, nullptr, "delete") && sqlite3_changes(db) > 0;
}

StoreKeys SqliteStore::ListKeys() const {
    StoreKeys listed;
    StatementUse use(statements[kKeys]);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) listed.keys.push_back(use.Text(0));
    if (rc != SQLITE_DONE) {
        listed.ok = false;
        listed.error = "cannot list the keys of " + path + ": " + sqlite3_errmsg(db);
        Report(listed.error);
    }
    return listed;
}

}  // namespace engine
