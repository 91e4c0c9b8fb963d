// Where the generator's pictures, sounds, models and fonts go: writes each file under the content
// folder, keeps a list of what was written and what it is for, and writes the art README from it.
// Content tool layer. A failed write is remembered and reported; the run goes on with the rest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct AssetEntry {
  std::string path;     // relative to the content folder, with '/'
  std::string purpose;  // one line for the designer
  std::string format;   // "256x256 RGBA" or "44.1 kHz 16-bit mono, 1.20 s"
  uintmax_t bytes = 0;
};

class AssetSink {
 public:
  explicit AssetSink(std::filesystem::path contentDir);

  // Writes a picture; opaque pictures (backgrounds, the clean stone) drop the alpha channel.
  void SavePicture(const std::string& relativePath, const Canvas& picture, bool keepAlpha,
                   const std::string& purpose);
  // Writes a 44.1 kHz 16-bit mono WAV from samples in [-1, 1] (louder samples are clipped).
  void SaveSound(const std::string& relativePath, const std::vector<float>& samples, const std::string& purpose);
  // Writes a text file (models, notes) as given.
  void SaveText(const std::string& relativePath, const std::string& text, const std::string& purpose,
                const std::string& format);
  // Copies a file from outside the content folder (the fonts and their licence).
  void CopyIn(const std::filesystem::path& source, const std::string& relativePath, const std::string& purpose,
              const std::string& format);
  // Remembers a problem found while drawing (a file the drawing reads that is missing).
  void AddError(std::string error) { errors_.push_back(std::move(error)); }
  // Writes art/README.md listing every written file.
  void WriteReadme();

  const std::vector<AssetEntry>& Entries() const { return entries_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  uintmax_t TotalBytes() const;

 private:
  bool PrepareFolder(const std::filesystem::path& file);
  void Record(const std::string& relativePath, const std::string& purpose, const std::string& format);

  std::filesystem::path contentDir_;
  std::vector<AssetEntry> entries_;
  std::vector<std::string> errors_;
};

constexpr int kSampleRate = 44100;

}  // namespace assetgen
