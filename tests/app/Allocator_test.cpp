// The game's process keeps one allocation arena however many workers allocate, and from its
// first thread on, not only once a game is made: pictures decoded on workers and freed on the
// main thread leave their pages for the next level's buffers.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__GLIBC__)
TEST(Allocator, WorkersShareOneArenaBeforeAnyGameIsMade) {
    // Workers that allocate side by side, as the start's content check and the picture decodes do.
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                void* p = std::malloc(static_cast<size_t>(64 + i % 512));
                std::free(p);
            }
        });
    for (auto& w : workers) w.join();
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, size);
    std::free(text);
    int heaps = 0;
    for (size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1)) ++heaps;
    EXPECT_EQ(heaps, 1) << info.substr(0, 400);
}
#endif
