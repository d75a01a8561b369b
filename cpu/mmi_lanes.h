// Lanes of a 128-bit register for the multimedia executors: a Quad seen as
// 16 bytes, 8 halfwords, 4 words or 2 doublewords, lane 0 in bits 0-7/15/31/63.
// The copies are plain memcpy of 16 bytes, which the host compiler keeps in
// vector registers; nothing here allocates or decodes.
#pragma once
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include "cpu/cpu_internal.h"

template <typename T>
struct Lanes {
    static constexpr int count = int(16 / sizeof(T));
    T v[count];
    T& operator[](int i) { return v[i]; }
    const T& operator[](int i) const { return v[i]; }
};

template <typename T>
inline Lanes<T> lanesOf(const Quad& q) {
    Lanes<T> l;
    std::memcpy(l.v, &q, 16);
    return l;
}

template <typename T>
inline Quad quadOf(const Lanes<T>& l) {
    Quad q;
    std::memcpy(&q, l.v, 16);
    return q;
}

template <typename T>
inline Lanes<T> gprLanes(uint32_t r) {
    return lanesOf<T>(MipsCpu.gpr[r]);
}

// rd = op(rs lane, rt lane) for every lane.
template <typename T, typename Op>
inline void packedRsRt(const DecodedInstruction& d, Op op) {
    const Lanes<T> a = gprLanes<T>(d.rs), b = gprLanes<T>(d.rt);
    Lanes<T> r;
    for (int i = 0; i < Lanes<T>::count; ++i) r[i] = op(a[i], b[i]);
    setGpr(d.rd, quadOf(r));
}

// rd = op(rt lane) for every lane.
template <typename T, typename Op>
inline void packedRt(const DecodedInstruction& d, Op op) {
    const Lanes<T> b = gprLanes<T>(d.rt);
    Lanes<T> r;
    for (int i = 0; i < Lanes<T>::count; ++i) r[i] = op(b[i]);
    setGpr(d.rd, quadOf(r));
}

// Two's-complement saturation of a wider intermediate into lane type T.
template <typename T>
inline T saturateSigned(int64_t v) {
    using S = std::make_signed_t<T>;
    constexpr int64_t lo = std::numeric_limits<S>::min(), hi = std::numeric_limits<S>::max();
    return T(S(v < lo ? lo : v > hi ? hi : v));
}

template <typename T>
inline T saturateUnsigned(int64_t v) {
    constexpr int64_t hi = int64_t(std::numeric_limits<T>::max());
    return T(v < 0 ? 0 : v > hi ? hi : v);
}

template <typename T>
inline int64_t asSigned(T v) {
    return int64_t(std::make_signed_t<T>(v));
}
