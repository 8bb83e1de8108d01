#pragma once
// Bit-set operators for enums whose values name single bits (window styles, the edges
// an object aligns to). An enum takes part when BitSetEnum of it is declared true next
// to it; a combination of its bits then keeps the enum's type:
//     template <> struct BitSetEnum<OGraph::Align> : std::true_type {};
//     OGraph::Align a = OGraph::alignLeft | OGraph::alignTop;

#include <type_traits>

template <class E>
struct BitSetEnum : std::false_type {};

template <class E>
using BitSetEnumOnly = std::enable_if_t<BitSetEnum<E>::value, E>;

template <class E>
constexpr BitSetEnumOnly<E> operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return E(U(U(a) | U(b)));
}

template <class E>
constexpr BitSetEnumOnly<E> operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return E(U(U(a) & U(b)));
}

template <class E>
constexpr BitSetEnumOnly<E> operator~(E a) {
    using U = std::underlying_type_t<E>;
    return E(U(~U(a)));
}

template <class E>
constexpr BitSetEnumOnly<E>& operator|=(E& a, E b) {
    return a = a | b;
}

template <class E>
constexpr BitSetEnumOnly<E>& operator&=(E& a, E b) {
    return a = a & b;
}
