#pragma once
// Physics layers by name. A mask has bit n set for layer n. The names come from the
// physics settings asset (config/physics_settings.json) when the run has one; without
// it the built-in names stand: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI".
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct LayerMask {
  int value = 0;

  LayerMask() = default;
  LayerMask(int mask) : value(mask) {}
  operator int() const { return value; }

  /// The mask of the named layers. An unknown name is logged as an error and adds nothing.
  static int GetMask(const std::vector<std::string>& layerNames);
  template <class... Names>
    requires(sizeof...(Names) > 0 && (std::is_convertible_v<Names, std::string_view> && ...))
  static int GetMask(Names&&... names) {
    return GetMask(std::vector<std::string>{std::string(std::string_view(names))...});
  }
  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view layerName);
  /// The layer's name; empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int layer);
};

/// In data a mask is its number.
template <>
struct FieldCodec<LayerMask> {
  static std::string Name() { return "LayerMask"; }
  static void Read(LayerMask& m, const json& j, ReadContext& ctx) { FieldCodec<int>::Read(m.value, j, ctx); }
  static json Write(const LayerMask& m, WriteContext&) { return m.value; }
  static void Copy(LayerMask& d, const LayerMask& s, CloneContext&) { d = s; }
};

}  // namespace engine
