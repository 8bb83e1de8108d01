#include "engine/platform/ScaledCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

namespace {

inline uint32_t pack(const Surface32& d, uint32_t r, uint32_t g, uint32_t b) {
    return (r << d.rshift) | (g << d.gshift) | (b << d.bshift) | d.amask;
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void fillRect(const Surface32& d, const Rect& r, uint32_t px) {
    const Rect c = intersect(r, {0, 0, d.width, d.height});
    if (c.empty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch));
        std::fill(row + c.left, row + c.right, px);
    }
}

// One engine pixel (0x00RRGGBB) in the surface's layout.
inline uint32_t toSurface(const Surface32& d, uint32_t p) {
    return pack(d, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// n engine pixels each written twice, in the surface's usual layout (0x00RRGGBB plus its
// alpha): four pixels a step become eight with two interleaves.
void doubleRow(const uint32_t* src, uint32_t* out, int n, uint32_t alpha) {
    int i = 0;
#ifdef __SSE2__
    const __m128i extra = _mm_set1_epi32(int(alpha));
    for (; i + 4 <= n; i += 4) {
        const __m128i v =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), extra);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; i < n; ++i) out[2 * i] = out[2 * i + 1] = src[i] | alpha;
}

// Whole multiples: every window pixel shows the logical pixel it maps back to, and a row
// that shows the same logical row as the one above it is a copy of it.
void copyNearest(const PixelBuffer& s, const Letterbox& box, const Rect& w, const Surface32& d) {
    const int k = (box.picture().right - box.picture().left) / s.width;
    const int ox = box.picture().left;
    // Columns on logical pixel boundaries: each source pixel is read once and written k
    // times; otherwise (a window edge cuts a pixel) every column looks its pixel up.
    const bool aligned = (w.left - ox) % k == 0 && (w.right - ox) % k == 0;
    const bool usual = d.rshift == 16 && d.gshift == 8 && d.bshift == 0;
    std::vector<int> column;
    if (!aligned) {
        column.resize(size_t(w.right - w.left));
        for (int x = w.left; x < w.right; ++x)
            column[size_t(x - w.left)] = std::clamp(box.logicalX(x), 0, s.width - 1);
    }
    const int firstLx = box.logicalX(w.left), lastLx = box.logicalX(w.right - 1);
    int lastRow = -1;
    uint32_t* previous = nullptr;
    for (int y = w.top; y < w.bottom; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch)) + w.left;
        const int ly = std::clamp(box.logicalY(y), 0, s.height - 1);
        if (ly == lastRow && previous) {
            std::memcpy(row, previous, size_t(w.right - w.left) * 4);
        } else if (aligned && k == 2 && usual) {
            doubleRow(bufferRow(s, ly) + firstLx, row, lastLx - firstLx + 1, d.amask);
        } else if (aligned) {
            const uint32_t* p = bufferRow(s, ly) + firstLx;
            uint32_t* out = row;
            for (int lx = firstLx; lx <= lastLx; ++lx, ++p) {
                const uint32_t px = toSurface(d, *p);
                for (int i = 0; i < k; ++i) *out++ = px;
            }
        } else {
            const uint32_t* src = bufferRow(s, ly);
            for (size_t i = 0; i < column.size(); ++i) row[i] = toSurface(d, src[column[i]]);
        }
        lastRow = ly;
        previous = row;
    }
}

// One tap pair of the smooth filter: the two source pixels and the weight (0..256) of the
// second, for the centre of a window pixel.
struct Tap {
    int a, b, weight;
};
Tap tapFor(int windowPos, int origin, int extent, int logical) {
    // Centre of the window pixel in logical pixels, less half a pixel, in 1/256 steps.
    const int64_t pos =
        ((int64_t(windowPos - origin) * 2 + 1) * logical * 256) / (2 * int64_t(extent)) - 128;
    const int64_t clamped = std::clamp<int64_t>(pos, 0, int64_t(logical - 1) * 256);
    const int a = int(clamped >> 8);
    return {a, std::min(a + 1, logical - 1), int(clamped & 255)};
}

// Mixes two 0x00RRGGBB pixels, `w` (0..256) of the second: red and blue in one multiply.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
    const uint32_t rb = (((p & 0xFF00FF) * (256 - w) + (q & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t g = (((p & 0x00FF00) * (256 - w) + (q & 0x00FF00) * w) >> 8) & 0x00FF00;
    return rb | g;
}

// out[i] = the mix of p[i] and q[i] with q's weight w[i] (0..255), ORed with `extra`.
void mixEach(const uint32_t* p, const uint32_t* q, const uint16_t* w, uint32_t* out, size_t n,
             uint32_t extra) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi16(256);
    const __m128i orMask = _mm_set1_epi32(int(extra));
    for (; i + 4 <= n; i += 4) {
        const __m128i wq = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + i));
        const __m128i w2 = _mm_unpacklo_epi16(wq, wq);
        const __m128i wLo = _mm_unpacklo_epi32(w2, w2), wHi = _mm_unpackhi_epi32(w2, w2);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(all, wLo)),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLo)),
            8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(all, wHi)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHi)),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), orMask));
    }
#endif
    for (; i < n; ++i) out[i] = mix(p[i], q[i], w[i]) | extra;
}

// out[i] = the mix of p[i] and q[i] with q's weight w (0..255), ORed with `extra`.
void mixAll(const uint32_t* p, const uint32_t* q, uint32_t w, uint32_t* out, size_t n,
            uint32_t extra) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), orMask = _mm_set1_epi32(int(extra));
    const __m128i wb = _mm_set1_epi16(int16_t(w)), wa = _mm_set1_epi16(int16_t(256 - w));
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb)),
                           8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb)),
                           8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), orMask));
    }
#endif
    for (; i < n; ++i) out[i] = mix(p[i], q[i], w) | extra;
}

// Other scales: filtered in two passes, across each source row the window needs (kept for
// the next window rows, which mostly need the same ones), then down between two of them.
void copySmooth(const PixelBuffer& s, const Letterbox& box, const Rect& w, const Surface32& d) {
    const Rect pic = box.picture();
    const size_t n = size_t(w.right - w.left);
    std::vector<Tap> cols(n);
    for (int x = w.left; x < w.right; ++x) {
        Tap t = tapFor(x, pic.left, pic.right - pic.left, s.width);
        cols[size_t(x - w.left)] = {t.a, t.b, t.weight};
    }
    std::vector<uint16_t> weights(n);
    for (size_t i = 0; i < n; ++i) weights[i] = uint16_t(cols[i].weight);
    std::vector<uint32_t> left(n), right(n);
    std::vector<uint32_t> cache[2] = {std::vector<uint32_t>(n), std::vector<uint32_t>(n)};
    int cached[2] = {-1, -1};
    auto across = [&](int sy) -> const uint32_t* {
        if (cached[0] == sy) return cache[0].data();
        if (cached[1] == sy) return cache[1].data();
        // The older row makes room.
        const int slot = cached[0] < cached[1] ? 0 : 1;
        const uint32_t* row = bufferRow(s, sy);
        uint32_t* out = cache[slot].data();
        for (size_t i = 0; i < n; ++i) {
            left[i] = row[cols[i].a];
            right[i] = row[cols[i].b];
        }
        mixEach(left.data(), right.data(), weights.data(), out, n, 0);
        cached[slot] = sy;
        return out;
    };
    const bool plain = d.rshift == 16 && d.gshift == 8 && d.bshift == 0;
    for (int y = w.top; y < w.bottom; ++y) {
        const Tap ty = tapFor(y, pic.top, pic.bottom - pic.top, s.height);
        // Window rows go down, so the two rows needed are the newest ones: fetching the
        // second never drops the first.
        const uint32_t* a = across(ty.a);
        const uint32_t* b = across(ty.b);
        uint32_t* row =
            reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch)) + w.left;
        const uint32_t wy = uint32_t(ty.weight);
        if (plain) {
            mixAll(a, b, wy, row, n, d.amask);
        } else {
            for (size_t i = 0; i < n; ++i) {
                const uint32_t p = mix(a[i], b[i], wy);
                row[i] = pack(d, (p >> 16) & 255, (p >> 8) & 255, p & 255);
            }
        }
    }
}

}  // namespace

Rect copyScaled(const PixelBuffer& src, const Letterbox& box, const Rect& logical,
                const Surface32& dst) {
    if (!src.pixels || !dst.pixels) return {};
    Rect l = intersect(logical, {0, 0, src.width, src.height});
    if (l.empty()) return {};
    const bool whole = box.whole();
    // The smooth filter reads one pixel around each: window pixels just outside the
    // rectangle's own change too.
    if (!whole)
        l = intersect({l.left - 1, l.top - 1, l.right + 1, l.bottom + 1},
                      {0, 0, src.width, src.height});
    const Rect w =
        intersect(intersect(box.toWindow(l), box.picture()), {0, 0, dst.width, dst.height});
    if (w.empty()) return {};
    if (whole)
        copyNearest(src, box, w, dst);
    else
        copySmooth(src, box, w, dst);
    return w;
}

uint32_t edgeColour(const PixelBuffer& src, uint32_t fallback) {
    if (!src.pixels || src.width <= 0 || src.height <= 0 || src.stride <= 0) return fallback;
    // The middle of the left edge.
    const uint32_t p = bufferRow(src, src.height / 2)[0];
    return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}

void fillBars(const Letterbox& box, const Surface32& dst, uint32_t colour) {
    const uint32_t px = pack(dst, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
    const Rect p = box.picture();
    const int W = box.windowWidth(), H = box.windowHeight();
    fillRect(dst, {0, 0, W, p.top}, px);
    fillRect(dst, {0, p.bottom, W, H}, px);
    fillRect(dst, {0, p.top, p.left, p.bottom}, px);
    fillRect(dst, {p.right, p.top, W, p.bottom}, px);
}

}  // namespace platform
