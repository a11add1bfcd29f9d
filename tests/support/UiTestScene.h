#pragma once
// A small UI scene built in code for the UI tests: a runtime with the UI module, the
// real assets (font, sprites), helpers for canvases and anchored elements, and pointer
// gestures fed through the Input as a backend would, one frame per step.
#include <string>

#include <glm/vec2.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace palvo_test {

inline engine::RuntimeOptions UiOptions() {
  engine::RuntimeOptions o;
  o.assetsDir = PALVO_ASSETS_DIR;
  o.seed = 7;
  return o;
}

class UiTestScene {
 public:
  UiTestScene() : t(UiOptions()), ui(engine::InstallUi(t.rt)) {}

  /// A root canvas; the UI's window is 540 x 960 unless a test says otherwise.
  engine::GameObject* Canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* go = t.rt.CreateGameObject(name);
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
  }

  /// An element under `parent` with a RectTransform: by default a centred box.
  engine::GameObject* Element(engine::GameObject* parent, const std::string& name, glm::vec2 position = {0, 0},
                              glm::vec2 size = {100, 100}, glm::vec2 anchorMin = {0.5f, 0.5f},
                              glm::vec2 anchorMax = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* go = t.rt.CreateGameObject(name);
    go->transform().SetParent(&parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    return go;
  }

  /// An element with an Image, which makes it a raycast target.
  engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, glm::vec2 position = {0, 0},
                            glm::vec2 size = {100, 100}) {
    engine::GameObject* go = Element(parent, name, position, size);
    go->AddComponent<engine::UiImage>();
    return go;
  }

  // Window pixels, one frame per call.
  void Down(glm::vec2 p, int id = 0) { Step([&] { t.rt.GetInput().PointerDown(id, p); }); }
  void Move(glm::vec2 p, int id = 0) { Step([&] { t.rt.GetInput().PointerMove(id, p); }); }
  void Up(glm::vec2 p, int id = 0) { Step([&] { t.rt.GetInput().PointerUp(id, p); }); }
  void Tap(glm::vec2 p, int id = 0) {
    Down(p, id);
    Up(p, id);
  }
  /// Down at `from`, moves in `steps` frames to `to`, up there.
  void Swipe(glm::vec2 from, glm::vec2 to, int steps = 6, int id = 0) {
    Down(from, id);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
    Up(to, id);
  }
  template <class F>
  void Step(F&& feed) {
    feed();
    t.Frames(1);
  }

  TestRuntime t;
  engine::UiSystem& ui;
};

}  // namespace palvo_test
