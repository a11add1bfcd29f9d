#pragma once
// TypeOf<T>() registers T on first use by calling T::Describe(TypeBuilder<T>&),
// where the type lists its base, fields and operations:
//
//   static void Describe(engine::TypeBuilder<GameManager>& t) {
//     t.Base<GenericMBSingletone<GameManager>>();
//     t.Field("_coins", &GameManager::_coins);
//     t.Method("LevelCompleted", &GameManager::LevelCompleted);
//   }
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/reflect/Codec.h"

namespace engine {

class Component;
class ScriptableObject;

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };

namespace detail {
/// Inside a catch block: logs what an operation called by name threw, naming
/// the type, the object and the operation, and counts it as an error in ctx.
void OperationThrew(Object* self, const std::string& operation, ReadContext& ctx);

// Components carry kIsComponent and assets kIsAsset (inherited statics), so this
// needs no complete engine types. A step counts as overridden when &T::Step is
// no longer Component's own.
template <class T>
void FillFlags(TypeInfo& ti) {
  if constexpr (requires { T::kIsComponent; }) {
    ti.isComponent = true;
    ti.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ti.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    ti.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  }
  if constexpr (requires { T::kIsAsset; }) ti.isAsset = true;
}

template <class Sig>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
  using Class = C;
  using Return = R;
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeInfo& Info() { return info_; }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &TypeOf<B>();
    return *this;
  }

  template <class V, class C>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = CodecTypeName<V>();
    f.read = [member](void* self, const json& j, ReadContext& ctx) { FieldCodec<V>::Read(Self(self)->*member, j, ctx); };
    f.write = [member](const void* self, WriteContext& ctx) -> json {
      return FieldCodec<V>::Write(Self(const_cast<void*>(self))->*member, ctx);
    };
    f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
      FieldCodec<V>::Copy(Self(dst)->*member, Self(const_cast<void*>(src))->*member, ctx);
    };
    f.address = [member](void* self) -> void* { return &(Self(self)->*member); };
    f.valueType = typeid(V);
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Runs the type's late update before (negative) or after (positive) the types of
  /// order 0, lower first; equal orders keep their wake order.
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  /// Marks the field just added as holding resource paths ("audio/Tap", a level
  /// template's name): data that names a missing file is an error when read.
  TypeBuilder& ResourcePaths() {
    FieldInfo& f = info_.fields.back();
    f.read = [read = std::move(f.read)](void* self, const json& j, ReadContext& ctx) {
      read(self, j, ctx);
      ctx.CheckResourcePaths(j);
    };
    return *this;
  }

  /// Marks the field just added as run-time state that only the program's own code
  /// sets (progress read from the save, the game's state). Data that names it (an
  /// asset, a template, an override, an animation clip) gets an error at its file,
  /// object and field, and the value is left alone; automation still reads it.
  TypeBuilder& RunTime() {
    FieldInfo& f = info_.fields.back();
    f.runTime = true;
    f.read = [type = info_.name](void*, const json&, ReadContext& ctx) {
      ctx.Error("run-time state of " + type + ": the game sets it, data cannot");
    };
    return *this;
  }

  /// A field reached through a getter and a setter (for values that must react
  /// to being set, such as a behaviour's enabled flag).
  template <class V>
  TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = CodecTypeName<V>();
    f.read = [getter, setter](void* self, const json& j, ReadContext& ctx) {
      T* t = Self(self);
      V v = (t->*getter)();
      FieldCodec<V>::Read(v, j, ctx);
      (t->*setter)(v);
    };
    f.write = [getter](const void* self, WriteContext& ctx) -> json {
      return FieldCodec<V>::Write((Self(const_cast<void*>(self))->*getter)(), ctx);
    };
    f.copy = [getter, setter](void* dst, const void* src, CloneContext&) {
      (Self(dst)->*setter)((Self(const_cast<void*>(src))->*getter)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class M>
  TypeBuilder& Method(std::string name, M fn) {
    using Traits = detail::MethodTraits<M>;
    using Args = typename Traits::Args;
    using R = typename Traits::Return;
    MethodInfo m;
    m.name = std::move(name);
    m.returnsValue = !std::is_void_v<R>;
    AddParamNames<Args>(m, std::make_index_sequence<Traits::arity>{});
    m.invoke = [fn, op = m.name](Object* self, const std::vector<json>& args, ReadContext& ctx) -> json {
      if (args.size() != Traits::arity) {
        ctx.Error("expects " + std::to_string(Traits::arity) + " argument(s), got " + std::to_string(args.size()));
        return nullptr;
      }
      Args values{};
      ReadArgs(values, args, ctx, std::make_index_sequence<Traits::arity>{});
      if (ctx.ErrorCount() > 0) return nullptr;
      T* target = static_cast<T*>(self);
      try {
        if constexpr (std::is_void_v<R>) {
          std::apply([&](auto&... a) { (target->*fn)(a...); }, values);
          return nullptr;
        } else {
          WriteContext wc;
          using RV = std::decay_t<R>;
          RV result = std::apply([&](auto&... a) -> R { return (target->*fn)(a...); }, values);
          return FieldCodec<RV>::Write(result, wc);
        }
      } catch (...) {
        detail::OperationThrew(self, op, ctx);
        return nullptr;
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  static T* Self(void* self) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(self));
    else return static_cast<T*>(self);
  }
  template <class Args, size_t... I>
  static void AddParamNames(MethodInfo& m, std::index_sequence<I...>) {
    (m.parameterTypes.push_back(CodecTypeName<std::tuple_element_t<I, Args>>()), ...);
  }
  template <class Args, size_t... I>
  static void ReadArgs(Args& values, const std::vector<json>& args, ReadContext& ctx, std::index_sequence<I...>) {
    ((ctx.PushField("arg" + std::to_string(I)),
      FieldCodec<std::tuple_element_t<I, Args>>::Read(std::get<I>(values), args[I], ctx), ctx.PopField()),
     ...);
  }

  TypeInfo& info_;
};

template <class T>
struct HasTypeName : std::false_type {};
template <class T>
  requires requires { T::kTypeName; }
struct HasTypeName<T> : std::true_type {};

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo* info = [] {
    std::string name;
    if constexpr (HasTypeName<T>::value) name = T::kTypeName;
    else name = ReflectedNameOf(typeid(T));
    TypeInfo& ti = TypeRegistry::Instance().Add(typeid(T), name);
    ti.isObject = std::is_base_of_v<Object, T>;
    detail::FillFlags<T>(ti);
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      ti.factory = []() -> Object* { return new T(); };
    }
    if constexpr (Describable<T>) {
      TypeBuilder<T> builder(ti);
      T::Describe(builder);
    }
    return &ti;
  }();
  return *info;
}

/// Registers an enumeration's names, for data that names values.
template <class E>
void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  EnumInfo& info = TypeRegistry::Instance().AddEnum(typeid(E), std::move(name));
  if (!info.values.empty()) return;
  for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
}

}  // namespace engine
