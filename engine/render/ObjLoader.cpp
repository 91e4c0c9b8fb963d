#include "engine/render/ObjLoader.h"
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// Models are authored in metres around the grave: a number beyond this is a broken export, and
// passed on it would overflow the painter's grid and the float-to-int steps after it.
constexpr float kMaxCoordinate = 1.0e5f;

bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && std::abs(out) <= kMaxCoordinate;
}

// A piece of a bad line as an error shows it: short, so a damaged file cannot flood the message.
std::string Shown(std::string_view text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

bool ParseInt(std::string_view s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

struct CornerKey {
    long v, t, n;
    bool operator==(const CornerKey&) const = default;
};
struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        return std::hash<long>()(k.v) ^ (std::hash<long>()(k.t) * 0x9e3779b97f4a7c15ull) ^ (std::hash<long>()(k.n) << 21);
    }
};

}  // namespace

MeshPtr ParseObj(std::istream& in, const std::string& name, std::string& error) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> texcoords;
    bool anyColor = false, usedUv = false, usedNormal = false;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::unordered_map<CornerKey, uint32_t, CornerHash> corners;
    std::vector<CornerKey> cornerKeys;  // one per mesh vertex
    std::vector<uint32_t> face;

    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string_view s = line;
        if (size_t hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
        s = Trim(s);
        if (s.empty()) continue;
        std::vector<std::string_view> parts = Split(s);
        std::string_view key = parts[0];
        auto floats = [&](size_t first, size_t count, float* out) {
            for (size_t i = 0; i < count; ++i)
                if (!ParseFloat(parts[first + i], out[i])) return false;
            return true;
        };
        if (key == "v") {
            if (parts.size() != 4 && parts.size() != 5 && parts.size() != 7)
                return fail("a vertex needs x y z (and optionally w, or r g b)");
            float f[6] = {0, 0, 0, 1, 1, 1};
            size_t count = parts.size() == 5 ? 3 : parts.size() - 1;
            if (!floats(1, count, f)) return fail("a vertex has a number that does not read as one, or is not finite, or lies beyond 100000");
            positions.push_back({f[0], f[1], f[2]});
            if (parts.size() == 7) anyColor = true;
            colors.push_back(parts.size() == 7 ? glm::vec4(f[3], f[4], f[5], 1.0f) : glm::vec4(1.0f));
        } else if (key == "vt") {
            if (parts.size() < 2 || parts.size() > 4) return fail("a texture coordinate needs u and v");
            float f[2] = {0, 0};
            if (!floats(1, std::min<size_t>(parts.size() - 1, 2), f))
                return fail("a texture coordinate has a number that does not read as one, or is not finite, or lies beyond 100000");
            // OBJ counts v from the bottom of the picture; texel rows count from the top.
            texcoords.push_back({f[0], 1.0f - f[1]});
        } else if (key == "vn") {
            if (parts.size() != 4) return fail("a normal needs x y z");
            float f[3];
            if (!floats(1, 3, f)) return fail("a normal has a number that does not read as one, or is not finite, or lies beyond 100000");
            normals.push_back({f[0], f[1], f[2]});
        } else if (key == "f") {
            if (parts.size() < 4) return fail("a face needs at least three corners");
            face.clear();
            for (size_t i = 1; i < parts.size(); ++i) {
                std::string_view corner = parts[i];
                std::string_view fields[3];
                int fieldCount = 0;
                for (size_t start = 0;;) {
                    size_t slash = corner.find('/', start);
                    if (fieldCount == 3) return fail("face corner \"" + Shown(corner) + "\" has too many parts");
                    fields[fieldCount++] = corner.substr(start, slash == std::string_view::npos ? slash : slash - start);
                    if (slash == std::string_view::npos) break;
                    start = slash + 1;
                }
                // Resolves a 1-based (or negative, counting back) index into a 0-based one.
                auto resolve = [&](std::string_view text, size_t available, const char* what, long& out) -> bool {
                    long raw = 0;
                    if (!ParseInt(text, raw) || raw == 0) {
                        error = name + ":" + std::to_string(lineNo) + ": face corner \"" + Shown(corner) +
                                "\" has a bad " + what + " index";
                        return false;
                    }
                    long index = raw > 0 ? raw - 1 : static_cast<long>(available) + raw;
                    if (index < 0 || index >= static_cast<long>(available)) {
                        error = name + ":" + std::to_string(lineNo) + ": face corner \"" + Shown(corner) +
                                "\" refers to " + what + " " + std::to_string(raw) + " but only " +
                                std::to_string(available) + " are defined above it";
                        return false;
                    }
                    out = index;
                    return true;
                };
                CornerKey k{-1, -1, -1};
                if (!resolve(fields[0], positions.size(), "vertex", k.v)) return nullptr;
                if (fieldCount > 1 && !fields[1].empty() && !resolve(fields[1], texcoords.size(), "texture coordinate", k.t))
                    return nullptr;
                if (fieldCount > 2 && !fields[2].empty() && !resolve(fields[2], normals.size(), "normal", k.n))
                    return nullptr;
                usedUv |= k.t >= 0;
                usedNormal |= k.n >= 0;
                auto [it, added] = corners.try_emplace(k, static_cast<uint32_t>(cornerKeys.size()));
                if (added) cornerKeys.push_back(k);
                face.push_back(it->second);
            }
            // A convex polygon fans out from its first corner.
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                mesh->indices.push_back(face[0]);
                mesh->indices.push_back(face[i]);
                mesh->indices.push_back(face[i + 1]);
            }
        }
        // Other statements (o, g, s, usemtl, mtllib, l, p) do not change the triangles.
    }
    if (in.bad()) {
        error = name + ": could not be read";
        return nullptr;
    }
    if (mesh->indices.empty()) {
        error = name + ": has no faces";
        return nullptr;
    }
    for (const CornerKey& k : cornerKeys) {
        mesh->positions.push_back(positions[k.v]);
        if (usedUv) mesh->uvs.push_back(k.t >= 0 ? texcoords[k.t] : glm::vec2(0.0f));
        if (usedNormal) {
            glm::vec3 n = k.n >= 0 ? normals[k.n] : glm::vec3(0, 1, 0);
            float len = glm::length(n);
            mesh->normals.push_back(len > 0.0f ? n / len : glm::vec3(0, 1, 0));
        }
        if (anyColor) mesh->colors.push_back(colors[k.v]);
    }
    mesh->RecalculateBounds();
    error.clear();
    return mesh;
}

MeshPtr LoadObj(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": cannot be opened" + (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : "");
        return nullptr;
    }
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    return ParseObj(file, path, error);
}

}  // namespace engine
