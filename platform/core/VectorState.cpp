#include "VectorState.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>

namespace {

__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

// XGETBV with ECX = 1 tells which parts of the register state are in use,
// where CPUID leaf 0xD, sub-leaf 1, says it can (EAX bit 2); bit 2 of the
// answer is the upper halves of the 256-bit registers.
bool CanTellInUse() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 0xD || !__builtin_cpu_supports("avx")) return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & (1u << 2)) != 0;
}

}  // namespace

void ClearUpperVectorState() {
    if (__builtin_cpu_supports("avx")) ZeroUpper();
}

bool UpperVectorStateInUse() {
    static const bool bCanTell = CanTellInUse();
    if (!bCanTell) return false;
    uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

#else

void ClearUpperVectorState() {}
bool UpperVectorStateInUse() { return false; }

#endif
