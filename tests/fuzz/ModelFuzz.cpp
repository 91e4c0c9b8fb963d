// Fuzz target: the model reader and the painter's position map built on what it reads, at a small
// texture size. A model reads or is refused; a map is built or gives up with an error; neither
// hangs, overflows or crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include "engine/paint/PositionMap.h"
#include "engine/render/ObjLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    engine::MeshPtr mesh = engine::ParseObj(in, "fuzz.obj", error);
    if (!mesh) {
        if (error.empty()) std::abort();
        return 0;
    }
    engine::PositionMap map(*mesh, 64, 64);
    if (map.error().empty() && map.coveredCount() == 0) std::abort();  // an empty map must say why
    return 0;
}
