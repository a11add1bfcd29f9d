/*
 * Turns "@path" references into slots that load their asset when first asked for. ReadAssetSlot
 * builds a slot and lists it with the run's database. Get loads at most once and afterwards
 * resolves the stored id, while Check lets validation load again. Copies share a slot, so they
 * share its one attempt and its result.
 */
#include "engine/assets/AssetRef.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

Object* AssetSlot::Get() {
  if (tried_) return ResolveObject(id_);
  Runtime* rt = Runtime::CurrentOrNull();
  // tried_ stays false here, so the slot can still load once a runtime exists.
  if (!rt) return nullptr;  // nothing to load through; a later call in a run may
  if (!rt->HasAssets()) {
    tried_ = true;
    Log::Error("asset " + AssetError{from_.file, from_.where, "reference \"@" + path_ + "\": this run has no assets"}.ToString());
    return nullptr;
  }
  return Load(rt->Assets());
}

Object* AssetSlot::Check(AssetDatabase& db) {
  // An empty path means the program set the object; expected_ is null then, so Load must not be
  // reached.
  if (path_.empty()) return ResolveObject(id_);
  return Load(db);
}

Object* AssetSlot::Load(AssetDatabase& db) {
  // Set before db.Load, so a Get on this slot from inside that load does not start a second one.
  tried_ = true;
  Object* o = db.Load(path_, *expected_);
  if (!o) {
    id_ = {};
    // Word for word what an eager reference says when its file is read.
    db.Report({from_.file, from_.where, "reference \"@" + path_ + "\": no " + expected_->name + " asset there"});
    return nullptr;
  }
  id_ = o->GetInstanceId();
  return o;
}

namespace detail {

// False tells the codec to leave the field as it was. A new value replaces the pointer and never
// edits the old slot, which other copies may hold.
bool ReadAssetSlot(std::shared_ptr<AssetSlot>& slot, const json& j, const TypeInfo& expected, ReadContext& ctx) {
  if (j.is_null()) {
    slot.reset();
    return true;
  }
  if (!j.is_string()) {
    ctx.Error("expected an asset reference (\"@asset\" or null), got " + j.dump());
    return false;
  }
  const std::string& text = j.get_ref<const std::string&>();
  if (text.empty()) return false;  // as Ref<T>: an empty text leaves the field alone
  if (text[0] != '@') {
    ctx.Error("reference \"" + text + "\" must name an asset (@path): this field is loaded when first used");
    return false;
  }
  slot = std::make_shared<AssetSlot>(text.substr(1), expected, ctx.Location());
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && rt->HasAssets()) rt->Assets().KeepForValidation(slot);
  return true;
}

json WriteAssetSlot(const std::shared_ptr<AssetSlot>& slot, WriteContext& ctx) {
  if (!slot) return nullptr;
  // Writing names the asset and loads nothing.
  if (!slot->Path().empty()) return "@" + slot->Path();
  Object* o = slot->Get();
  return o ? json(ctx.DescribeRef(o)) : json(nullptr);
}

// Slots with a path stay shared even in a clone.
std::shared_ptr<AssetSlot> CopyAssetSlot(const std::shared_ptr<AssetSlot>& slot, CloneContext& ctx) {
  if (slot && slot->Path().empty())
    if (Object* mapped = ctx.Find(slot->Id())) return std::make_shared<AssetSlot>(mapped);
  return slot;
}

}  // namespace detail
}  // namespace engine
