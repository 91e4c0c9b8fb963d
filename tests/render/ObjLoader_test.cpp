// The OBJ reader on inline text: polygons, index forms, uv flip, and malformed input that must
// come back as an error naming the line.
#include <gtest/gtest.h>
#include <sstream>
#include "engine/render/ObjLoader.h"

using namespace engine;

namespace {
MeshPtr Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParseObj(in, "grave.obj", error);
}
}  // namespace

TEST(ObjLoader, QuadWithUvAndNormalsIsTwoTriangles) {
    std::string error = "stale";
    MeshPtr mesh = Parse(
        "# a quad\n"
        "o Quad\n"
        "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 -2\n"
        "usemtl stone\ns off\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\r\n",
        error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(mesh->positions.size(), 4u);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // OBJ v counts from the bottom; the mesh's uv from the top texel row.
    EXPECT_EQ(mesh->uvs[0], glm::vec2(0, 1));
    EXPECT_EQ(mesh->uvs[2], glm::vec2(1, 0));
    EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(mesh->boundsMin, glm::vec3(-1, -1, 0));
    EXPECT_EQ(mesh->boundsMax, glm::vec3(1, 1, 0));
}

TEST(ObjLoader, IndexFormsAndSharedCorners) {
    std::string error;
    // Negative indices count back; a corner used twice with the same attributes is one vertex;
    // the same position with another uv is a second vertex.
    MeshPtr mesh = Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                         "f -3 -2 -1\n"
                         "f 1 3 2\n"
                         "f 1/2 2/1 3/1\n"
                         "f 1//  2 3\n",
                         error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->triangleCount(), 4u);
    EXPECT_EQ(mesh->positions.size(), 6u);  // 3 plain corners, 3 with uvs
    EXPECT_TRUE(mesh->normals.empty());
    EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
}

TEST(ObjLoader, MalformedInputNamesTheLine) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {"v 1 2\n", "grave.obj:1: a vertex needs"},
        {"v 0 0 x\n", "grave.obj:1: a vertex has a number"},
        {"v 0 0 0\nv 1 0 0\n\nf 1 2 3\n", "grave.obj:4: face corner \"3\" refers to vertex 3 but only 2"},
        {"v 0 0 0\nf 1 1\n", "grave.obj:2: a face needs at least three corners"},
        {"v 0 0 0\nf 1/1/1/1 1 1\n", "grave.obj:2: face corner \"1/1/1/1\" has too many parts"},
        {"v 0 0 0\nf 0 1 1\n", "grave.obj:2: face corner \"0\" has a bad vertex index"},
        {"v 0 0 0\nf 1/5 1 1\n", "refers to texture coordinate 5 but only 0"},
        {"vt\n", "grave.obj:1: a texture coordinate needs"},
        {"vn 0 1\n", "grave.obj:1: a normal needs"},
        {"v 0 0 0\n", "grave.obj: has no faces"},
        // Numbers a broken export writes: not numbers at all, or far beyond any grave.
        {"v 0 nan 0\n", "grave.obj:1: a vertex has a number that does not read as one, or is not finite"},
        {"v 0 0 0\nv inf 0 0\n", "grave.obj:2: a vertex has a number"},
        {"v 1e30 0 0\n", "grave.obj:1: a vertex has a number"},
        {"v 0 0 -100001\n", "grave.obj:1: a vertex has a number"},
        {"v 0 0 0 1e39 1 1\n", "grave.obj:1: a vertex has a number"},
        {"vt 0.5 -nan\n", "grave.obj:1: a texture coordinate has a number"},
        {"vn 0 1e20 0\n", "grave.obj:1: a normal has a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST(ObjLoader, MissingFileIsAnError) {
    std::string error;
    EXPECT_EQ(LoadObj("/nonexistent/grave.obj", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/grave.obj: cannot be opened");
    // A name longer than the file system allows, and a folder, are refused the same way.
    EXPECT_EQ(LoadObj("/tmp/" + std::string(300, 'n') + "/grave.obj", error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_EQ(LoadObj("/tmp", error), nullptr);
}
