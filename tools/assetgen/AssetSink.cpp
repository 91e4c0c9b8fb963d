// Writes the generated files under the content folder and the art README that lists them.
// Content tool layer. The README has no dates or machine names so that re-running the tool
// leaves every file byte for byte the same.
#include "tools/assetgen/AssetSink.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace assetgen {

namespace {

// Saves pictures, sounds, texts and copied files under one content folder and remembers each for a
// list in Markdown. The save methods share one path: make the parent folder, write the file, then
// record its purpose, format and size. A failure to make the folder or write the file adds a
// message to the errors and leaves the file out of the list, so the remaining files can still be
// written. The list is built from what has been recorded so far, so it should be written after
// everything else.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Units are multiples of 1024, and there is none below KB: 1536 bytes give "1.5 KB", 100 bytes
// "0.1 KB", and exactly 1048576 bytes "1.00 MB".
std::string SizeText(uintmax_t bytes) {
  char text[32];
  if (bytes >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  } else {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
  }
  return text;
}

}  // namespace

AssetSink::AssetSink(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

// Makes all missing parent folders; one that already exists is no error. On false the message has
// already been added, so callers just return. The error code keeps the library from throwing.
bool AssetSink::PrepareFolder(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    errors_.push_back(file.parent_path().string() + ": cannot create the folder: " + ec.message());
    return false;
  }
  return true;
}

// Reads the size back from the disk, so the file has to be complete and closed by now. If the size
// cannot be read, the file is still listed, with size 0.
void AssetSink::Record(const std::string& relativePath, const std::string& purpose, const std::string& format) {
  std::error_code ec;
  const uintmax_t bytes = std::filesystem::file_size(contentDir_ / relativePath, ec);
  entries_.push_back({relativePath, purpose, format, ec ? 0 : bytes});
}

void AssetSink::SavePicture(const std::string& relativePath, const Canvas& picture, bool keepAlpha,
                            const std::string& purpose) {
  const std::filesystem::path file = contentDir_ / relativePath;
  if (!PrepareFolder(file)) return;
  // The returned text is empty on success and otherwise says what went wrong.
  const std::string error = picture.SavePng(file.string(), keepAlpha);
  if (!error.empty()) {
    errors_.push_back(relativePath + ": " + error);
    return;
  }
  Record(relativePath, purpose,
         std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + (keepAlpha ? " RGBA" : " RGB"));
}

// Builds the whole WAV file in memory, header first, since the header holds sizes that follow from
// the number of samples. Samples are expected between -1 and 1.
void AssetSink::SaveSound(const std::string& relativePath, const std::vector<float>& samples,
                          const std::string& purpose) {
  const std::filesystem::path file = contentDir_ / relativePath;
  if (!PrepareFolder(file)) return;
  // Two bytes for each 16-bit sample, in one channel.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string bytes;
  // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the start
  // of the data chunk.
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // This size leaves out the 8 bytes of "RIFF" and of the field itself, hence 44 - 8 = 36. For 100
  // samples it is 236, in a file of 244 bytes.
  PutLe(bytes, 36 + dataBytes, 4);
  // Chunk names are four characters long, so the space after "fmt" belongs to the name.
  bytes += "WAVEfmt ";
  PutLe(bytes, 16, 4);                // format chunk size
  PutLe(bytes, 1, 2);                 // integer PCM
  PutLe(bytes, 1, 2);                 // mono
  PutLe(bytes, kSampleRate, 4);
  PutLe(bytes, kSampleRate * 2, 4);   // bytes per second
  PutLe(bytes, 2, 2);                 // bytes per frame
  PutLe(bytes, 16, 2);                // bits per sample
  bytes += "data";
  PutLe(bytes, dataBytes, 4);
  for (float s : samples) {
    // Clipped before scaling, because a louder sample would not fit 16 bits: 1.5 becomes 32767
    // instead of wrapping to a negative value. Scaling by 32767 on both sides makes -1 into
    // -32767.
    const float clipped = std::clamp(s, -1.0f, 1.0f);
    const auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
    // The unsigned type keeps the bit pattern of negative samples: -1 is 0xFFFF and goes out as FF
    // FF.
    PutLe(bytes, static_cast<uint16_t>(value), 2);
  }
  // Binary mode, since text mode on Windows would put an extra byte before each byte that looks
  // like a line end.
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that could not be opened as well as a failed write, since both leave the stream
  // in a failed state.
  if (!out) {
    errors_.push_back(relativePath + ": cannot write the sound file");
    return;
  }
  // Closing hands the buffered bytes to the file; Record measures it next and would otherwise see
  // it too short.
  out.close();
  char format[64];
  // The cast keeps the fraction: at 44.1 kHz, 66150 samples are 1.50 s, not 1.
  std::snprintf(format, sizeof format, "44.1 kHz 16-bit mono, %.2f s",
                static_cast<double>(samples.size()) / kSampleRate);
  Record(relativePath, purpose, format);
}

// Writes the text exactly as given, with no change to its line ends. The format is only a label
// for the list and is not checked against the text.
void AssetSink::SaveText(const std::string& relativePath, const std::string& text, const std::string& purpose,
                         const std::string& format) {
  const std::filesystem::path file = contentDir_ / relativePath;
  if (!PrepareFolder(file)) return;
  std::ofstream out(file, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) {
    errors_.push_back(relativePath + ": cannot write the file");
    return;
  }
  out.close();
  Record(relativePath, purpose, format);
}

void AssetSink::CopyIn(const std::filesystem::path& source, const std::string& relativePath,
                       const std::string& purpose, const std::string& format) {
  const std::filesystem::path file = contentDir_ / relativePath;
  if (!PrepareFolder(file)) return;
  std::error_code ec;
  // Overwriting is asked for because the copy would otherwise fail on a second run, when the file
  // is already there.
  std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    errors_.push_back(relativePath + ": cannot copy " + source.string() + ": " + ec.message());
    return;
  }
  Record(relativePath, purpose, format);
}

// Adds up the sizes noted when the files were recorded, without looking at the disk again. Files
// that failed count for nothing.
uintmax_t AssetSink::TotalBytes() const {
  uintmax_t total = 0;
  for (const AssetEntry& e : entries_) total += e.bytes;
  return total;
}

void AssetSink::WriteReadme() {
  // Grouped by folder, in the order the folders were first written.
  std::vector<std::string> folders;
  // The pointers lead into the list of entries, which must not grow while they are in use. Saving
  // the README adds an entry, but only after the last pointer has been read.
  std::map<std::string, std::vector<const AssetEntry*>> byFolder;
  for (const AssetEntry& e : entries_) {
    // The folder is everything before the last slash: "icons/icon-192.png" goes under "icons", and
    // a path with several folders keeps them all. A file with no slash goes under ".".
    const size_t slash = e.path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : e.path.substr(0, slash);
    // Has to come before the next line, whose [] creates the missing key. The separate list of
    // names is needed because the map sorts its keys and would lose the order of writing.
    if (byFolder.find(folder) == byFolder.end()) folders.push_back(folder);
    byFolder[folder].push_back(&e);
  }
  std::ostringstream md;
  md << "# Placeholder content\n\n"
     << "Every file below was drawn, modelled or synthesised by `gc_assetgen` (tools/assetgen) with fixed\n"
     << "seeds, so running `gc_assetgen --out content` again writes the same bytes. A designer may replace\n"
     << "any file with one of the same name, size and format; the notes after the list say what the game\n"
     << "relies on. Paths are relative to the content folder.\n\n"
     << "Total: " << entries_.size() << " files, " << SizeText(TotalBytes()) << ".\n";
  for (const std::string& folder : folders) {
    md << "\n## " << folder << "/\n\n| File | Format | Size | Purpose |\n|---|---|---|---|\n";
    for (const AssetEntry* e : byFolder[folder]) {
      // The part after the last slash; without a slash the whole path is the name.
      const std::string name = e->path.substr(e->path.rfind('/') == std::string::npos ? 0 : e->path.rfind('/') + 1);
      md << "| `" << name << "` | " << e->format << " | " << SizeText(e->bytes) << " | " << e->purpose << " |\n";
    }
  }
  // Fixed text that does not depend on the recorded entries, so it has to be changed by hand when
  // a generator changes a size, a name or a layout described here.
  md << "\n## Notes for replacing files\n\n"
     << "- Pictures are 8-bit PNG with straight (not premultiplied) alpha. Icons are drawn on a transparent\n"
     << "  square with a few pixels of margin for their soft shadow.\n"
     << "- The grave textures (`art/grave/`) follow the UV layout of `models/grave.obj`: one non-overlapping\n"
     << "  atlas over the whole picture, front face of the headstone on the left (plaque in its middle), the\n"
     << "  back face top right, the rounded edge as the long strip under them and the base slab's faces in\n"
     << "  the bottom rows. Texture v follows the OBJ rule (v = 0 is the bottom row of the picture). Each\n"
     << "  island is grown by a few texels so filtering at its edge picks up its own colour.\n"
     << "- Dirt layers are RGBA where alpha is the dirt's coverage: 0 means clean stone shows, and every\n"
     << "  texel the model uses is covered (alpha at least about 0.5) so a player finds dirt everywhere.\n"
     << "- `models/grave.obj` serves both the dirty and the clean (and wet) grave: only the textures differ.\n"
     << "  Units are metres; base on y = 0, front face toward -z, about 1.2 wide, 1.6 tall, 0.25 deep.\n"
     << "- Cursor sprites: the tool's working point (blade edge, bristle tips, nozzle) is at pixel (64, 64)\n"
     << "  of the 256x256 sprite; the handle runs down and to the right, under the finger.\n"
     << "- Loops (`*Loop.wav`, `music.wav`) end where they begin, so they repeat without a click.\n"
     << "- Step icons come in three tints: `_done` (green), `_current` (warm yellow), `_pending` (grey).\n"
     << "- Frames (`panel`, `popup_frame`, `progress_back`, `progress_fill`, `button_wide`) keep their corners\n"
     << "  inside the border given in their purpose, so they can be drawn nine-sliced at any size.\n"
     << "- The levels' graves (`models/graves/`, `art/graves/`: six shapes, four stones, clean and wet) and\n"
     << "  each normal level's menu picture of its grave (`art/levels/graves/levelNN.png`, 256x256 RGBA in\n"
     << "  the frame of `level_normal.png`: the level's shape and stone before its backdrop) are drawn by\n"
     << "  the build into `build/<preset>/generated/` (`gc_assetgen --graves --levels content --out DIR`), where the\n"
     << "  game finds them beside the content (`GRAVECARE_GENERATED` names another folder); kept here they\n"
     << "  would be some 30 MB. Each shape's `.json` names the plaque into which the game carves the level's\n"
     << "  inscription from `graves/engravings.json` as the level loads.\n"
     << "- Tool pictures `<tool>_1` to `_6` are the tools a player can own, `<tool>_video_1` and `_2` the\n"
     << "  ones offered for a video; special items have a karma look, a `_vip` look and a `_task` hint.\n";
  // The README is recorded like other files, but only after its text is finished, so neither its
  // rows nor its total include this copy.
  SaveText("art/README.md", md.str(), "this list", "Markdown");
}

}  // namespace assetgen
