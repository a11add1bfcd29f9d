#pragma once
// The UI image, named "Image" in data: a sprite (or a plain colour without one) drawn
// over the element's rect.
//   Simple  the sprite stretched over the rect (or fitted, with preserveAspect).
//   Sliced  nine-slice: the sprite's border keeps its size, edges and centre stretch.
//   Filled  a part of the sprite by fillAmount (0..1): Horizontal (origin 0 left,
//           1 right), Vertical (0 bottom, 1 top) or Radial360 (a sweep about the
//           centre from origin 0 bottom, 1 right, 2 top, 3 left; clockwise or not).
// Radial fills are drawn as thin columns (at most 3 pixels wide), since UI quads are
// rectangles.
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage final : public Graphic {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Describe(TypeBuilder<UiImage>& t);

  Ref<Sprite> sprite;                        // = none: a plain colour
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;               // Simple and Filled: fit the sprite's aspect
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;                      // = 1, 0..1
  int fillOrigin = 0;                        // see above
  bool fillClockwise = true;                 // Radial360
  float pixelsPerUnitMultiplier = 1;         // Sliced: border pixels per canvas unit

  /// Sizes the element to the sprite's pixel size (one canvas unit per pixel).
  void SetNativeSize();

  void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) override;
};

}  // namespace engine
