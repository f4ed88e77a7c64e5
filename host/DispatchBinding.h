// Binds a dispatch table entry to a control's member function. The parameter declarations of the
// function give the conversion of each argument (the host conversions, so a value that overflows
// or does not convert fails the call with that error before the control is touched), whether it
// is passed by reference and so written back, and its type; an entry adds only what C++ cannot
// say: the member's name, dispatch id and description, the parameter names, the defaults of
// optional parameters, and the automation type where the C++ type leaves it open (a Flag is a
// 16-bit integer to C++, an enumeration a 32-bit one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Dispatch.h"
#include "host/Font.h"
#include "host/Picture.h"

namespace corvane::host::bind {

// One parameter as an entry declares it. Without a type, the C++ type gives it: std::string a
// String, int16_t an Integer, int32_t a Long, Variant a Variant, ObjectRef an Object. With a
// default, the parameter is optional.
struct Param {
    Param(const char* name) : name(name) {}
    Param(const char* name, ParamType type) : name(name), type(type) {}
    Param(const char* name, Variant def)
        : name(name), optional(true), defaultValue(std::move(def)) {}
    Param(const char* name, ParamType type, Variant def)
        : name(name), type(type), optional(true), defaultValue(std::move(def)) {}

    std::string name;
    std::optional<ParamType> type;
    bool optional = false;
    Variant defaultValue;
};

namespace detail {

template <class>
inline constexpr bool unsupportedType = false;

// A parameter the function takes as a non-const reference is one it may change: the caller's
// argument is passed by reference and receives the change.
template <class A>
inline constexpr bool isByRef =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// The automation type a C++ type stands for when the entry names none.
template <class V>
constexpr ParamType naturalType() {
    if constexpr (std::is_same_v<V, std::string>) {
        return ParamType::String;
    } else if constexpr (std::is_same_v<V, int16_t>) {
        return ParamType::Integer;
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return ParamType::Long;
    } else if constexpr (std::is_same_v<V, Variant>) {
        return ParamType::Variant;
    } else if constexpr (std::is_same_v<V, ObjectRef>) {
        return ParamType::Object;
    } else if constexpr (std::is_same_v<V, PictureRef>) {
        return ParamType::Picture;
    } else if constexpr (std::is_same_v<V, FontRef>) {
        return ParamType::Font;
    } else {
        static_assert(unsupportedType<V>, "no automation type for this C++ type");
    }
}

constexpr bool isEnum(ParamType t) {
    return t == ParamType::ThemeEnum || t == ParamType::ImageSizeEnum;
}

// Whether an argument of automation type t can be handed to a C++ parameter of type V, and a
// result of type V be returned as t. A 16-bit result may stand for an enumeration (it is
// returned as a Long), a 16-bit parameter may not (the argument would be narrowed unchecked).
template <class V>
constexpr bool fits(ParamType t, bool result) {
    if constexpr (std::is_same_v<V, int16_t>) {
        return t == ParamType::Integer || t == ParamType::Boolean || (result && isEnum(t));
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return t == ParamType::Long || isEnum(t);
    } else if constexpr (std::is_same_v<V, ObjectRef>) {
        return t == ParamType::Object || t == ParamType::Font;
    } else {
        return t == naturalType<V>();
    }
}

template <class V>
V convert(const Variant& arg, ParamType type) {
    if constexpr (std::is_same_v<V, std::string>) {
        return arg.toString();
    } else if constexpr (std::is_same_v<V, int16_t>) {
        return type == ParamType::Boolean ? arg.toFlag() : arg.toInteger();
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return arg.toLong();
    } else if constexpr (std::is_same_v<V, ObjectRef>) {
        return arg.toObject();
    } else {
        static_assert(unsupportedType<V>, "no conversion to this C++ type");
    }
}

// A converted argument: what the call receives, and what it was given, so that a by-reference
// argument goes back only when the call changed it.
template <class A>
class Converted {
public:
    using Value = std::remove_cvref_t<A>;
    static_assert(!isByRef<A> || !std::is_same_v<Value, ObjectRef>,
                  "an object reference is not written back");

    Converted(Variant& arg, ParamType type, MemberKind)
        : arg_(arg), type_(type), given_(convert<Value>(arg, type)), now_(given_) {}

    Value& value() { return now_; }
    void writeBack() const {
        if constexpr (isByRef<A> && std::is_same_v<Value, int16_t>) {
            if (type_ == ParamType::Boolean) {
                table::writeBackFlag(arg_, given_, now_);
                return;
            }
        }
        if constexpr (isByRef<A>) table::writeBack(arg_, given_, now_);
    }

private:
    Variant& arg_;
    ParamType type_;
    Value given_;
    Value now_;
};

// A Variant parameter receives the argument itself, so a change by reference lands in it
// directly. A put by reference hands over an object: its value must be one (nothing included),
// any other value is a type mismatch.
class PassedVariant {
public:
    PassedVariant(Variant& arg, ParamType, MemberKind kind) : arg_(arg) {
        if (kind == MemberKind::PropertyPutRef) object_ = Variant(arg.toObject());
    }
    Variant& value() { return object_ ? *object_ : arg_; }
    void writeBack() const {}

private:
    Variant& arg_;
    std::optional<Variant> object_;
};

template <class A>
using Holder = std::conditional_t<std::is_same_v<std::remove_cvref_t<A>, Variant>, PassedVariant,
                                  Converted<A>>;

template <class R>
Variant toResult(R&& r, ParamType type) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<V, int16_t>) {
        if (type == ParamType::Boolean) return Variant::flag(r);
        if (isEnum(type)) return Variant(int32_t(r));
        return Variant(r);
    } else if constexpr (std::is_same_v<V, PictureRef>) {
        // Pictures are immutable; the value only carries the reference.
        return Variant(std::const_pointer_cast<Picture>(r));
    } else {
        return Variant(std::forward<R>(r));
    }
}

[[noreturn]] void badEntry(const std::string& member, const std::string& what);

template <class A>
ParamInfo paramInfo(const std::string& member, Param p) {
    using V = std::remove_cvref_t<A>;
    const ParamType type = p.type.value_or(naturalType<V>());
    if (!fits<V>(type, false)) {
        badEntry(member, "parameter " + p.name + " declared " + paramTypeName(type) +
                             " does not fit the function's parameter");
    }
    if (p.optional && p.defaultValue.isEmpty() && type != ParamType::Variant) {
        badEntry(member, "optional parameter " + p.name + " has no default");
    }
    return {std::move(p.name), type, isByRef<A>, p.optional, std::move(p.defaultValue)};
}

// The parameters of the entry for a function taking A...: names, types, directions and
// defaults, checked against the function.
template <class... A>
std::vector<ParamInfo> describe(const std::string& member, std::vector<Param> params) {
    if (params.size() != sizeof...(A)) {
        badEntry(member, std::to_string(params.size()) + " parameter names for " +
                             std::to_string(sizeof...(A)) + " parameters");
    }
    std::vector<ParamInfo> out;
    out.reserve(params.size());
    [[maybe_unused]] size_t i = 0;
    (out.push_back(paramInfo<A>(member, std::move(params[i++]))), ...);
    return out;
}

template <class R>
std::optional<ParamType> resultType(const std::string& member, std::optional<ParamType> declared) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<V>) {
        if (declared) badEntry(member, "a result declared for a function without one");
        return std::nullopt;
    } else {
        const ParamType type = declared.value_or(naturalType<V>());
        if (!fits<V>(type, true)) {
            badEntry(member, std::string("result declared ") + paramTypeName(type) +
                                 " does not fit the function's result");
        }
        return type;
    }
}

// Converts the arguments in order (the first that fails ends the call), calls the function,
// then writes back the by-reference arguments it changed. A call that raises writes nothing
// back.
template <class C, class R, class... A, class F, size_t... I>
Variant call(F f, Object& self, [[maybe_unused]] Args& args,
             [[maybe_unused]] const std::vector<ParamType>& types, [[maybe_unused]] MemberKind kind,
             [[maybe_unused]] std::optional<ParamType> result, std::index_sequence<I...>) {
    std::tuple<Holder<A>...> held{Holder<A>(args[I], types[I], kind)...};
    C& object = dynamic_cast<C&>(self);
    if constexpr (std::is_void_v<R>) {
        (object.*f)(std::get<I>(held).value()...);
        (std::get<I>(held).writeBack(), ...);
        return Variant();
    } else {
        Variant out = toResult((object.*f)(std::get<I>(held).value()...), *result);
        (std::get<I>(held).writeBack(), ...);
        return out;
    }
}

template <class C, class R, class... A, class F>
MemberInfo entry(F f, std::string name, int32_t dispid, MemberKind kind, std::vector<Param> params,
                 std::optional<ParamType> declaredResult, std::string description) {
    std::vector<ParamInfo> info = describe<A...>(name, std::move(params));
    const std::optional<ParamType> result = resultType<R>(name, declaredResult);
    std::vector<ParamType> types;
    for (const ParamInfo& p : info) types.push_back(p.type);
    Invoker invoke = [f, types = std::move(types), kind, result](Object& self, Args& args) {
        return call<C, R, A...>(f, self, args, types, kind, result,
                                std::index_sequence_for<A...>{});
    };
    return {std::move(name),       dispid, kind, std::move(info), result, std::move(invoke),
            std::move(description)};
}

}  // namespace detail

// A method; its result type comes from the function unless one is named.
template <class C, class R, class... A>
MemberInfo method(R (C::*f)(A...), std::string name, int32_t dispid, std::vector<Param> params,
                  std::string description) {
    return detail::entry<C, R, A...>(f, std::move(name), dispid, MemberKind::Method,
                                     std::move(params), std::nullopt, std::move(description));
}
template <class C, class R, class... A>
MemberInfo method(R (C::*f)(A...), std::string name, int32_t dispid, std::vector<Param> params,
                  ParamType result, std::string description) {
    return detail::entry<C, R, A...>(f, std::move(name), dispid, MemberKind::Method,
                                     std::move(params), result, std::move(description));
}

// A property get: a const function without parameters, or one with the property's arguments.
template <class C, class R>
MemberInfo get(R (C::*f)() const, std::string name, int32_t dispid, std::string description) {
    return detail::entry<C, R>(f, std::move(name), dispid, MemberKind::PropertyGet, {},
                               std::nullopt, std::move(description));
}
template <class C, class R>
MemberInfo get(R (C::*f)() const, std::string name, int32_t dispid, ParamType type,
               std::string description) {
    return detail::entry<C, R>(f, std::move(name), dispid, MemberKind::PropertyGet, {}, type,
                               std::move(description));
}
template <class C, class R, class... A>
requires(sizeof...(A) > 0 && !std::is_void_v<R>) MemberInfo
    get(R (C::*f)(A...), std::string name, int32_t dispid, std::vector<Param> params,
        std::string description) {
    return detail::entry<C, R, A...>(f, std::move(name), dispid, MemberKind::PropertyGet,
                                     std::move(params), std::nullopt, std::move(description));
}

// A property put and a put by reference take their value as one parameter named "value".
template <class C, class A>
MemberInfo put(void (C::*f)(A), std::string name, int32_t dispid, std::string description) {
    return detail::entry<C, void, A>(f, std::move(name), dispid, MemberKind::PropertyPut, {"value"},
                                     std::nullopt, std::move(description));
}
template <class C, class A>
MemberInfo put(void (C::*f)(A), std::string name, int32_t dispid, ParamType type,
               std::string description) {
    return detail::entry<C, void, A>(f, std::move(name), dispid, MemberKind::PropertyPut,
                                     {{"value", type}}, std::nullopt, std::move(description));
}
template <class C, class A>
MemberInfo putRef(void (C::*f)(A), std::string name, int32_t dispid, ParamType type,
                  std::string description) {
    return detail::entry<C, void, A>(f, std::move(name), dispid, MemberKind::PropertyPutRef,
                                     {{"value", type}}, std::nullopt, std::move(description));
}

// Marks a member whose call may leave its layout pass to the next read of the scene
// (MemberInfo::defersLayout): the adding and editing calls a host makes many of in a row.
inline MemberInfo defersLayout(MemberInfo m) {
    m.defersLayout = true;
    return m;
}

}  // namespace corvane::host::bind
