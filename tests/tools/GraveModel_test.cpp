// The grave models read through the engine's OBJ reader: the committed one's size and placement,
// and for it and every headstone shape the build draws, that the winding agrees with the normals
// (the renderer culls by winding and lights by normal) and that the UV atlas has no overlaps,
// since painting maps each texel to one point of the stone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/render/ObjLoader.h"
#include "game/state/ContentFiles.h"

namespace {

constexpr int kAtlas = 1024;

engine::MeshPtr LoadGrave(const std::string& model = "models/grave.obj") {
  std::string error;
  engine::MeshPtr mesh = engine::LoadObj(ContentFile(GC_CONTENT_DIR, model), error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

// Every model a level can show, with the share of the atlas its islands must fill at least.
struct ModelCase {
  const char* model;
  double minUsed;
};

// A failing case names its model, not the bytes of a pointer.
void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.model << " (at least " << c.minUsed << " of the atlas)"; }

class EveryGraveModel : public ::testing::TestWithParam<ModelCase> {};

}  // namespace

TEST(GraveModel, SizeAndPlacementSuitTheCamera) {
  engine::MeshPtr mesh = LoadGrave();
  ASSERT_TRUE(mesh);
  EXPECT_GE(mesh->triangleCount(), 4000u);
  EXPECT_LE(mesh->triangleCount(), 6000u);
  ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
  ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
  mesh->RecalculateBounds();
  EXPECT_NEAR(mesh->boundsMin.y, 0.0f, 1e-4f);
  EXPECT_NEAR(mesh->boundsMax.y, 1.6f, 1e-3f);
  // The headstone's front face lies at z = -0.125 and spans its width, facing the camera (-z).
  float left = 1.0f, right = -1.0f;
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const glm::vec3 p = mesh->positions[i];
    if (std::abs(p.z + 0.125f) < 1e-4f && mesh->normals[i].z < -0.99f && p.y > 0.2f) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
  }
  EXPECT_NEAR(left, -0.57f, 0.01f);
  EXPECT_NEAR(right, 0.57f, 0.01f);
}

TEST_P(EveryGraveModel, WindingAgreesWithNormals) {
  engine::MeshPtr mesh = LoadGrave(GetParam().model);
  ASSERT_TRUE(mesh);
  size_t disagreeing = 0;
  for (size_t t = 0; t < mesh->triangleCount(); ++t) {
    const uint32_t a = mesh->indices[3 * t], b = mesh->indices[3 * t + 1], c = mesh->indices[3 * t + 2];
    const glm::vec3 face = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
    if (glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0.0f) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0u);
}

TEST_P(EveryGraveModel, AtlasHasNoOverlapsAndUsesMuchOfThePicture) {
  engine::MeshPtr mesh = LoadGrave(GetParam().model);
  ASSERT_TRUE(mesh);
  std::vector<uint8_t> hits(static_cast<size_t>(kAtlas) * kAtlas, 0);
  size_t overlapping = 0;
  for (size_t t = 0; t < mesh->triangleCount(); ++t) {
    glm::vec2 q[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec2 uv = mesh->uvs[mesh->indices[3 * t + static_cast<size_t>(k)]];
      ASSERT_GE(uv.x, 0.0f);
      ASSERT_LE(uv.x, 1.0f);
      ASSERT_GE(uv.y, 0.0f);
      ASSERT_LE(uv.y, 1.0f);
      q[k] = uv * static_cast<float>(kAtlas);
    }
    const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
    ASSERT_GT(std::abs(area), 1e-6f) << "triangle " << t << " has no area in the atlas";
    const int x0 = std::max(0, static_cast<int>(std::min({q[0].x, q[1].x, q[2].x})));
    const int x1 = std::min(kAtlas - 1, static_cast<int>(std::max({q[0].x, q[1].x, q[2].x})));
    const int y0 = std::max(0, static_cast<int>(std::min({q[0].y, q[1].y, q[2].y})));
    const int y1 = std::min(kAtlas - 1, static_cast<int>(std::max({q[0].y, q[1].y, q[2].y})));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p{x + 0.5f, y + 0.5f};
        const float w0 = ((q[1].x - p.x) * (q[2].y - p.y) - (q[2].x - p.x) * (q[1].y - p.y)) / area;
        const float w1 = ((q[2].x - p.x) * (q[0].y - p.y) - (q[0].x - p.x) * (q[2].y - p.y)) / area;
        const float w2 = 1.0f - w0 - w1;
        // Strictly inside only, so texel centres on an edge shared by two triangles count for neither.
        if (w0 <= 1e-3f || w1 <= 1e-3f || w2 <= 1e-3f) continue;
        uint8_t& h = hits[static_cast<size_t>(y) * kAtlas + x];
        if (h > 0) ++overlapping;
        h = 1;
      }
    }
  }
  EXPECT_EQ(overlapping, 0u);
  const size_t used = static_cast<size_t>(std::count(hits.begin(), hits.end(), uint8_t{1}));
  EXPECT_GT(static_cast<double>(used) / static_cast<double>(hits.size()), GetParam().minUsed);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryGraveModel,
                         ::testing::Values(ModelCase{"models/grave.obj", 0.5}, ModelCase{"models/graves/rounded.obj", 0.4},
                                           ModelCase{"models/graves/gothic.obj", 0.4}, ModelCase{"models/graves/slab.obj", 0.4},
                                           ModelCase{"models/graves/cross.obj", 0.2}, ModelCase{"models/graves/obelisk.obj", 0.15},
                                           ModelCase{"models/graves/double.obj", 0.4}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           std::string name = info.param.model;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });
