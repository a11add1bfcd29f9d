/*
 * Turns a property's text into a kind, component, field and channel, and back again. Parse tries
 * "active", then the three transform names, then a component field, so those names are taken
 * before a component could claim them. ToString needs a channel of 0 to 2 for the transform kinds,
 * since it indexes the axis letters with it.
 */
#include "engine/anim/AnimatedProperty.h"

#include <cctype>

#include <fmt/format.h>

namespace engine {
namespace {

// With allowScope a colon passes as well, so a name such as "game::Door" is accepted. The casts to
// unsigned char matter because isalpha and isalnum are undefined for negative char values.
bool IsIdentifier(std::string_view s, bool allowScope) {
  if (s.empty()) return false;
  const auto first = static_cast<unsigned char>(s.front());
  if (!(std::isalpha(first) || first == '_')) return false;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (!(std::isalnum(c) || c == '_' || (allowScope && c == ':'))) return false;
  }
  return true;
}

int AxisOf(std::string_view s) {
  if (s == "x") return 0;
  if (s == "y") return 1;
  if (s == "z") return 2;
  return -1;
}

int ChannelOf(std::string_view s) {
  if (s == "r" || s == "x") return 0;
  if (s == "g" || s == "y") return 1;
  if (s == "b" || s == "z") return 2;
  if (s == "a" || s == "w") return 3;
  return -1;
}

// Gives null for Active and Field; ToString uses that to tell them from the transform kinds.
const char* TransformName(AnimatedPropertyKind kind) {
  switch (kind) {
    case AnimatedPropertyKind::Position: return "position";
    case AnimatedPropertyKind::Rotation: return "rotation";
    case AnimatedPropertyKind::Scale: return "scale";
    default: return nullptr;
  }
}

}  // namespace

std::optional<AnimatedProperty> AnimatedProperty::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<AnimatedProperty> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };

  AnimatedProperty p;
  if (text == "active") {
    p.kind = AnimatedPropertyKind::Active;
    return p;
  }

  const size_t dot = text.find('.');
  const std::string_view head = text.substr(0, dot);
  // Without a dot the rest is empty, so a bare "position" gets the axis error below.
  const std::string_view rest = dot == std::string_view::npos ? "" : text.substr(dot + 1);

  for (auto kind : {AnimatedPropertyKind::Position, AnimatedPropertyKind::Rotation,
                    AnimatedPropertyKind::Scale}) {
    if (head != TransformName(kind)) continue;
    const int axis = AxisOf(rest);
    if (axis < 0)
      return fail(fmt::format("\"{0}\" is not a property; expected {1}.x, {1}.y or {1}.z", text,
                              TransformName(kind)));
    p.kind = kind;
    p.channel = axis;
    return p;
  }

  if (dot == std::string_view::npos || !IsIdentifier(head, true))
    return fail(fmt::format("\"{}\" is not a property; expected position/rotation/scale.x|y|z, "
                            "active, or <Component>.<field>", text));
  const size_t dot2 = rest.find('.');
  const std::string_view field = rest.substr(0, dot2);
  if (!IsIdentifier(field, false))
    return fail(fmt::format("\"{}\": \"{}\" is not a field name", text, field));
  p.kind = AnimatedPropertyKind::Field;
  p.component = std::string(head);
  p.field = std::string(field);
  // "Image.color.g" ends with component "Image", field "color" and channel 1. Anything after the
  // second dot is taken as one channel name, so "Image.color.g.x" fails on "g.x".
  if (dot2 != std::string_view::npos) {
    const std::string_view channel = rest.substr(dot2 + 1);
    p.channel = ChannelOf(channel);
    if (p.channel < 0)
      return fail(fmt::format("\"{}\": \"{}\" is not a channel; expected r, g, b, a or x, y, z, w",
                              text, channel));
  }
  return p;
}

// A field's channel is written with colour letters whatever was read: "Foo.offset.x" comes back as
// "Foo.offset.r", which parses to the same channel 0.
std::string AnimatedProperty::ToString() const {
  static const char* const kAxes = "xyz";
  static const char* const kChannels = "rgba";
  if (kind == AnimatedPropertyKind::Active) return "active";
  if (const char* name = TransformName(kind)) return fmt::format("{}.{}", name, kAxes[channel]);
  if (channel < 0) return fmt::format("{}.{}", component, field);
  return fmt::format("{}.{}.{}", component, field, kChannels[channel]);
}

}  // namespace engine
