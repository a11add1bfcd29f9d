/*
 * Passes a click back to the dropdown that made the item: a row picks its index, while a negative
 * index closes the list and leaves the value alone.
 */
#include "engine/ui/DropdownListItem.h"

#include "engine/ui/Dropdown.h"

namespace engine {

void DropdownListItem::Describe(TypeBuilder<DropdownListItem>& t) {
  t.Base<Behaviour>();
  t.Field("dropdown", &DropdownListItem::dropdown);
  t.Field("index", &DropdownListItem::index);
}

void DropdownListItem::OnPointerClick(const PointerEventData&) {
  Dropdown* d = dropdown.Get();
  if (!d) return;
  if (index < 0) d->Hide();
  else d->Pick(index);
}

}  // namespace engine
