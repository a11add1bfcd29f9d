#pragma once
// The project's physics settings, a configuration asset read by InstallPhysics from
// config/physics_settings.json when the run has assets and the file is there:
//
//   {"type": "PhysicsSettings", "fields": {
//     "gravity": [0, -9.81, 0],
//     "layers": [{"layer": 0, "name": "Default"}, {"layer": 10, "name": "Boulder"}],
//     "ignoredCollisions": [{"a": 10, "b": 8}]   // pairs of layers that do NOT collide
//   }}
//
// Every pair of layers collides unless listed in ignoredCollisions (contacts and
// triggers alike). `layers` names every named layer, the built-in ones included;
// unnamed layers still work by number.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/ScriptableObject.h"

namespace engine {

class PhysicsSettings : public ScriptableObject {
 public:
  struct LayerName {
    int layer = 0;
    std::string name;
    static void Describe(TypeBuilder<LayerName>& t);
  };
  struct LayerPair {
    int a = 0;
    int b = 0;
    static void Describe(TypeBuilder<LayerPair>& t);
  };

  static void Describe(TypeBuilder<PhysicsSettings>& t);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // = (0, -9.81, 0)
  std::vector<LayerName> layers;          // empty: the built-in names
  std::vector<LayerPair> ignoredCollisions;
  bool queriesHitTriggers = true;  // = true: raycasts hit triggers unless told otherwise
};

}  // namespace engine
