#pragma once
// A scene: a named set of root objects. The runtime keeps three kinds: loaded
// scenes (updated), the persistent scene (objects kept across loads), and hidden
// holding scenes (templates, scenes being loaded) whose objects never wake.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class Scene {
 public:
  std::string name;
  std::string path;  // asset path it came from, "" when made in code
  int buildIndex = -1;
  /// Live scenes wake and update their objects; holding scenes do not.
  bool live = false;
  bool isLoaded = false;
  /// The scene's settings block from its file (render settings and such).
  nlohmann::json settings = nlohmann::json::object();

  const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }
  bool IsValid() const { return isLoaded; }

  std::vector<GameObject*> roots;
};

}  // namespace engine
