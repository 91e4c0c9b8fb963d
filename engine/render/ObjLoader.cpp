#include "engine/render/ObjLoader.h"
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words of a line into parts, which keeps its room from line to line.
void Split(std::string_view s, std::vector<std::string_view>& parts) {
    parts.clear();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) parts.push_back(s.substr(start, i - start));
    }
}

// Models are authored in metres around the grave: a number beyond this is a broken export, and
// passed on it would overflow the painter's grid and the float-to-int steps after it.
constexpr float kMaxCoordinate = 1.0e5f;

bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && std::abs(out) <= kMaxCoordinate;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The numbers of a well-formed line's words, read straight off the text: how many (at most
// `most`), or -1 when a word is not a number ParseFloat takes, or there are more.
int QuickFloats(std::string_view s, float* out, int most) {
    const char* p = s.data();
    const char* const end = p + s.size();
    for (int count = 0;; ++count) {
        while (p < end && IsBlank(*p)) ++p;
        if (p == end) return count;
        if (count == most) return -1;
        if (*p == '+') ++p;
        auto [next, ec] = std::from_chars(p, end, out[count]);
        if (ec != std::errc() || (next != end && !IsBlank(*next)) || !std::isfinite(out[count]) ||
            std::abs(out[count]) > kMaxCoordinate)
            return -1;
        p = next;
    }
}

// A face corner's index read straight off the text (digits, after an optional minus), resolved
// as the word-by-word read does; false for anything else, a long number included.
bool QuickIndex(const char*& p, const char* end, size_t available, long& out) {
    const char* q = p;
    const bool back = q < end && *q == '-';
    if (back) ++q;
    const char* const digits = q;
    long long raw = 0;
    for (; q < end && *q >= '0' && *q <= '9' && q - digits < 12; ++q) raw = raw * 10 + (*q - '0');
    if (q == digits || raw == 0 || raw > static_cast<long long>(available) || (q < end && *q >= '0' && *q <= '9'))
        return false;
    out = static_cast<long>(back ? static_cast<long long>(available) - raw : raw - 1);
    p = q;
    return true;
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

// The mesh vertex of each distinct corner, in a flat open-addressed table: a model has tens of
// thousands of corners, and a node per corner made the look-ups the larger part of a read.
class CornerTable {
public:
    explicit CornerTable(std::vector<CornerKey>& keys) : keys(keys), slots(64, kEmpty) {}

    // The vertex of k, adding it (as vertex keys.size()) when it is new.
    uint32_t Find(const CornerKey& k) {
        if ((keys.size() + 1) * 2 > slots.size()) Grow();
        for (size_t i = Slot(k);; i = (i + 1) & (slots.size() - 1)) {
            if (slots[i] == kEmpty) {
                slots[i] = static_cast<uint32_t>(keys.size());
                keys.push_back(k);
                return slots[i];
            }
            if (keys[slots[i]] == k) return slots[i];
        }
    }

private:
    static constexpr uint32_t kEmpty = 0xffffffffu;
    size_t Slot(const CornerKey& k) const {
        uint64_t h = static_cast<uint64_t>(k.v) * 0x9e3779b97f4a7c15ull;
        h ^= static_cast<uint64_t>(k.t) * 0xc2b2ae3d27d4eb4full + (h >> 29);
        h ^= static_cast<uint64_t>(k.n) * 0x165667b19e3779f9ull + (h >> 31);
        return static_cast<size_t>(h ^ (h >> 32)) & (slots.size() - 1);
    }
    void Grow() {
        slots.assign(slots.size() * 2, kEmpty);
        for (uint32_t vertex = 0; vertex < keys.size(); ++vertex) {
            size_t i = Slot(keys[vertex]);
            while (slots[i] != kEmpty) i = (i + 1) & (slots.size() - 1);
            slots[i] = vertex;
        }
    }

    std::vector<CornerKey>& keys;
    std::vector<uint32_t> slots;
};

}  // namespace

MeshPtr ParseObjText(std::string_view text, const std::string& name, std::string& error) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> texcoords;
    bool anyColor = false, usedUv = false, usedNormal = false;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<CornerKey> cornerKeys;  // one per mesh vertex
    CornerTable corners(cornerKeys);
    std::vector<uint32_t> face;
    std::vector<std::string_view> parts;
    std::vector<CornerKey> quickCorners;

    // Nearly every line of a model is a well-formed v, vt, vn or f line: read in one pass over its
    // text. False leaves the line untouched, for the word-by-word read that names what is wrong.
    const auto quickLine = [&](std::string_view s) {
        if (s.size() < 2) return false;
        float f[6] = {0, 0, 0, 1, 1, 1};
        if (s[0] == 'v' && IsBlank(s[1])) {
            const int n = QuickFloats(s.substr(2), f, 6);
            if (n != 3 && n != 4 && n != 6) return false;
            positions.push_back({f[0], f[1], f[2]});
            anyColor |= n == 6;
            colors.push_back(n == 6 ? glm::vec4(f[3], f[4], f[5], 1.0f) : glm::vec4(1.0f));
            return true;
        }
        if (s[0] == 'v' && s.size() > 2 && IsBlank(s[2]) && (s[1] == 't' || s[1] == 'n')) {
            f[1] = 0.0f;
            const int n = QuickFloats(s.substr(3), f, 3);
            if (s[1] == 't') {
                if (n < 1) return false;
                texcoords.push_back({f[0], 1.0f - f[1]});
            } else {
                if (n != 3) return false;
                normals.push_back({f[0], f[1], f[2]});
            }
            return true;
        }
        if (s[0] != 'f' || !IsBlank(s[1])) return false;
        quickCorners.clear();
        const char* p = s.data() + 2;
        const char* const end = s.data() + s.size();
        for (;;) {
            while (p < end && IsBlank(*p)) ++p;
            if (p == end) break;
            CornerKey k{-1, -1, -1};
            if (!QuickIndex(p, end, positions.size(), k.v)) return false;
            if (p < end && *p == '/') {
                ++p;
                if (p < end && *p != '/' && !IsBlank(*p) && !QuickIndex(p, end, texcoords.size(), k.t)) return false;
                if (p < end && *p == '/') {
                    ++p;
                    if (p < end && !IsBlank(*p) && !QuickIndex(p, end, normals.size(), k.n)) return false;
                }
            }
            if (p < end && !IsBlank(*p)) return false;
            quickCorners.push_back(k);
        }
        if (quickCorners.size() < 3) return false;
        face.clear();
        for (const CornerKey& k : quickCorners) {
            usedUv |= k.t >= 0;
            usedNormal |= k.n >= 0;
            face.push_back(corners.Find(k));
        }
        for (size_t i = 1; i + 1 < face.size(); ++i) mesh->indices.insert(mesh->indices.end(), {face[0], face[i], face[i + 1]});
        return true;
    };

    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view s = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (size_t hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
        s = Trim(s);
        if (s.empty() || quickLine(s)) continue;
        Split(s, parts);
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
                face.push_back(corners.Find(k));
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
    if (mesh->indices.empty()) {
        error = name + ": has no faces";
        return nullptr;
    }
    mesh->positions.reserve(cornerKeys.size());
    if (usedUv) mesh->uvs.reserve(cornerKeys.size());
    if (usedNormal) mesh->normals.reserve(cornerKeys.size());
    if (anyColor) mesh->colors.reserve(cornerKeys.size());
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

MeshPtr ParseObj(std::istream& in, const std::string& name, std::string& error) {
    // The whole text first, in large reads, then its lines as views into it.
    std::string text;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = name + ": could not be read";
        return nullptr;
    }
    return ParseObjText(text, name, error);
}

MeshPtr LoadObj(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": cannot be opened" + (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : "");
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    return ParseObj(file, path, error);
}

}  // namespace engine
