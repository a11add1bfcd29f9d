/*
 * Selects at compile time, by value type, the code that names, reads, writes and copies a field.
 * Lists and records hand each element or field to its own codec, so nested types work without
 * extra code. They push a path part on the context before descending and pop it afterwards, which
 * is how an error deep inside names its place. Bad input is reported to the ReadContext and
 * reading goes on, so callers look at the context's errors rather than a return value. References
 * depend on the contexts: reading resolves them and cloning remaps them.
 */
#pragma once
// Field codecs: how a C++ value type is read from data, written as JSON and
// copied during a clone. One primary template covers the value kinds the assets
// use; Event and curve types add their own specialisations beside their class.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Ref.h"
#include "engine/reflect/Context.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Only declared here because TypeBuilder.h includes this header and defines both. Code that
// instantiates the reference or record codecs needs that header too.
template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& TypeOf();

// Types derived from Object are kept out even when they have Describe: fields point to them
// through Ref rather than holding them by value.
template <class T>
concept Record = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Describe(b); };

// Left undefined, so a field of an unsupported type fails to compile instead of being skipped at
// run time.
template <class V, class = void>
struct FieldCodec;

template <class V>
std::string CodecTypeName();

// Reads a JSON array of N numbers into `out`; reports a message otherwise.
bool ReadFloats(const json& value, float* out, int n, ReadContext& ctx);
/// Colours: [r,g,b] / [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const json& value, glm::vec4& out, ReadContext& ctx);

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  // Integers count as flags, 0 being false and anything else true. Other kinds, 1.0 included, are
  // errors and leave v unchanged.
  static void Read(bool& v, const json& j, ReadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int64_t>() != 0;
    else ctx.Error("expected a bool, got " + j.dump());
  }
  static json Write(const bool& v, WriteContext&) { return v; }
  static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

// bool is an integral type as well, but it has its own codec above and different rules.
template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldCodec<V> {
  static std::string Name() { return "int"; }
  static void Read(V& v, const json& j, ReadContext& ctx) {
    using Limits = std::numeric_limits<V>;
    // Two separate findings choose the message: not whole means the wrong kind of value, whole but
    // not fitting means out of range. v is assigned only when both hold.
    bool whole = true, fits = false;
    // Must be tested first: the JSON library also answers true to is_number_integer for unsigned
    // values, and one above the int64_t maximum would not survive the signed path. For uint8_t,
    // 300 fails 300 <= 255 and is reported as out of range (0 to 255).
    if (j.is_number_unsigned()) {
      fits = j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
    } else if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      // Signed and unsigned targets are compared separately so that a negative number is never
      // converted to unsigned before its sign is checked.
      if constexpr (std::is_signed_v<V>) fits = i >= static_cast<int64_t>(Limits::min()) && i <= static_cast<int64_t>(Limits::max());
      else fits = i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max());
    } else if (j.is_number_float()) {
      // A huge literal such as 1e53 parses as a double; casting one outside the type is
      // undefined, so the range is checked against 2^digits, which a double holds exactly.
      const double d = j.get<double>();
      // 3.0 is accepted as 3 and 2.5 is not. For int32_t the upper bound is 2^31, exclusive, so
      // 2147483647.0 fits and 2147483648.0 does not.
      whole = std::floor(d) == d;
      fits = whole && d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits);
    } else {
      whole = false;
    }
    if (!whole) ctx.Error("expected an integer, got " + j.dump());
    else if (!fits)
      ctx.Error(j.dump() + " is out of range (" + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) + ")");
    else if (j.is_number_float()) v = static_cast<V>(j.get<double>());
    else if (j.is_number_unsigned()) v = static_cast<V>(j.get<uint64_t>());
    else v = static_cast<V>(j.get<int64_t>());
  }
  static json Write(const V& v, WriteContext&) { return v; }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

template <class V>
  requires std::is_floating_point_v<V>
struct FieldCodec<V> {
  static std::string Name() { return "float"; }
  static void Read(V& v, const json& j, ReadContext& ctx) {
    if (j.is_number()) v = static_cast<V>(j.get<double>());
    else ctx.Error("expected a number, got " + j.dump());
  }
  static json Write(const V& v, WriteContext&) { return v; }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static void Read(std::string& v, const json& j, ReadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.Error("expected a string, got " + j.dump());
  }
  static json Write(const std::string& v, WriteContext&) { return v; }
  static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static std::string Name() {
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E));
    return info ? info->name : "enum";
  }
  // A number is taken directly, without consulting the name table, so an enum with no registered
  // names can still be read. A name needs the table, and an unknown one leaves v unchanged.
  static void Read(E& v, const json& j, ReadContext& ctx) {
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E));
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int64_t>());
    } else if (j.is_string() && info) {
      if (const int64_t* n = info->ValueOf(j.get<std::string>())) v = static_cast<E>(*n);
      else ctx.Error("unknown " + info->name + " value \"" + j.get<std::string>() + "\"");
    } else {
      ctx.Error("expected a " + Name() + " name or number, got " + j.dump());
    }
  }
  // Falls back to the number when the enum is unregistered or the value has no name. Read accepts
  // both forms, so either can be loaded again.
  static json Write(const E& v, WriteContext&) {
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E));
    auto n = static_cast<int64_t>(v);
    if (info)
      if (const std::string* name = info->NameOf(n)) return *name;
    return n;
  }
  static void Copy(E& d, const E& s, CloneContext&) { d = s; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string Name() { return "Vector" + std::to_string(N); }
  static void Read(V& v, const json& j, ReadContext& ctx) {
    // Only four-component vectors double as colours. "#FF0000" or [1,0,0] both give (1,0,0,1),
    // while a list of four goes to ReadFloats below.
    if constexpr (N == 4) {
      if (j.is_string() || (j.is_array() && j.size() == 3)) {
        ReadColor(j, v, ctx);
        return;
      }
    }
    ReadFloats(j, &v[0], N, ctx);
  }
  static json Write(const V& v, WriteContext&) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

/// Quaternions: [x,y,z,w], or {"euler":[x,y,z]} in degrees.
template <>
struct FieldCodec<glm::quat> {
  static std::string Name() { return "Quaternion"; }
  static void Read(glm::quat& q, const json& j, ReadContext& ctx);
  // Same x, y, z, w order as the list form Read expects; the euler form is for input only.
  static json Write(const glm::quat& q, WriteContext&) { return json::array({q.x, q.y, q.z, q.w}); }
  static void Copy(glm::quat& d, const glm::quat& s, CloneContext&) { d = s; }
};

/// Any JSON value, kept as it is (constant arguments of listeners and events).
template <>
struct FieldCodec<json> {
  static std::string Name() { return "any"; }
  static void Read(json& v, const json& j, ReadContext&) { v = j; }
  static json Write(const json& v, WriteContext&) { return v; }
  static void Copy(json& d, const json& s, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Name() { return "Ref<" + ReflectedNameOf(typeid(T)) + ">"; }
  // Null clears the reference. Text is handed to the context, which may resolve it after this
  // function has returned.
  static void Read(Ref<T>& r, const json& j, ReadContext& ctx) {
    if (j.is_null()) {
      r.Reset();
      return;
    }
    if (!j.is_string()) {
      ctx.Error("expected a reference (\"#id\", \"@asset\" or null), got " + j.dump());
      return;
    }
    // The callback holds r by reference, so the Ref must stay at the same address until the
    // context has run it. It also uses the object without a null test, so a context must report a
    // failed lookup instead of calling back.
    ctx.ResolveRef(j.get<std::string>(), TypeOf<T>(), [&r](Object* o) { r = Ref<T>::FromId(o->GetInstanceId()); });
  }
  // An empty reference, or one whose Get returns null, is written as JSON null, which Read turns
  // back into a cleared Ref.
  static json Write(const Ref<T>& r, WriteContext& ctx) {
    T* t = r.Get();
    if (!t) return nullptr;
    return ctx.DescribeRef(t);
  }
  // The clone's objects must be in the context's map before this runs. A target that is not found
  // there is taken to lie outside the cloned tree, and the copy keeps pointing at the original.
  static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
    Object* mapped = ctx.Find(s.Id());
    d = mapped ? Ref<T>::FromId(mapped->GetInstanceId()) : s;
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Name() { return "List<" + FieldCodec<V>::Name() + ">"; }
  static void Read(std::vector<V>& v, const json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + j.dump());
      return;
    }
    // Sized first: deferred reference fixups keep pointers into the elements.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // Makes an error in the third element of "levels" read "levels[2]". Each push needs its pop,
      // or later errors would carry a stale path.
      ctx.PushIndex(i);
      FieldCodec<V>::Read(v[i], j[i], ctx);
      ctx.PopField();
    }
  }
  static json Write(const std::vector<V>& v, WriteContext& ctx) {
    json a = json::array();
    for (auto& e : v) a.push_back(FieldCodec<V>::Write(e, ctx));
    return a;
  }
  // Goes element by element instead of assigning the vector, because references inside the
  // elements have to be remapped through ctx.
  static void Copy(std::vector<V>& d, const std::vector<V>& s, CloneContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(d[i], s[i], ctx);
  }
};

/// std::vector<bool> keeps its bits packed, so its elements cannot be read by reference.
template <>
struct FieldCodec<std::vector<bool>> {
  static std::string Name() { return "List<bool>"; }
  static void Read(std::vector<bool>& v, const json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + j.dump());
      return;
    }
    v.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      // Read into a real bool and stored afterwards. An element that fails to read stays false,
      // and the list keeps its full length.
      bool b = false;
      ctx.PushIndex(i);
      FieldCodec<bool>::Read(b, j[i], ctx);
      ctx.PopField();
      v[i] = b;
    }
  }
  static json Write(const std::vector<bool>& v, WriteContext&) {
    json a = json::array();
    for (bool b : v) a.push_back(b);
    return a;
  }
  static void Copy(std::vector<bool>& d, const std::vector<bool>& s, CloneContext&) { d = s; }
};

/// Records: plain structs with a Describe function, read field by field.
template <Record R>
struct FieldCodec<R> {
  static std::string Name() { return ReflectedNameOf(typeid(R)); }
  static void Read(R& r, const json& j, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected a " + Name() + " record (an object), got " + j.dump());
      return;
    }
    const TypeInfo& type = TypeOf<R>();
    // Driven by the keys in the data, so fields it leaves out keep their current values. An
    // unknown key is reported under its own path and the remaining keys are still read.
    for (auto& [key, value] : j.items()) {
      const FieldInfo* f = type.FindField(key);
      ctx.PushField(key);
      if (!f) ctx.Error("unknown field of " + type.name);
      else f->read(&r, value, ctx);
      ctx.PopField();
    }
  }
  static json Write(const R& r, WriteContext& ctx) {
    json o = json::object();
    // The field's stored function gets the record as an untyped pointer and casts it back to R, so
    // &r must be exactly the type that was described.
    TypeOf<R>().ForEachField([&](const FieldInfo& f) { o[f.name] = f.write(&r, ctx); });
    return o;
  }
  // Field by field for the same reason as lists: a Ref inside the record must go through its own
  // Copy.
  static void Copy(R& d, const R& s, CloneContext& ctx) {
    TypeOf<R>().ForEachField([&](const FieldInfo& f) { f.copy(&d, &s, ctx); });
  }
};

template <class V>
std::string CodecTypeName() {
  return FieldCodec<V>::Name();
}

}  // namespace engine
