// What the load caches share: a content hash for their keys, and writing a cache file beside
// under a name of its own and renaming it into place, so a reader never sees half a file even
// while another process writes the same one. Engine render layer.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// FNV-1a over raw bytes.
struct Fnv1a {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void AddVector(const std::vector<T>& v) {
        const uint64_t n = v.size();
        Add(&n, sizeof n);
        if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
    }
};

// Writes file through body (false: leave it unwritten); true when the file is in place.
bool WriteCacheFile(const std::string& file, const std::function<bool(std::ofstream&)>& body);

// Bytes packed with zstd at its fastest level into a stream, a chunk at a time, with the frame's
// checksum so that a changed byte fails the read. Finish ends the frame; false on any failure.
// The browser build keeps no cache files: there every call fails.
class PackedWriter {
public:
    explicit PackedWriter(std::ofstream& out);
    ~PackedWriter();
    bool Put(const void* data, size_t bytes);
    bool Finish();

private:
    bool Pump(const void* data, size_t bytes, bool end);
    std::ofstream& out;
    void* context = nullptr;
    std::vector<char> buffer;
    bool ok = false;
};

// The bytes a PackedWriter wrote, read back in the pieces they were put in. Take fails past the
// frame's end or on damage; Finish is true when the frame ended there, its checksum whole.
class PackedReader {
public:
    explicit PackedReader(std::ifstream& in);
    ~PackedReader();
    bool Take(void* data, size_t bytes);
    bool Finish();

private:
    std::ifstream& in;
    void* context = nullptr;
    std::vector<char> buffer;
    size_t inPos = 0, inSize = 0;
    bool ended = false;
    bool ok = false;
};

}  // namespace engine
