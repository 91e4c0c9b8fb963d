// Where an authored file is found: in the content folder, or else among the files the build
// generates beside it (the graves' models and stone pictures, which are too large to keep in the
// repository). Game layer, state. The generated folder is GRAVECARE_GENERATED when set, else the
// build's own.
#pragma once
#include <string>


std::string GeneratedDir();
// contentDir/relative when that file exists, else GeneratedDir()/relative when that one does,
// else contentDir/relative (so a message names the authored place).
std::string ContentFile(const std::string& contentDir, const std::string& relative);
// The whole text of a file; false with error "path: cannot be read".
bool ReadContentText(const std::string& path, std::string& text, std::string& error);

