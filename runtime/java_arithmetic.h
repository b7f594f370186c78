// Java's arithmetic for translated code: int and long wrap, shift counts are masked, MIN / -1 is MIN,
// a zero divisor is reported through the runtime's error print and gives 0 instead of trapping, and
// floating-point values convert to integers with saturation (NaN gives 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace java {

void reportDivisionByZero();

inline int32_t iadd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t isub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t imul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t ineg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

inline int64_t ladd(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
inline int64_t lsub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
inline int64_t lmul(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
inline int64_t lneg(int64_t a) { return static_cast<int64_t>(0u - static_cast<uint64_t>(a)); }

// Division and remainder of either width: x / -1 wraps (MIN / -1 is MIN) and x % -1 is 0.
template <class Integer>
Integer divide(Integer a, Integer b) {
    if (b == 0) {
        reportDivisionByZero();
        return 0;
    }
    if (b == -1) {
        using Unsigned = std::make_unsigned_t<Integer>;
        return static_cast<Integer>(Unsigned{0} - static_cast<Unsigned>(a));
    }
    return a / b;
}

template <class Integer>
Integer remainder(Integer a, Integer b) {
    if (b == 0) {
        reportDivisionByZero();
        return 0;
    }
    return b == -1 ? 0 : a % b;
}

inline int32_t idiv(int32_t a, int32_t b) { return divide(a, b); }
inline int32_t irem(int32_t a, int32_t b) { return remainder(a, b); }
inline int64_t ldiv(int64_t a, int64_t b) { return divide(a, b); }
inline int64_t lrem(int64_t a, int64_t b) { return remainder(a, b); }

inline int32_t ishl(int32_t a, int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (count & 31)); }
inline int32_t ishr(int32_t a, int32_t count) { return a >> (count & 31); }
inline int32_t iushr(int32_t a, int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(a) >> (count & 31)); }
inline int64_t lshl(int64_t a, int32_t count) { return static_cast<int64_t>(static_cast<uint64_t>(a) << (count & 63)); }
inline int64_t lshr(int64_t a, int32_t count) { return a >> (count & 63); }
inline int64_t lushr(int64_t a, int32_t count) { return static_cast<int64_t>(static_cast<uint64_t>(a) >> (count & 63)); }

template <class Integer, class Real>
Integer saturate(Real value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<Real>(std::numeric_limits<Integer>::max())) {
        return std::numeric_limits<Integer>::max();
    }
    if (value <= static_cast<Real>(std::numeric_limits<Integer>::min())) {
        return std::numeric_limits<Integer>::min();
    }
    return static_cast<Integer>(value);
}

inline int32_t f2i(float value) { return saturate<int32_t>(value); }
inline int32_t d2i(double value) { return saturate<int32_t>(value); }
inline int64_t f2l(float value) { return saturate<int64_t>(value); }
inline int64_t d2l(double value) { return saturate<int64_t>(value); }

inline int32_t i2b(int32_t value) { return static_cast<int8_t>(value); }
inline int32_t i2s(int32_t value) { return static_cast<int16_t>(value); }
inline int32_t i2c(int32_t value) { return static_cast<uint16_t>(value); }

// Float comparison of the bytecode: fcmpl answers -1 and fcmpg 1 when either value is NaN.
inline int32_t fcmpl(float a, float b) { return a > b ? 1 : (a == b ? 0 : -1); }
inline int32_t fcmpg(float a, float b) { return a < b ? -1 : (a == b ? 0 : 1); }
inline int32_t dcmpl(double a, double b) { return a > b ? 1 : (a == b ? 0 : -1); }
inline int32_t dcmpg(double a, double b) { return a < b ? -1 : (a == b ? 0 : 1); }
inline int32_t lcmp(int64_t a, int64_t b) { return a > b ? 1 : (a == b ? 0 : -1); }

// Java's remainder of floating-point values (the sign of the dividend).
inline float frem(float a, float b) { return std::fmod(a, b); }
inline double drem(double a, double b) { return std::fmod(a, b); }

}  // namespace java
