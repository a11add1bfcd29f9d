#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint32_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound counter-clockwise about its vertices' normals, whatever order the
// generator met the corners in; generators then only need to get the corners right.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  glm::vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(face, normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat grid facing `normal` centred at `centre`, `size` along right (= normal x up) and up.
void AddFace(MeshData& m, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, glm::vec2 size,
             int cells) {
  glm::vec3 right = glm::cross(normal, up);
  auto base = static_cast<uint32_t>(m.positions.size());
  for (int row = 0; row <= cells; ++row) {
    for (int col = 0; col <= cells; ++col) {
      float s = static_cast<float>(col) / static_cast<float>(cells);
      float t = static_cast<float>(row) / static_cast<float>(cells);
      glm::vec3 p = centre + right * ((s - 0.5f) * size.x) + up * ((0.5f - t) * size.y);
      AddVertex(m, p, normal, {s, t});
    }
  }
  auto at = [&](int row, int col) { return base + static_cast<uint32_t>(row * (cells + 1) + col); };
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      AddTriangle(m, at(row, col), at(row + 1, col), at(row + 1, col + 1));
      AddTriangle(m, at(row, col), at(row + 1, col + 1), at(row, col + 1));
    }
  }
}

// One ring of a surface of revolution about Y: its radius, height, the (radial, y)
// direction of its normal, and its v texture coordinate.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;
  float v;
};

// Revolves a profile listed from top to bottom. Rings of radius 0 are poles: one
// triangle per segment there, never a degenerate one.
void AddLathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<uint32_t> ringStart;
  for (const ProfilePoint& p : profile) {
    ringStart.push_back(static_cast<uint32_t>(m.positions.size()));
    bool pole = p.radius <= 0;
    // A pole has one vertex per segment, mid-segment, so its normal and u belong to its
    // one triangle; other rings repeat their first vertex at u = 1 for the texture seam.
    int count = pole ? segments : segments + 1;
    for (int j = 0; j < count; ++j) {
      float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
      float angle = u * 2 * kPi;
      glm::vec3 radial(std::sin(angle), 0, std::cos(angle));
      glm::vec3 normal = radial * p.normal.x + glm::vec3(0, p.normal.y, 0);
      AddVertex(m, radial * p.radius + glm::vec3(0, p.y, 0), normal, {u, p.v});
    }
  }
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    uint32_t up = ringStart[r], low = ringStart[r + 1];
    bool upPole = profile[r].radius <= 0, lowPole = profile[r + 1].radius <= 0;
    if (upPole && lowPole) continue;
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      if (upPole) {
        AddTriangle(m, up + j, low + j, low + j + 1);
      } else if (lowPole) {
        AddTriangle(m, up + j, low + j, up + j + 1);
      } else {
        AddTriangle(m, up + j, low + j, low + j + 1);
        AddTriangle(m, up + j, low + j + 1, up + j + 1);
      }
    }
  }
}

// A flat disc at height y facing up (+Y) or down.
void AddDisc(MeshData& m, float y, float radius, bool facingUp, int segments) {
  glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
  uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
  auto first = static_cast<uint32_t>(m.positions.size());
  for (int j = 0; j <= segments; ++j) {
    float angle = static_cast<float>(j) / static_cast<float>(segments) * 2 * kPi;
    float x = std::sin(angle), z = std::cos(angle);
    AddVertex(m, {x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f - z * 0.5f});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    AddTriangle(m, centre, first + j, first + j + 1);
}

}  // namespace

MeshData Primitives::Cube() {
  MeshData m;
  struct Face {
    glm::vec3 normal, up;
  };
  const std::array<Face, 6> faces{{
      {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, -1}},
  }};
  for (const Face& f : faces) AddFace(m, f.normal * 0.5f, f.normal, f.up, {1, 1}, 1);
  return m;
}

MeshData Primitives::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(rings);
    float phi = v * kPi;
    profile.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi), {std::sin(phi), std::cos(phi)}, v});
  }
  profile.front().radius = profile.back().radius = 0;
  MeshData m;
  AddLathe(m, profile, segments);
  return m;
}

MeshData Primitives::Capsule(int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  std::vector<ProfilePoint> profile;
  // Two hemispheres of radius 0.5 whose centres sit at y = +-0.5; the band between the
  // two equator rings is the cylindrical middle.
  for (int cap = 0; cap < 2; ++cap) {
    float centreY = cap == 0 ? 0.5f : -0.5f;
    for (int i = 0; i <= ringsPerCap; ++i) {
      float phi = (static_cast<float>(cap) + static_cast<float>(i) / static_cast<float>(ringsPerCap)) * kPi / 2;
      float y = centreY + 0.5f * std::cos(phi);
      profile.push_back({0.5f * std::sin(phi), y, {std::sin(phi), std::cos(phi)}, (1 - y) / 2});
    }
  }
  profile.front().radius = profile.back().radius = 0;
  MeshData m;
  AddLathe(m, profile, segments);
  return m;
}

MeshData Primitives::Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  AddLathe(m, {{0.5f, 1, {1, 0}, 0}, {0.5f, -1, {1, 0}, 1}}, segments);
  AddDisc(m, 1, 0.5f, true, segments);
  AddDisc(m, -1, 0.5f, false, segments);
  return m;
}

MeshData Primitives::Cone(int segments) {
  segments = std::max(segments, 3);
  // Side normals lean up by the slope: (height, radius) normalised for height 1, radius 0.5.
  glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  MeshData m;
  AddLathe(m, {{0, 0.5f, n, 0}, {0.5f, -0.5f, n, 1}}, segments);
  AddDisc(m, -0.5f, 0.5f, false, segments);
  return m;
}

MeshData Primitives::Plane(int cells) {
  MeshData m;
  AddFace(m, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 10}, std::max(cells, 1));
  return m;
}

MeshData Primitives::Quad() {
  MeshData m;
  AddFace(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 1}, 1);
  return m;
}

MeshData Primitives::Head(int segments, int rings) {
  // Triangles whose middle faces within ~57 degrees of +Z make the face; they get their
  // own vertices with a flat projection, so a face picture is not stretched round.
  constexpr float kFaceCos = 0.55f;
  const float half = 0.5f * std::sqrt(1.0f - kFaceCos * kFaceCos);
  const MeshData sphere = Sphere(segments, rings);
  MeshData m;
  m.positions = sphere.positions;
  m.normals = sphere.normals;
  m.uvs = sphere.uvs;
  std::vector<uint32_t> face;
  for (size_t t = 0; t + 2 < sphere.indices.size(); t += 3) {
    const glm::vec3 middle = sphere.positions[sphere.indices[t]] + sphere.positions[sphere.indices[t + 1]] +
                             sphere.positions[sphere.indices[t + 2]];
    const bool onFace = glm::length(middle) > 1e-6f && glm::normalize(middle).z > kFaceCos;
    std::vector<uint32_t>& into = onFace ? face : m.indices;
    into.insert(into.end(), sphere.indices.begin() + static_cast<std::ptrdiff_t>(t),
                sphere.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  const auto skullCount = static_cast<uint32_t>(m.indices.size());
  for (uint32_t index : face) {
    const glm::vec3 p = sphere.positions[index];
    // Across the face's right (= normal x up = -X) and down its height.
    m.indices.push_back(AddVertex(m, p, sphere.normals[index], {0.5f - p.x / (2 * half), 0.5f - p.y / (2 * half)}));
  }
  m.subMeshes = {{0, skullCount}, {skullCount, static_cast<uint32_t>(face.size())}};
  return m;
}

bool Primitives::HasDetailLevels(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
         type == PrimitiveType::Cone;
}

MeshData Primitives::Create(PrimitiveType type, int detail) {
  if (HasDetailLevels(type) && (detail == 1 || detail == 2)) {
    const int segments = detail == 1 ? 12 : 8;
    switch (type) {
      case PrimitiveType::Sphere: return Sphere(segments, detail == 1 ? 8 : 6);
      case PrimitiveType::Capsule: return Capsule(segments, detail == 1 ? 3 : 2);
      case PrimitiveType::Cylinder: return Cylinder(segments);
      case PrimitiveType::Cone: return Cone(segments);
      default: break;
    }
  }
  switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Cone: return Cone();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Head: return Head();
  }
  return Cube();
}

namespace {
constexpr std::array<PrimitiveType, 8> kAllTypes{PrimitiveType::Cube,     PrimitiveType::Sphere,
                                                 PrimitiveType::Capsule,  PrimitiveType::Cylinder,
                                                 PrimitiveType::Cone,     PrimitiveType::Plane,
                                                 PrimitiveType::Quad,     PrimitiveType::Head};
}

const char* Primitives::Name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cone: return "Cone";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    case PrimitiveType::Head: return "Head";
  }
  return "Cube";
}

std::optional<PrimitiveType> Primitives::Parse(std::string_view name) {
  for (PrimitiveType t : kAllTypes)
    if (name == Name(t)) return t;
  return std::nullopt;
}

}  // namespace engine
