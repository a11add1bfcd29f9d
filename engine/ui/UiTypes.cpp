/*
 * Calls TypeOf for the UI module's components, their shared bases Graphic and Selectable, and the
 * Sprite and FontAsset assets, discarding each result because the call itself does the
 * registering. A UI type left out of the list stays unknown to data until some other code asks for
 * it, so a new one needs its line here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/render/FontAsset.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CoinFlyEffect.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/DropdownListItem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine {

void RegisterUiTypes() {
  TypeOf<Canvas>();
  TypeOf<RectTransform>();
  TypeOf<CanvasGroup>();
  TypeOf<RectMask>();
  TypeOf<Graphic>();
  TypeOf<UiImage>();
  TypeOf<RawImage>();
  TypeOf<Text>();
  TypeOf<Selectable>();
  TypeOf<Button>();
  TypeOf<Toggle>();
  TypeOf<Slider>();
  TypeOf<Dropdown>();
  TypeOf<DropdownListItem>();
  TypeOf<InputField>();
  TypeOf<Joystick>();
  TypeOf<ScrollSnap>();
  TypeOf<CoinFlyEffect>();
  TypeOf<Sprite>();
  TypeOf<FontAsset>();
}

}  // namespace engine
