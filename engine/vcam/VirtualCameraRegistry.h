#pragma once
// The enabled virtual cameras of one run, for the brain to choose from. Cameras
// add themselves when enabled and leave when disabled (which destruction does
// first), so the list never holds a dead camera.
#include <cstdint>
#include <vector>

namespace engine {

class VirtualCamera;

class VirtualCameraRegistry {
 public:
  /// The current run's registry.
  static VirtualCameraRegistry& Current();

  /// Adds (or moves to the most recent place) `camera`; returns its stamp.
  uint64_t Enable(VirtualCamera& camera);
  void Disable(VirtualCamera& camera);
  /// A fresh stamp for an enabled camera that asks to go first among equals.
  uint64_t NextStamp() { return ++counter_; }

  const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }
  /// Highest priority, then most recent stamp; nullptr when none is enabled.
  VirtualCamera* Best() const;

 private:
  std::vector<VirtualCamera*> cameras_;
  uint64_t counter_ = 0;
};

}  // namespace engine
