// Flag words as distinct types: an enum class opts in with
// QL_FLAG_ENUM(type) and gets |, &, ^, ~, |=, &=, ^= among its own values
// only, and AnyOf/NoneOf to test a word.  Two flag types never mix: a value of one
// is refused where the other is due, and neither converts to a number on its
// own (the type's Word function does that at the plug-in boundary).
#pragma once
#include <type_traits>

template <class E>
struct tIsFlagEnum : std::false_type {};

template <class E>
concept FlagEnum = std::is_enum_v<E> && tIsFlagEnum<E>::value;

#define QL_FLAG_ENUM(E) \
    template <>         \
    struct tIsFlagEnum<E> : std::true_type {}

template <FlagEnum E>
constexpr std::underlying_type_t<E> FlagBits(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}
template <FlagEnum E>
constexpr E operator|(E a, E b) {
    return E(FlagBits(a) | FlagBits(b));
}
template <FlagEnum E>
constexpr E operator&(E a, E b) {
    return E(FlagBits(a) & FlagBits(b));
}
template <FlagEnum E>
constexpr E operator^(E a, E b) {
    return E(FlagBits(a) ^ FlagBits(b));
}
template <FlagEnum E>
constexpr E operator~(E a) {
    return E(~FlagBits(a));
}
template <FlagEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <FlagEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
template <FlagEnum E>
constexpr E& operator^=(E& a, E b) {
    return a = a ^ b;
}
// True when any bit is set / no bit is set.
template <FlagEnum E>
constexpr bool AnyOf(E e) {
    return FlagBits(e) != 0;
}
template <FlagEnum E>
constexpr bool NoneOf(E e) {
    return FlagBits(e) == 0;
}
// True when e has a bit of `bits`.
template <FlagEnum E>
constexpr bool HasAny(E e, E bits) {
    return AnyOf(e & bits);
}
