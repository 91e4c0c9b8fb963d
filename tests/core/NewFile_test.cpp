// A file is written whole or not at all: a disk that fills up part way, one that stops taking
// bytes without saying why, or one that keeps fewer than it says, leaves nothing under the name
// (or the earlier file it was to replace, as it was) and no temporary file beside it; short and
// interrupted writes still make the whole file; a new file's name already taken is never
// written over.
#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "engine/app/NewFile.h"

namespace fs = std::filesystem;

namespace {

// Checks how WriteNewFile behaves when the write beneath it fails, falls short or is interrupted,
// by handing it replacement write functions, and when the name is taken or its folder is missing.
// Each test works in a directory of its own, emptied first and named with the process id so that
// parallel runs do not collide. Results are judged from outside: the return value, the error text,
// errno, the file's contents and the number of entries left in the directory.
fs::path FreshDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("gravecare-newfile-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts entries of whatever name, so a leftover temporary file shows up without the test knowing
// what it would be called.
size_t Entries(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(NewFile, IsWrittenWholeOrLeavesNothing) {
    const std::string bytes(10000, 'p');
    struct Case {
        const char* name;
        std::function<engine::WriteChunk()> writer;  // a fresh writer per case: some count calls
        bool written;
    };
    const Case cases[] = {
        {"the disk fills up half way",
         [] {
             return engine::WriteChunk([written = size_t{0}](int fd, const void* data, size_t size) mutable -> ssize_t {
                 if (written >= 5000) {
                     errno = ENOSPC;
                     return -1;
                 }
                 const ssize_t n = ::write(fd, data, std::min<size_t>(size, 5000 - written));
                 written += static_cast<size_t>(n);
                 return n;
             });
         },
         false},
        {"the disk takes no more and gives no reason",
         [] { return engine::WriteChunk([](int, const void*, size_t) -> ssize_t { return 0; }); }, false},
        {"a file-size limit",
         [] {
             return engine::WriteChunk([](int, const void*, size_t) -> ssize_t {
                 errno = EFBIG;
                 return -1;
             });
         },
         false},
        {"a disk that says it took every byte but kept fewer",
         [] {
             return engine::WriteChunk([](int fd, const void* data, size_t size) -> ssize_t {
                 if (::write(fd, data, size / 2) < 0) return -1;
                 return static_cast<ssize_t>(size);
             });
         },
         false},
        {"short and interrupted writes",
         [] {
             return engine::WriteChunk([calls = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
                 if (++calls % 3 == 0) {
                     errno = EINTR;
                     return -1;
                 }
                 return ::write(fd, data, std::min<size_t>(size, 777));
             });
         },
         true},
    };
    // A new file, and one that takes the place of an earlier file (a screenshot written again),
    // which stays as it was when the new one cannot be written whole.
    for (const bool replacing : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replacing ? ", replacing a file" : ", a new file"));
            const fs::path dir = FreshDir("whole");
            const fs::path path = dir / "level-01-1.png";
            const std::string earlier = "an earlier picture";
            if (replacing) std::ofstream(path, std::ios::binary) << earlier;
            std::string error;
            const bool written = replacing ? engine::WriteFileReplacing(path.string(), bytes, error, c.writer())
                                           : engine::WriteNewFile(path.string(), bytes, error, c.writer());
            EXPECT_EQ(written, c.written) << error;
            if (c.written) {
                EXPECT_EQ(Contents(path), bytes);
            } else {
                EXPECT_NE(error.find(path.string()), std::string::npos) << error;
                if (replacing) {
                    EXPECT_EQ(Contents(path), earlier);
                }
            }
            EXPECT_EQ(Entries(dir), c.written || replacing ? 1u : 0u) << "no temporary file is left beside it";
            fs::remove_all(dir);
        }
}

TEST(NewFile, NeverWritesOverAFileAlreadyThere) {
    const fs::path dir = FreshDir("taken");
    const fs::path path = dir / "level-01-1.png";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // WriteNewFile runs.
    std::ofstream(path, std::ios::binary) << "kept earlier";
    std::string error;
    // Cleared so that the EEXIST checked below cannot be left over from an earlier call.
    errno = 0;
    EXPECT_FALSE(engine::WriteNewFile(path.string(), "a new picture", error));
    EXPECT_EQ(errno, EEXIST) << "the caller can tell a taken name and try the next";
    EXPECT_EQ(Contents(path), "kept earlier");
    EXPECT_EQ(Entries(dir), 1u);
    // A missing folder is refused with a message; WriteNewFile does not create it.
    EXPECT_FALSE(engine::WriteNewFile((dir / "no-such-folder" / "x.png").string(), "bytes", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    fs::remove_all(dir);
}
