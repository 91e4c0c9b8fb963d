// Writes a file whole or not at all: a picture the player keeps, or a screenshot, must never be
// an empty or cut-short file under its name. Engine app layer, POSIX files.
// The bytes go to a hidden temporary name in the same folder, are checked to the last byte and
// flushed to the disk, then put in place: under a name that must still be free (a kept picture
// is never written over), or in one rename over the earlier file; whatever is incomplete is
// removed. Not thread-safe for one path.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace engine {

// One write(2)-like step: bytes written, or -1 with errno. Tests stand in a full disk here.
using WriteChunk = std::function<ssize_t(int fd, const void* data, size_t size)>;

// True when `path` now holds exactly `bytes`. False with `error` saying why otherwise; then no
// file of this call is left, and a file already at `path` is untouched (errno EEXIST tells that
// the name was taken). An empty writeChunk writes with write(2).
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string& error,
                  const WriteChunk& writeChunk = {});

// The same for a file that takes the place of an earlier one of that name (a screenshot written
// again by the next run): the earlier file stays whole until the new one is, then is replaced in
// one step. False with `error` saying why; then the earlier file is as it was and nothing of
// this call is left.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error,
                        const WriteChunk& writeChunk = {});

}  // namespace engine
