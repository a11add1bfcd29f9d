#pragma once
// A camera: a perspective view from its object along the object's forward (+Z), with
// +Y up and +X to the right of the picture, drawn into the window or into a
// RenderTexture. Every enabled camera on an active object draws each frame: those with
// a target texture first, then the window's, each group by `depth` (lower first; equal
// depths in the order they woke), so a camera of higher depth draws over one of lower.
//
// Under a CameraBrain (a virtual-camera rig, engine/vcam), the brain sets this camera's
// `fieldOfView` each frame while it has a live camera; the camera knows nothing of it.
//
// Screen points are pixels of the camera's target with the origin at the top-left, as
// the Input reports pointers; the window's size comes from the render module.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// Numbered as exported scene data numbers them.
enum class CameraClearFlags {
  SolidColor = 2,  // colour and depth cleared: backgroundColor behind everything
  Depth = 3,       // depth only: draws over the cameras before it
  Nothing = 4,     // neither
};

class Camera final : public Behaviour {
 public:
  static void Describe(TypeBuilder<Camera>& t);

  float fieldOfView = 60;                                  // = 60, vertical, degrees
  float nearClipPlane = 0.3f;                              // = 0.3
  float farClipPlane = 1000;                               // = 1000
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};           // = a dusk blue
  float depth = 0;                                         // = 0, draw order
  int cullingMask = -1;                                    // = every layer (bit per layer)
  Ref<RenderTexture> targetTexture;                        // = none: the window

  /// The first enabled camera tagged "MainCamera" on an active object, or null.
  static Camera* main();

  /// The target's size in pixels: the render texture's, or the window's.
  glm::ivec2 PixelSize() const;
  /// Width over height of the target.
  float aspect() const;
  /// World to eye (the eye looks along its -Z, so the camera's +Z becomes -Z).
  glm::mat4 worldToCameraMatrix() const;
  /// Eye to clip, OpenGL depth range, for the target's aspect.
  glm::mat4 projectionMatrix() const;
  /// The same projection for a target of another shape (width / height).
  glm::mat4 ProjectionFor(float aspect) const;

  /// The ray from the camera through a screen point, starting on the near plane.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  /// x, y: the screen point of a world point; z: its distance in front of the camera
  /// along the view direction (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The world point at screen (x, y) and distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  /// Wake order, for cameras of equal depth.
  uint64_t WakeOrder() const { return wakeOrder_; }
  void Awake() override;

 private:
  uint64_t wakeOrder_ = 0;
};

}  // namespace engine
