#pragma once
// AssetRef<T>: a field naming an asset ("@templates/player/Player_10") that is loaded
// the first time the program asks for it rather than when the data naming it is read.
// A catalogue names dozens of templates of which a run wears one or two; reading them
// all at start was most of the start's cost.
//
// Copies share one slot, so the asset is loaded once however many copies ask. A missing
// or broken target is reported once, at first use, with the file and field that named
// it (the same message an eager reference gives when its file is read), and
// AssetDatabase::ValidateAll loads every slot read so far, so validation still sees
// every broken one. Once loaded it behaves as a Ref<T>: a weak handle to the object.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/object/Ref.h"
#include "engine/reflect/Codec.h"

namespace engine {

class AssetDatabase;

/// What one "@path" of data became; shared by the copies of the field holding it.
class AssetSlot {
 public:
  AssetSlot(std::string path, const TypeInfo& expected, DataLocation from)
      : path_(std::move(path)), expected_(&expected), from_(std::move(from)) {}
  /// An object the program set itself: already there, nothing to load.
  explicit AssetSlot(Object* object) : tried_(true), id_(object ? object->GetInstanceId() : ObjectId{}) {}

  /// The object, loading it through the current run's asset database on the first call;
  /// nullptr when the target is missing or broken (reported once) or has been destroyed.
  Object* Get();
  /// Loads through `db` whether or not it was tried before, reporting a broken target at
  /// the field that named it (validation).
  Object* Check(AssetDatabase& db);

  const std::string& Path() const { return path_; }
  const DataLocation& From() const { return from_; }
  /// Whether loading was tried (or the object was set by the program).
  bool Tried() const { return tried_; }
  ObjectId Id() const { return id_; }

 private:
  Object* Load(AssetDatabase& db);

  std::string path_;  // resource path without the '@'; empty for an object set by the program
  const TypeInfo* expected_ = nullptr;
  DataLocation from_;
  bool tried_ = false;
  ObjectId id_;
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  AssetRef(T* object) {
    if (object) slot_ = std::make_shared<AssetSlot>(static_cast<Object*>(object));
  }

  /// The asset, loaded on first use; nullptr when none is named or it cannot be loaded.
  /// Valid within the current call only.
  T* Get() const { return slot_ ? static_cast<T*>(slot_->Get()) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  /// The resource path the data named; empty when the program set the object itself.
  const std::string& Path() const {
    static const std::string none;
    return slot_ ? slot_->Path() : none;
  }
  /// Whether loading was tried yet (it is not until Get or validation asks).
  bool Tried() const { return slot_ && slot_->Tried(); }
  void Reset() { slot_.reset(); }

  const std::shared_ptr<AssetSlot>& Slot() const { return slot_; }
  static AssetRef FromSlot(std::shared_ptr<AssetSlot> slot) {
    AssetRef r;
    r.slot_ = std::move(slot);
    return r;
  }

 private:
  std::shared_ptr<AssetSlot> slot_;
};

namespace detail {
/// Reads "@path" or null into a slot; other values are errors. Lists the slot with the
/// current run's asset database so that validation loads it.
bool ReadAssetSlot(std::shared_ptr<AssetSlot>& slot, const json& j, const TypeInfo& expected, ReadContext& ctx);
json WriteAssetSlot(const std::shared_ptr<AssetSlot>& slot, WriteContext& ctx);
/// Shares the slot, unless the program set an object inside the cloned tree: then the copy's.
std::shared_ptr<AssetSlot> CopyAssetSlot(const std::shared_ptr<AssetSlot>& slot, CloneContext& ctx);
}  // namespace detail

template <class T>
struct FieldCodec<AssetRef<T>> {
  static std::string Name() { return "AssetRef<" + ReflectedNameOf(typeid(T)) + ">"; }
  static void Read(AssetRef<T>& r, const json& j, ReadContext& ctx) {
    std::shared_ptr<AssetSlot> slot = r.Slot();
    if (detail::ReadAssetSlot(slot, j, TypeOf<T>(), ctx)) r = AssetRef<T>::FromSlot(std::move(slot));
  }
  static json Write(const AssetRef<T>& r, WriteContext& ctx) { return detail::WriteAssetSlot(r.Slot(), ctx); }
  static void Copy(AssetRef<T>& d, const AssetRef<T>& s, CloneContext& ctx) {
    d = AssetRef<T>::FromSlot(detail::CopyAssetSlot(s.Slot(), ctx));
  }
};

}  // namespace engine
