/*
 * Counts, in one pass over a UTF-16 text, its length in code units, the CR-LF pairs, the spaces,
 * the surrogate pairs and the U+FFFC object characters. countText hands the shared index i and the
 * four sums first to the AVX2 loop when the processor has it, then to the SSE2 loop, then to a
 * plain loop for the rest. Each stage starts where the last stopped, so every character is looked
 * at by exactly one stage.
 */
#include "core/platform/TextCounts.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace brivex {

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Tells countText below that the AVX2 path was compiled in.
#define BRIVEX_COUNT_AVX2 1
// Sixteen characters at a time on processors with AVX2 (asked once at run
// time; the program itself is built for the plain x86-64 baseline).
__attribute__((target("avx2"))) void countWide(const char16_t *p, qsizetype n, qsizetype &i,
                                               qsizetype &pairs, qsizetype &blanks,
                                               qsizetype &astral, qsizetype &objects) {
    const __m256i cr = _mm256_set1_epi16(13), lf = _mm256_set1_epi16(10),
                  sp = _mm256_set1_epi16(32);
    // Masking with 0xFC00 keeps the top six bits, so any high surrogate (0xD800-0xDBFF) becomes
    // 0xD800 and any low one becomes 0xDC00. For example, 0xD83D & 0xFC00 = 0xD800.
    const __m256i kind = _mm256_set1_epi16(short(0xFC00)), high = _mm256_set1_epi16(short(0xD800)),
                  low = _mm256_set1_epi16(short(0xDC00));
    const __m256i obj = _mm256_set1_epi16(short(0xFFFC)), ones = _mm256_set1_epi16(1);
    alignas(32) int32_t out[8];
    // b is one character later than a, so a pair whose LF starts the next
    // block is still seen; hence 17 characters must be left for a round.
    while (i + 17 <= n) {
        __m256i accPairs = _mm256_setzero_si256(), accBlanks = _mm256_setzero_si256(),
                accAstral = _mm256_setzero_si256(), accObjects = _mm256_setzero_si256();
        // A lane gains at most one per round, so 16384 rounds keep each signed 16-bit lane at or
        // below 16384, short of the 32767 limit. The lanes are then widened and summed before the
        // next block.
        for (int round = 0; round < 16384 && i + 17 <= n; ++round, i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 1));
            // A lane that matches compares as all ones (-1), so subtracting it adds one. A CR is
            // counted only when the character after it, one lane over in b, is an LF.
            accPairs = _mm256_sub_epi16(
                accPairs, _mm256_and_si256(_mm256_cmpeq_epi16(a, cr), _mm256_cmpeq_epi16(b, lf)));
            accBlanks = _mm256_sub_epi16(accBlanks, _mm256_cmpeq_epi16(a, sp));
            // A pair counts only when a high surrogate is directly followed by a low one; a lone
            // half is not counted.
            accAstral = _mm256_sub_epi16(
                accAstral, _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_and_si256(a, kind), high),
                                            _mm256_cmpeq_epi16(_mm256_and_si256(b, kind), low)));
            accObjects = _mm256_sub_epi16(accObjects, _mm256_cmpeq_epi16(a, obj));
        }
        // eight 32-bit sums of each
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), _mm256_madd_epi16(accPairs, ones));
        for (int32_t v : out)
            pairs += v;
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), _mm256_madd_epi16(accBlanks, ones));
        for (int32_t v : out)
            blanks += v;
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), _mm256_madd_epi16(accAstral, ones));
        for (int32_t v : out)
            astral += v;
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), _mm256_madd_epi16(accObjects, ones));
        for (int32_t v : out)
            objects += v;
    }
}

bool hasAvx2() {
    // The processor is asked once; the answer is kept in the static for later calls.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

} // namespace

TextCounts countText(QStringView text) {
    const char16_t *p = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype pairs = 0, blanks = 0, astral = 0, objects = 0, i = 0;
#if defined(BRIVEX_COUNT_AVX2)
    // The wide loop leaves i at the first character it did not count. A pair is counted by the
    // stage that owns its first character, so none is counted twice.
    if (hasAvx2())
        countWide(p, n, i, pairs, blanks, astral, objects);
#endif
#if defined(__SSE2__)
    // Per-lane counters (each match subtracts -1), emptied before they can overflow.
    const __m128i cr = _mm_set1_epi16(13), lf = _mm_set1_epi16(10), sp = _mm_set1_epi16(32);
    const __m128i kind = _mm_set1_epi16(short(0xFC00)), high = _mm_set1_epi16(short(0xD800)),
                  low = _mm_set1_epi16(short(0xDC00));
    const __m128i obj = _mm_set1_epi16(short(0xFFFC)), ones = _mm_set1_epi16(1);
    auto lanesSum = [&ones](__m128i v) {
        const __m128i s32 = _mm_madd_epi16(v, ones); // four 32-bit sums
        alignas(16) int32_t out[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(out), s32);
        return qsizetype(out[0]) + out[1] + out[2] + out[3];
    };
    // Nine characters must remain for a round, since b reads one character past the eight of a.
    while (i + 9 <= n) {
        __m128i accPairs = _mm_setzero_si128(), accBlanks = _mm_setzero_si128(),
                accAstral = _mm_setzero_si128(), accObjects = _mm_setzero_si128();
        for (int round = 0; round < 16384 && i + 9 <= n; ++round, i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1));
            accPairs = _mm_sub_epi16(accPairs,
                                     _mm_and_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(b, lf)));
            accBlanks = _mm_sub_epi16(accBlanks, _mm_cmpeq_epi16(a, sp));
            accAstral = _mm_sub_epi16(accAstral,
                                      _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(a, kind), high),
                                                    _mm_cmpeq_epi16(_mm_and_si128(b, kind), low)));
            accObjects = _mm_sub_epi16(accObjects, _mm_cmpeq_epi16(a, obj));
        }
        pairs += lanesSum(accPairs);
        blanks += lanesSum(accBlanks);
        astral += lanesSum(accAstral);
        objects += lanesSum(accObjects);
    }
#endif
    // The i + 1 < n checks keep the last character from reading past the end; a CR or high
    // surrogate there counts as no pair.
    for (; i < n; ++i) {
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++pairs;
        if (p[i] == u' ')
            ++blanks;
        if ((p[i] & 0xFC00) == 0xD800 && i + 1 < n && (p[i + 1] & 0xFC00) == 0xDC00)
            ++astral;
        if (p[i] == 0xFFFC)
            ++objects;
    }
    // The length is in UTF-16 units, so a surrogate pair adds two to it and one to the astral
    // count.
    return TextCounts{n, pairs, blanks, astral, objects};
}

} // namespace brivex
