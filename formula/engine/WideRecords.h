// Four records at a time in the wide lanes, for the loops that run where HasWideLanes says the
// processor has them. Each such loop clears the wide registers' upper halves before it returns
// to the two-lane code around it.
#pragma once

#include "formula/engine/DoubleValue.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace formula {

// The values of four records: four 8-byte loads paired by two inserts and one lane insert
// (cheaper here than two wide loads and two cross-lane permutes).
__attribute__((target("avx2"))) inline __m256d LoadFourValues(const DoubleValue* p)
{
    // A record's value may sit off its 8-byte line: the loads are of the unaligned kind.
    const char* at = reinterpret_cast<const char*>(p);
    const auto value = [](const char* q) { return _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))); };
    constexpr size_t kStep = sizeof(DoubleValue);
    const __m128d low = _mm_unpacklo_pd(value(at), value(at + kStep));
    const __m128d high = _mm_unpacklo_pd(value(at + 2 * kStep), value(at + 3 * kStep));
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

// Four records without host data from four lanes: each value with eight zero bytes after it by
// one 16-byte store, in bar order so each store's zeros under the next value are overwritten by
// it, the last by an 8-byte store and a 4-byte zero so nothing past the 48 bytes is touched.
__attribute__((target("avx2"))) inline void PutFourRecords(DoubleValue* out, __m256d v)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d evens = _mm256_unpacklo_pd(v, zero), odds = _mm256_unpackhi_pd(v, zero); // v0 0 v2 0, v1 0 v3 0
    char* at = reinterpret_cast<char*>(out);
    constexpr size_t kStep = sizeof(DoubleValue);
    _mm_storeu_pd(reinterpret_cast<double*>(at), _mm256_castpd256_pd128(evens));
    _mm_storeu_pd(reinterpret_cast<double*>(at + kStep), _mm256_castpd256_pd128(odds));
    _mm_storeu_pd(reinterpret_cast<double*>(at + 2 * kStep), _mm256_extractf128_pd(evens, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 3 * kStep), _mm_castpd_si128(_mm256_extractf128_pd(odds, 1)));
    const uint32_t none = 0;
    std::memcpy(at + 3 * kStep + sizeof(double), &none, sizeof none);
}

// Two four-lane halves as one eight-lane register.
__attribute__((target("avx2,avx512f"))) inline __m512d JoinHalves(__m256d low, __m256d high)
{
    // The masked forms name every lane's source (this compiler's plain ones read an undefined
    // value).
    const __m512d zero = _mm512_setzero_pd();
    const __m512d first = _mm512_mask_insertf64x4(zero, 0xFF, zero, low, 0);
    return _mm512_mask_insertf64x4(first, 0xFF, first, high, 1);
}

// Eight records without host data from eight lanes in two stores, 64 bytes and then 32: each
// lane's value moved to its record's place and zeros between them.
__attribute__((target("avx2,avx512f"))) inline void PutEightRecords(DoubleValue* out, __m512d v)
{
    const __m512i words = _mm512_castpd_si512(v);
    // Records 0 to 4 and the lower half of record 5's value; then the rest of 5, 6 and 7.
    const __m512i first = _mm512_set_epi32(10, 0, 9, 8, 0, 7, 6, 0, 5, 4, 0, 3, 2, 0, 1, 0);
    const __m512i second = _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 14, 0, 13, 12, 0, 11);
    char* at = reinterpret_cast<char*>(out);
    _mm512_storeu_si512(at, _mm512_maskz_permutexvar_epi32(0xB6DB, first, words));
    _mm512_mask_storeu_epi32(at + 64, 0x00FF, _mm512_maskz_permutexvar_epi32(0x006D, second, words));
}

} // namespace formula
#endif
