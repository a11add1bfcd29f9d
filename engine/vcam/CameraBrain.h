#pragma once
// Sits on the rendering camera's object. Each late update it picks the live
// virtual camera, updates the enabled virtual cameras, and writes the live pose
// (or, after a change of live camera, a blend from the old pose to the new one)
// to its own transform, and its field of view to the Camera components at or under
// its object (those with no nearer brain of their own), so the camera draws through
// the live lens. OutputFieldOfView() and an output hook give the same to others.
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/vcam/CameraPose.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

enum class CameraBlendStyle : int {
  Cut = 0,        // the new camera at once
  EaseInOut = 1,  // slow start and end (smoothstep)
  Linear = 2,
};

class CameraBrain final : public Behaviour {
 public:
  static void Describe(TypeBuilder<CameraBrain>& t);

  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;  // = EaseInOut
  float defaultBlendTime = 0.5f;  // = 0.5 seconds; 0 cuts
  /// Blends and camera motion run on the unscaled clock (they go on while the game is paused). = false
  bool ignoreTimeScale = false;

  void LateUpdate() override;

  /// True from the frame the live camera changed until its blend has run its time.
  bool IsBlending() const { return blending_; }
  /// The live camera, or the one being blended away from.
  bool IsLive(const VirtualCamera& camera) const;
  /// The live camera; nullptr when no virtual camera is enabled.
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  /// 0 at a blend's start, 1 when it is done (1 also when none runs).
  float BlendProgress() const;

  /// What was last written to the transform.
  const CameraPose& OutputPose() const { return output_; }
  float OutputFieldOfView() const { return output_.fieldOfView; }
  /// Called after each output (for the rendering camera, on any branch of code
  /// that should not depend on this one); empty clears it.
  void SetOutputHook(std::function<void(const CameraPose&)> hook) { hook_ = std::move(hook); }

  void OnEnable() override;

 private:
  void BeginBlend(VirtualCamera* from, VirtualCamera* to);

  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> blendFrom_;  // empty when blending away from a frozen pose
  CameraPose fromPose_;           // the outgoing pose, kept fresh while its camera lives
  double blendElapsed_ = 0.0;
  double blendDuration_ = 0.0;
  CameraBlendStyle blendStyle_ = CameraBlendStyle::EaseInOut;
  bool blending_ = false;
  bool hasOutput_ = false;
  CameraPose output_;
  std::function<void(const CameraPose&)> hook_;
};

}  // namespace engine
