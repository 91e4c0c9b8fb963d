/*
 * Puts a cache file in place by way of a temporary one, and streams bytes through zstd into and
 * out of open files. A writer takes any number of Put calls and then one Finish, both of which run
 * through Pump; a reader mirrors that with Take and Finish. Both sides keep an ok flag that stays
 * false after the first failure, so the result of Finish also covers the calls before it.
 */
#include "engine/render/CacheFile.h"
#include <chrono>
#include <filesystem>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <zstd.h>
#endif

namespace engine {

bool WriteCacheFile(const std::string& file, const std::function<bool(std::ofstream&)>& body) {
    // Process id and clock reading keep writers apart; staying in the target's directory lets the
    // rename work within one filesystem.
    const std::string temporary = file + "." + std::to_string(::getpid()) + "-" +
                                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".part";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        written = body(out) && static_cast<bool>(out);
    }
    std::error_code ec;
    // The inner scope has closed the stream by now, so its buffered bytes are handed over before
    // the file takes its final name.
    if (written) std::filesystem::rename(temporary, file, ec);
    if (!written || ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

#if !defined(__EMSCRIPTEN__)

PackedWriter::PackedWriter(std::ofstream& o) : out(o), buffer(ZSTD_CStreamOutSize()) {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    context = c;
    // A null context short-circuits to ok = false, and Put and Finish then never reach zstd.
    ok = c && !ZSTD_isError(ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 1)) &&
         !ZSTD_isError(ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1));
}

PackedWriter::~PackedWriter() { ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(context)); }

bool PackedWriter::Pump(const void* data, size_t bytes, bool end) {
    ZSTD_inBuffer input{data, bytes, 0};
    for (;;) {
        ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
        const size_t left = ZSTD_compressStream2(static_cast<ZSTD_CCtx*>(context), &output, &input,
                                                 end ? ZSTD_e_end : ZSTD_e_continue);
        if (ZSTD_isError(left)) return ok = false;
        out.write(buffer.data(), static_cast<std::streamsize>(output.pos));
        if (!out) return ok = false;
        // While continuing, zstd may hold bytes back, so consumed input is the test; when ending,
        // only 0 means that the whole frame has been flushed.
        if (end ? left == 0 : input.pos == input.size) return true;
    }
}

bool PackedWriter::Put(const void* data, size_t bytes) { return ok && Pump(data, bytes, false); }
bool PackedWriter::Finish() { return ok && Pump(nullptr, 0, true); }

PackedReader::PackedReader(std::ifstream& i) : in(i), buffer(ZSTD_DStreamInSize()) {
    context = ZSTD_createDCtx();
    ok = context != nullptr;
}

PackedReader::~PackedReader() { ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(context)); }

bool PackedReader::Take(void* data, size_t bytes) {
    ZSTD_outBuffer output{data, bytes, 0};
    // One Take may need several reads, and one read may serve several Takes: inPos keeps the
    // unread rest of buffer between calls. Zero bytes just returns ok.
    while (ok && output.pos < output.size) {
        if (ended) return ok = false;  // the frame is over: no more bytes were written
        if (inPos == inSize) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            inSize = static_cast<size_t>(in.gcount());
            inPos = 0;
            if (inSize == 0) return ok = false;  // cut short
        }
        ZSTD_inBuffer input{buffer.data(), inSize, inPos};
        const size_t hint = ZSTD_decompressStream(static_cast<ZSTD_DCtx*>(context), &output, &input);
        inPos = input.pos;
        if (ZSTD_isError(hint)) return ok = false;
        // zstd returns 0 only once the frame is fully decoded and flushed.
        if (hint == 0) ended = true;
    }
    return ok;
}

bool PackedReader::Finish() {
    if (!ok) return false;
    if (ended) return true;
    // The frame's last block and checksum may still be ahead of what was taken.
    char extra = 0;
    // Room for one byte exposes leftovers: if 10 bytes were put and 8 taken, the ninth lands here
    // and Finish fails.
    ZSTD_outBuffer output{&extra, 1, 0};
    while (!ended) {
        if (inPos == inSize) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            inSize = static_cast<size_t>(in.gcount());
            inPos = 0;
            if (inSize == 0) return ok = false;
        }
        ZSTD_inBuffer input{buffer.data(), inSize, inPos};
        const size_t hint = ZSTD_decompressStream(static_cast<ZSTD_DCtx*>(context), &output, &input);
        inPos = input.pos;
        if (ZSTD_isError(hint) || output.pos != 0) return ok = false;
        if (hint == 0) ended = true;
    }
    return true;
}

#else

PackedWriter::PackedWriter(std::ofstream& o) : out(o) {}
PackedWriter::~PackedWriter() = default;
// ok and context keep their defaults here.
bool PackedWriter::Pump(const void*, size_t, bool) { return false; }
bool PackedWriter::Put(const void*, size_t) { return false; }
bool PackedWriter::Finish() { return false; }
PackedReader::PackedReader(std::ifstream& i) : in(i) {}
PackedReader::~PackedReader() = default;
bool PackedReader::Take(void*, size_t) { return false; }
bool PackedReader::Finish() { return false; }

#endif

}  // namespace engine
