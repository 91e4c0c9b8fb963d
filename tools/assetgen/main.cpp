// gc_assetgen: writes the game's placeholder pictures, grave model, sounds and fonts into a
// content folder (gc_assetgen --out content). Content tool layer; run by hand, never by the game.
// The output is the same on every run; a failed file is reported and the exit code is 1.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/Generators.h"

namespace {

// Parses the options, then takes one of three routes: home-screen icons, level graves, or the full
// set of pictures, model, sounds and fonts. The routes share a single AssetSink, which gathers the
// entries, byte total and errors behind the closing report and the exit code.
void CopyFonts(assetgen::AssetSink& sink, const std::filesystem::path& fontDir, const std::filesystem::path& licence) {
  sink.CopyIn(fontDir / "DejaVuSans.ttf", "fonts/DejaVuSans.ttf", "interface text, regular", "TrueType");
  sink.CopyIn(fontDir / "DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf", "titles, buttons and numbers, bold",
              "TrueType");
  sink.CopyIn(licence, "fonts/LICENSE-DejaVu.txt", "the DejaVu fonts' licence, which must ship with them", "text");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes Gravecare's placeholder content (pictures, grave model, sounds, fonts)."};
  std::string out;
  // This default and the next are system paths that hold only where the fonts are installed there;
  // elsewhere both options must be given.
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
  std::string licence = "/usr/share/doc/fonts-dejavu-core/copyright";
  app.add_option("--out", out, "content folder to write into (created if missing)")->required();
  app.add_option("--fonts", fontDir, "folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf");
  app.add_option("--font-licence", licence, "the DejaVu licence text to copy beside the fonts");
  bool graves = false;
  app.add_flag("--graves", graves,
               "write only the levels' graves (models and stone pictures, about 40 MB: the build writes them "
               "into its own folder rather than the repository holding them)");
  std::string levels;
  // Read only on the graves route; left out, it stays empty and is passed on that way.
  app.add_option("--levels", levels,
                 "with --graves: the content folder whose normal levels get a menu picture of their grave");
  bool icons = false;
  app.add_flag("--icons", icons,
               "write only the game's home-screen icons (icons/icon-192.png and icon-512.png), which the web "
               "page offers when it is installed");
  // Returns from main on a parse error or a help request, so nothing below runs. The sink has to
  // come after it, because out is empty until parsing is done.
  CLI11_PARSE(app, argc, argv);

  assetgen::AssetSink sink(out);
  std::printf("gc_assetgen: writing into %s\n", out.c_str());
  // Tested before graves, so giving both flags writes just the icons, with no readme or totals.
  if (icons) {
    assetgen::GenerateAppIcons(sink);
    for (const std::string& e : sink.Errors()) std::fprintf(stderr, "gc_assetgen: %s\n", e.c_str());
    return sink.Errors().empty() ? 0 : 1;
  }
  if (graves) {
    assetgen::GenerateGraveSet(sink, levels);
    sink.WriteReadme();
    std::printf("gc_assetgen: %zu files, %.2f MB\n", sink.Entries().size(),
                static_cast<double>(sink.TotalBytes()) / (1024.0 * 1024.0));
    for (const std::string& e : sink.Errors()) std::fprintf(stderr, "gc_assetgen: %s\n", e.c_str());
    return sink.Errors().empty() ? 0 : 1;
  }
  // No result is checked between these calls; failures are read from the sink once everything has
  // run.
  assetgen::GenerateGrave(sink);
  assetgen::GenerateTools(sink);
  assetgen::GenerateDecorations(sink);
  assetgen::GenerateInterface(sink);
  assetgen::GenerateScenery(sink);
  assetgen::GenerateSounds(sink);
  CopyFonts(sink, fontDir, licence);
  sink.WriteReadme();

  // A megabyte here is 1,048,576 bytes, so 5,242,880 bytes print as 5.00 MB.
  std::printf("gc_assetgen: %zu files, %.2f MB\n", sink.Entries().size(),
              static_cast<double>(sink.TotalBytes()) / (1024.0 * 1024.0));
  for (const std::string& e : sink.Errors()) std::fprintf(stderr, "gc_assetgen: %s\n", e.c_str());
  return sink.Errors().empty() ? 0 : 1;
}
