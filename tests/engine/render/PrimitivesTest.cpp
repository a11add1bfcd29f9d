/*
 * Checks the built-in meshes against a table of expected bounds and volumes, at three levels of
 * detail, and then the mesh data operations they rest on. For each shape the big test first
 * validates the mesh, then measures its vertices, then walks its triangles, and the later steps
 * index freely because validation has passed. Smaller tests cover the quad's texture orientation,
 * the messages of Validate, and how normals are recalculated and meshes joined.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 min, max;      // bounds the documented size gives
  float volume;            // enclosed volume; 0 for the flat ones
  glm::vec3 flatNormal;    // the one normal of a flat primitive
};

constexpr float kPi = 3.14159265f;

// Round shapes have a radius of 0.5, so their cross-section is pi * 0.25. The capsule is 2 high: a
// cylinder 1 high plus two half spheres that make one whole sphere of volume 4/3 * pi * 0.125. The
// cone, 1 high, holds a third of its cylinder.
const PrimitiveCase kCases[] = {
    {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, {}},
    {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3 * kPi * 0.125f, {}},
    {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f, {}},
    {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2, {}},
    {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi * 0.25f / 3, {}},
    {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, 0, {0, 1, 0}},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0, {0, 0, -1}},
};

// Every level of detail: the coarser levels of round kinds keep the size with fewer
// triangles; the other kinds give their one mesh at every level.
TEST(PrimitivesTest, EveryKindIsWellFormedAndOfItsDocumentedSize) {
  for (const PrimitiveCase& c : kCases)
  for (int detail = 0; detail <= 2; ++detail) {
    SCOPED_TRACE(std::string(Primitives::Name(c.type)) + " at detail " + std::to_string(detail));
    MeshData m = Primitives::Create(c.type, detail);
    if (detail > 0) {
      // Each level is compared with the next finer one, so the triangle count has to fall at every
      // step, not just between the first and the last.
      const size_t finer = Primitives::Create(c.type, detail - 1).indices.size();
      if (Primitives::HasDetailLevels(c.type)) EXPECT_LT(m.indices.size(), finer);
      else EXPECT_EQ(m.indices.size(), finer);
    }
    // An assertion, not an expectation: the loops below use the indices, normals and uvs without
    // checking their range.
    ASSERT_EQ(m.Validate(), "");
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());

    // Starts inside out, so the first vertex replaces both bounds.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < m.positions.size(); ++i) {
      lo = glm::min(lo, m.positions[i]);
      hi = glm::max(hi, m.positions[i]);
      EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "normal " << i;
      EXPECT_TRUE(m.uvs[i].x >= 0 && m.uvs[i].x <= 1 && m.uvs[i].y >= 0 && m.uvs[i].y <= 1) << "uv " << i;
      // A volume of 0 marks the flat shapes. The test for the others would fail on them, as their
      // normals are at right angles to positions in a plane through the origin.
      if (c.volume == 0) {
        EXPECT_NEAR(glm::distance(m.normals[i], c.flatNormal), 0, 1e-5f) << "normal " << i;
      } else {
        // Convex about the origin: every normal points away from the centre.
        EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), 0) << "vertex " << i;
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }

    float volume = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3& a = m.positions[m.indices[t]];
      const glm::vec3& b = m.positions[m.indices[t + 1]];
      const glm::vec3& d = m.positions[m.indices[t + 2]];
      glm::vec3 face = glm::cross(b - a, d - a);
      // The cross product is twice the triangle's area, so a length near zero means corners that
      // coincide or lie on one line.
      ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
      // Counter-clockwise about the normals: the face normal agrees with its vertices'.
      glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      EXPECT_GT(glm::dot(face, n), 0) << "triangle " << t / 3 << " wound backwards";
      // Adds the signed volume of the tetrahedron from the origin to this triangle. Over a closed
      // surface the parts outside cancel and the sum is the enclosed volume; inward winding would
      // make it negative. The plane and the quad lie in planes through the origin, so each of
      // their terms is 0.
      volume += glm::dot(a, glm::cross(b, d)) / 6;
    }
    // A closed surface wound outwards encloses its volume (tessellation loses a little).
    // Fewer segments round lose more.
    const float loss[] = {0.06f, 0.1f, 0.2f};
    // The allowance is a share of the expected volume: for the finest sphere, 6% of about 0.52, or
    // 0.03. For flat shapes it is 0, which leaves the small constant to absorb rounding.
    EXPECT_NEAR(volume, c.volume, c.volume * loss[detail] + 1e-5f);

    EXPECT_EQ(Primitives::Parse(Primitives::Name(c.type)), c.type);
  }
  EXPECT_FALSE(Primitives::Parse("Teapot").has_value());
}

TEST(PrimitivesTest, QuadReadsLeftToRightAlongXWithItsTopRowUp) {
  MeshData quad = Primitives::Quad();
  for (size_t i = 0; i < quad.positions.size(); ++i) {
    // The uv (0, 0) belongs to the corner at (-0.5, 0.5), the top left, and v grows downwards
    // while y grows upwards.
    EXPECT_NEAR(quad.positions[i].x, quad.uvs[i].x - 0.5f, 1e-6f);
    EXPECT_NEAR(quad.positions[i].y, 0.5f - quad.uvs[i].y, 1e-6f);
  }
}

TEST(MeshDataTest, ValidateNamesWhatIsWrong) {
  struct Case {
    const char* name;
    MeshData mesh;
    const char* fragment;
  };
  // A valid triangle. Each broken mesh is a copy of it with one thing changed, so the message can
  // come only from that change.
  MeshData triangle;
  triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.indices = {0, 1, 2};
  MeshData outOfRange = triangle;
  outOfRange.indices = {0, 1, 3};
  MeshData partial = triangle;
  partial.indices = {0, 1};
  MeshData normals = triangle;
  normals.normals = {{0, 0, 1}};
  MeshData nan = triangle;
  nan.positions[1].x = std::nanf("");
  const Case cases[] = {
      {"empty", MeshData{}, "no vertices"},
      {"index out of range", outOfRange, "index 2 is 3 but the mesh has 3 vertices"},
      {"partial triangle", partial, "whole number of triangles"},
      {"normal count", normals, "1 normals for 3 vertices"},
      {"not finite", nan, "vertex 1"},
  };
  EXPECT_EQ(triangle.Validate(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.mesh.Validate().find(c.fragment), std::string::npos) << c.mesh.Validate();
  }
}

TEST(MeshDataTest, RecalculatedNormalsFollowTheWindingAndAppendShiftsIndices) {
  MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.indices = {0, 1, 2};
  m.RecalculateNormals();
  // The edges run along +X and +Y, and X cross Y is +Z, so all three vertices get that normal.
  for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::distance(n, glm::vec3(0, 0, 1)), 0, 1e-6f);

  MeshData both = Primitives::Cube();
  both.Append(m);
  EXPECT_EQ(both.Validate(), "");
  // The cube has 24 vertices, four for each face, and the triangle adds 3. Its indices 0, 1, 2
  // must move up by 24, which makes the last one 26.
  EXPECT_EQ(both.positions.size(), 27u);
  EXPECT_EQ(both.indices.back(), 26u);
}

}  // namespace
}  // namespace engine
