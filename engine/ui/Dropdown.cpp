/*
 * Keeps a chosen index into a list of option texts and builds the open list as temporary objects.
 * Show puts a full-window blocker and then the rows under the root canvas, each carrying a
 * DropdownListItem that points back here. A click on one comes back as Pick or Hide. list_ is the
 * only record of being open, and closing destroys the whole tree. Changes of the index go through
 * SetValueWithoutNotify, which clamps it and refreshes the caption, except in ClearOptions, which
 * sets 0 itself.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownListItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Gives back the RectTransform already there, which a cloned row may have, or adds one.
RectTransform& AddRect(GameObject& go) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  return rt ? *rt : *go.AddComponent<RectTransform>();
}

GameObject& Child(Runtime& rt, GameObject& parent, const char* name) {
  GameObject* go = rt.CreateGameObject(name, parent.scene());
  go->transform().SetParent(&parent.transform(), false);
  return *go;
}

}  // namespace

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
  t.Base<Selectable>();
  t.Field("options", &Dropdown::options);
  // Data writes value_ directly, past the clamping; Awake makes up for that without raising
  // onValueChanged.
  t.Field("value", &Dropdown::value_);
  t.Field("captionText", &Dropdown::captionText);
  t.Field("itemTemplate", &Dropdown::itemTemplate);
  t.Field("itemHeight", &Dropdown::itemHeight);
  t.Field("listColor", &Dropdown::listColor);
  t.Field("itemTextColor", &Dropdown::itemTextColor);
  t.Field("onValueChanged", &Dropdown::onValueChanged);
  t.Method("SetValue", &Dropdown::SetValue);
  t.Method("SelectedText", &Dropdown::SelectedText);
  t.Method("ClearOptions", &Dropdown::ClearOptions);
  t.Method("AddOptions", &Dropdown::AddOptions);
  t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
  t.Method("Show", &Dropdown::Show);
  t.Method("Hide", &Dropdown::Hide);
}

void Dropdown::Awake() {
  Selectable::Awake();
  SetValueWithoutNotify(value_);
}

// The list hangs under the canvas and not under this object, so it would stay on screen if it were
// not closed here.
void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

// Compares after clamping: with three options and index 2 chosen, SetValue(7) ends at 2 again and
// raises nothing.
void Dropdown::SetValue(int v) {
  const int old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

std::string Dropdown::SelectedText() const {
  return value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)] : std::string();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

// The index stays as it is, but the caption may need its text: after ClearOptions it is 0, so the
// first option added shows at once.
void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) caption->text = SelectedText();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

// Closes first, so that listeners of onValueChanged find the list shut and may open it again.
void Dropdown::Pick(int index) {
  Hide();
  SetValue(index);
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) Destroy(list);
  // Makes IsExpanded false at once, whenever the destroyed object really goes away.
  list_.Reset();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled()) return;
  Canvas* canvas = nullptr;
  // The loop does not stop at the first Canvas: the last one found is the topmost, whose children
  // can cover the whole window.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
  RectTransform* self = GetComponent<RectTransform>();
  if (!canvas || !self) {
    Log::Warning("Dropdown " + gameObject().name() + ": needs a RectTransform under a Canvas to open its list");
    return;
  }
  Runtime& rt = Runtime::Current();
  const glm::vec2 screen = UiSystem::CurrentScreenSize();
  const float canvasHeight = screen.y / canvas->ScaleFactor(screen);
  const PixelRect at = self->GetCanvasRect();
  const float rowHeight = itemHeight > 0 ? itemHeight : at.height;
  const float listHeight = rowHeight * static_cast<float>(options.size());
  float top = at.Bottom();
  // Positions grow downwards. On a canvas 1920 high, a control at y 1700 with height 80 and five
  // rows of 80 would reach 1780 + 400 = 2180, so the list starts at 1700 - 400 = 1300. If it fits
  // neither way it stays below and runs over the edge.
  if (top + listHeight > canvasHeight && at.y - listHeight >= 0) top = at.y - listHeight;

  // On top of everything else in the canvas: the last child of its root.
  GameObject& list = Child(rt, canvas->gameObject(), "Dropdown List");
  AddRect(list).StretchToParent();
  list_ = Ref<GameObject>(&list);

  // Made before the rows, so it lies behind them and gets only the clicks that miss them.
  GameObject& blocker = Child(rt, list, "Blocker");
  AddRect(blocker).StretchToParent();
  // Invisible, but it gives the pointer something to hit all over the window.
  blocker.AddComponent<UiImage>()->color = {0, 0, 0, 0};
  auto* closer = blocker.AddComponent<DropdownListItem>();
  closer->dropdown = Ref<Dropdown>(this);
  closer->index = -1;

  GameObject& items = Child(rt, list, "Items");
  RectTransform& itemsRect = AddRect(items);
  itemsRect.anchorMin = itemsRect.anchorMax = itemsRect.pivot = {0, 0};
  itemsRect.anchoredPosition = {at.x, top};
  itemsRect.sizeDelta = {at.width, listHeight};
  GameObject* rowTemplate = itemTemplate.Get();
  if (!rowTemplate) items.AddComponent<UiImage>()->color = listColor;

  const Text* caption = captionText.Get();
  // Rows copy the options as they are now; later changes to options do not reach a list that is
  // already open.
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* row = nullptr;
    if (rowTemplate) {
      row = rt.Instantiate(*rowTemplate, &items.transform(), false, items.scene());
      row->SetName("Item " + std::to_string(i));
      // A clone of an inactive template would otherwise stay hidden.
      row->SetActive(true);
      if (Text* label = row->GetComponentInChildren<Text>(true)) label->text = options[i];
      // Without a graphic on the row itself, only its visible parts would catch clicks.
      if (!row->GetComponent<Graphic>()) row->AddComponent<UiImage>()->color = {0, 0, 0, 0};
    } else {
      row = &Child(rt, items, ("Item " + std::to_string(i)).c_str());
      // The chosen row is shaded a little.
      row->AddComponent<UiImage>()->color = static_cast<int>(i) == value_ ? Color(0, 0, 0, 0.08f) : Color(0, 0, 0, 0);
      GameObject& labelObject = Child(rt, *row, "Label");
      RectTransform& labelRect = AddRect(labelObject);
      labelRect.StretchToParent();
      // Stretched to the row, so the size is a difference: a row height of 80 makes the label 40
      // units narrower than the row.
      labelRect.sizeDelta = {-2 * rowHeight * 0.25f, 0};
      auto* label = labelObject.AddComponent<Text>();
      label->raycastTarget = false;
      label->text = options[i];
      label->alignment = TextAnchor::MiddleLeft;
      label->wrap = false;
      label->color = itemTextColor;
      label->font = caption ? caption->font : Ref<FontAsset>();
      label->fontSize = caption ? caption->fontSize : rowHeight * 0.5f;
    }
    RectTransform& rowRect = AddRect(*row);
    // Anchored across the full width at the {0, 0} edge, so sizeDelta.x of 0 means as wide as the
    // list, and row i starts i row heights down.
    rowRect.anchorMin = {0, 0};
    rowRect.anchorMax = {1, 0};
    rowRect.pivot = {0, 0};
    rowRect.anchoredPosition = {0, rowHeight * static_cast<float>(i)};
    rowRect.sizeDelta = {0, rowHeight};
    auto* item = row->AddComponent<DropdownListItem>();
    item->dropdown = Ref<Dropdown>(this);
    item->index = static_cast<int>(i);
  }
}

}  // namespace engine
