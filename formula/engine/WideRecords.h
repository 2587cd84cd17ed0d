// Four records at a time in the wide lanes, for the loops that run where HasWideLanes says the
// processor has them. Each such loop clears the wide registers' upper halves before it returns
// to the two-lane code around it.
#pragma once

#include "formula/engine/DoubleValue.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace formula {

// The values of four records: their 32-bit words picked out of the 48 bytes by two loads.
__attribute__((target("avx2"))) inline __m256d LoadFourValues(const DoubleValue* p)
{
    const char* at = reinterpret_cast<const char*>(p);
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 16));
    const __m256i first = _mm256_permutevar8x32_epi32(head, _mm256_setr_epi32(0, 1, 3, 4, 6, 7, 6, 7));
    const __m256i last = _mm256_permutevar8x32_epi32(tail, _mm256_setr_epi32(5, 6, 5, 6, 5, 6, 5, 6));
    return _mm256_castsi256_pd(_mm256_blend_epi32(first, last, 0xC0));
}

// Four records without host data from four lanes: the first 32 bytes by one store, the last 16
// by another.
__attribute__((target("avx2"))) inline void PutFourRecords(DoubleValue* out, __m256d v)
{
    const __m256i words = _mm256_castpd_si256(v);
    const __m256i head = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(words, _mm256_setr_epi32(0, 1, 0, 2, 3, 0, 4, 5)),
                                            _mm256_setzero_si256(), 0x24);
    const __m256i last = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(words, _mm256_setr_epi32(0, 6, 7, 0, 0, 0, 0, 0)),
                                            _mm256_setzero_si256(), 0x09);
    char* at = reinterpret_cast<char*>(out);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), head);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 32), _mm256_castsi256_si128(last));
}

} // namespace formula
#endif
