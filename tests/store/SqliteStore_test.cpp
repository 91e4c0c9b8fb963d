// The store on disk: texts survive a reopen byte for byte, keys are data (never SQL), and a file
// that is not a store is refused with a message instead of being overwritten, a read that fails
// says so (never "absent"), and a locked or read-only store can still be read.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/store/SqliteStore.h"

using engine::SqliteStore;
using engine::StoreRead;

namespace {
std::string FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravecare-store-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
// Another process's hold on the file: a connection that keeps an exclusive lock until it closes.
struct ExclusiveHold {
    sqlite3* db = nullptr;
    explicit ExclusiveHold(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE entries SET value = value; COMMIT;",
                     nullptr, nullptr, nullptr);
    }
    ~ExclusiveHold() { sqlite3_close(db); }
};
}  // namespace

TEST(SqliteStore, TextsSurviveReopenExactly) {
    const std::string dir = FreshDir("reopen");
    const std::string awkward = "line one\n'quoted' \"double\"; DROP TABLE entries; --\n\xc3\xa9t\xc3\xa9";
    {
        auto opened = SqliteStore::Open(dir + "/nested");
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.store->SetString("system", "first"));
        EXPECT_TRUE(opened.store->SetString("system", awkward));
        EXPECT_TRUE(opened.store->SetString("it's a key", "x"));
        EXPECT_TRUE(opened.store->SetString("gone", "y"));
        EXPECT_TRUE(opened.store->DeleteKey("gone"));
        EXPECT_FALSE(opened.store->DeleteKey("never"));
    }
    auto opened = SqliteStore::Open(dir + "/nested");
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetString("system"), awkward);
    EXPECT_TRUE(opened.store->HasKey("it's a key"));
    EXPECT_FALSE(opened.store->HasKey("gone"));
    EXPECT_FALSE(opened.store->GetString("gone").has_value());
    EXPECT_EQ(opened.store->Keys(), (std::vector<std::string>{"it's a key", "system"}));
}

TEST(SqliteStore, RefusesAFileThatIsNotAStore) {
    const std::string dir = FreshDir("junk");
    std::filesystem::create_directories(dir);
    const std::string junk = "this is not a database, and it must still be here afterwards";
    { std::ofstream(dir + "/store.db") << junk; }
    auto opened = SqliteStore::Open(dir);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("store.db"), std::string::npos) << opened.error;
    std::ifstream in(dir + "/store.db");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, junk);

    EXPECT_FALSE(SqliteStore::Open("").store);
    auto underFile = SqliteStore::Open(dir + "/store.db/inside");
    EXPECT_FALSE(underFile.store);
    EXPECT_NE(underFile.error.find("cannot create the save directory"), std::string::npos);
}

TEST(SqliteStore, AFailedReadIsNotAnAbsentKey) {
    const std::string dir = FreshDir("failed");
    auto opened = SqliteStore::Open(dir, [](const std::string&) {});
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.store->SetString("system", "progress"));
    EXPECT_EQ(opened.store->Read("nothing").status, StoreRead::Status::Absent);

    // Someone else's tool took the table away under the open store: every read is an SQLite error.
    sqlite3* other = nullptr;
    sqlite3_open((dir + "/store.db").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE entries", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    StoreRead read = opened.store->Read("system");
    EXPECT_EQ(read.status, StoreRead::Status::Failed);
    EXPECT_NE(read.error.find("system"), std::string::npos) << read.error;
    EXPECT_FALSE(opened.store->ListKeys().ok);
}

TEST(SqliteStore, ReadOnlyOpenReadsALockedOrReadOnlyStoreAndChangesNothing) {
    const std::string dir = FreshDir("readonly");
    {
        auto opened = SqliteStore::Open(dir);
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_TRUE(opened.store->SetString("system", "progress"));
    }
    {  // held by another process
        ExclusiveHold hold(dir + "/store.db");
        std::vector<std::string> warnings;
        auto opened = SqliteStore::OpenReadOnly(dir, [&](const std::string& w) { warnings.push_back(w); });
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->GetString("system"), "progress");
        EXPECT_EQ(opened.store->Keys(), std::vector<std::string>{"system"});
        EXPECT_EQ(warnings.size(), 1u);
    }
    // A read-only folder (root ignores permissions, so only an ordinary user sees the difference).
    ::chmod(dir.c_str(), 0555);
    auto opened = SqliteStore::OpenReadOnly(dir, [](const std::string&) {});
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetString("system"), "progress");
    EXPECT_FALSE(opened.store->SetString("system", "other"));
    ::chmod(dir.c_str(), 0755);

    auto missing = SqliteStore::OpenReadOnly(dir + "/none");
    EXPECT_FALSE(missing.store);
    EXPECT_FALSE(std::filesystem::exists(dir + "/none")) << "reading creates nothing";
}

// The game tells the player why a change was not saved: the store names what stopped the write,
// and forgets it once a write lands again.
TEST(SqliteStore, AFailedWriteSaysWhyAndALaterOneClearsIt) {
    using Kind = engine::StoreWriteError::Kind;
    const std::string dir = FreshDir("writefail");
    auto opened = SqliteStore::Open(dir, [](const std::string&) {});
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteStore& store = *opened.store;
    ASSERT_TRUE(store.SetString("system", "progress"));
    EXPECT_EQ(store.LastWriteError().kind, Kind::None);
    {  // another game in the middle of its own save: reads go on, writes wait and give up
        sqlite3* other = nullptr;
        sqlite3_open((dir + "/store.db").c_str(), &other);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(store.GetString("system"), "progress");
        EXPECT_FALSE(store.SetString("system", "more progress"));
        EXPECT_EQ(store.LastWriteError().kind, Kind::Busy);
        EXPECT_NE(store.LastWriteError().error.find("system"), std::string::npos) << store.LastWriteError().error;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    ASSERT_TRUE(store.SetString("system", "more progress"));
    EXPECT_EQ(store.LastWriteError().kind, Kind::None);

    auto reading = SqliteStore::OpenReadOnly(dir, [](const std::string&) {});
    ASSERT_TRUE(reading.store) << reading.error;
    EXPECT_FALSE(reading.store->SetString("system", "other"));
    EXPECT_EQ(reading.store->LastWriteError().kind, Kind::ReadOnly);
}
