// The store on disk: texts survive a reopen byte for byte, keys are data (never SQL), and a file
// that is not a store is refused with a message instead of being overwritten.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "engine/store/SqliteStore.h"

using engine::SqliteStore;

namespace {
std::string FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravecare-store-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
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
