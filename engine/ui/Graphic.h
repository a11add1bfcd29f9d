#pragma once
// Base of every visible UI element: a colour, whether it catches pointers, and the
// quads it draws for its rect. Subclasses: UiImage ("Image"), RawImage, Text.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/Color.h"
#include "engine/render/UiQuad.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  static void Describe(TypeBuilder<Graphic>& t);

  Color color{1, 1, 1, 1};  // = white
  /// = true: pointers that land on it stop here (even when it is fully transparent).
  bool raycastTarget = true;

  /// The colour the quads carry: color times the tint of a control's transition.
  Color DrawColor() const { return color * tint_; }
  /// Set by Selectable transitions; not saved.
  void SetTint(Color tint) { tint_ = tint; }
  Color Tint() const { return tint_; }

  /// Appends the quads of this graphic for ctx.rect, in draw order.
  virtual void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) = 0;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace engine
