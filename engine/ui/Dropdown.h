#pragma once
// A drop-down list of text options. The caption shows the chosen option; a click opens
// a list of every option below the control (above it when there is no room below), on
// top of its canvas, and a click on a row picks it and closes the list; a click beside
// the list closes it. Picking another option than the current one raises
// onValueChanged with its index.
//
// Rows are clones of itemTemplate (an object, usually an inactive child, with a Text
// somewhere in it for the option) when one is set; otherwise plain rows with the
// caption's font are made.
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/object/GameObject.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown final : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Dropdown>& t);

  std::vector<std::string> options;
  Ref<Text> captionText;               // = none
  Ref<GameObject> itemTemplate;        // = none: plain rows
  float itemHeight = 0;                // = 0: the control's own height (canvas units)
  Color listColor{1, 1, 1, 1};         // plain rows: background
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
  Event<int> onValueChanged;

  int value() const { return value_; }
  /// Chooses an option (clamped to the list); raises onValueChanged when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  /// The chosen option's text, "" without options.
  std::string SelectedText() const;

  void ClearOptions();
  void AddOptions(const std::vector<std::string>& more);
  /// Shows the chosen option in the caption.
  void RefreshShownValue();

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  /// A row was clicked.
  void Pick(int index);

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace engine
