#pragma once
// Two doubles at a time in the compiler's own vectors (SSE2 on x86-64; other targets split
// them). -O2 leaves plain loops scalar; these spell the vector code out, lane for lane the same
// operations as the scalar code, so the same bits.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tinsel::lanes {

using Lanes = double __attribute__((vector_size(16)));
using Mask = std::int64_t __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(8)));
constexpr std::size_t width = 2;

inline Lanes load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(double* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
inline Lanes splat(double x) { return Lanes{} + x; }
/// A test's mask that GCC cannot see through: it makes scalar code of `&` between tests it can
/// see (x86-64 only; elsewhere the plain mask, right but slower).
inline Mask opaque(Mask m) {
#if defined(__x86_64__) && defined(__SSE2__)
    asm("" : "+x"(m));
#endif
    return m;
}
/// floor(x) for 0 <= x < 2^31 (rounded toward zero: one instruction each way on SSE2); only
/// for lanes in that range.
inline Lanes trunc_small(Lanes x) { return __builtin_convertvector(__builtin_convertvector(x, Ints), Lanes); }
/// `yes` where the mask is set, else `no`; one test per mask, or tests joined through opaque.
inline Lanes pick(Mask m, Lanes yes, Lanes no) { return (Lanes)((Mask)no ^ (((Mask)yes ^ (Mask)no) & m)); }

}  // namespace tinsel::lanes
