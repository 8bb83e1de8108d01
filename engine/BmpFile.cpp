/*
 * Turns the bytes of a BMP file into 24-bit rows stored bottom-up, and writes such a picture back
 * as a file. Decoding runs in a fixed order, because each step relies on bounds the one before has
 * checked: header, bit masks, size limits, palette, start of the pixels, and then either
 * run-length packets or plain rows. Every refusal goes through one helper that empties the result,
 * so a caller never sees half a picture. Colours are written through small lambdas that turn a row
 * counted from the top into its place in the bottom-up buffer.
 */
#include "engine/BmpFile.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint32_t biRgb = 0, biRle8 = 1, biRle4 = 2, biBitfields = 3, biAlphaBitfields = 6;

// Put together byte by byte, so neither the alignment of `p` nor the byte order of the machine
// matters. The caller must have checked that four bytes are there.
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Returns false so that a check can refuse the file in a single return statement; `out` is emptied
// even if it was already partly filled.
bool fail(std::string* error, const char* why, DecodedImage& out) {
    if (error) *error = why;
    out = DecodedImage{};
    return false;
}

// One channel of a bit-field pixel, widened or narrowed to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // An empty mask leaves `bits` at 0, and `of` then gives 0 for every pixel.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
    }
    uint8_t of(uint32_t px) const {
        if (!bits) return 0;
        uint32_t v = (px & mask) >> shift;
        // A channel of eight or more bits keeps its top eight: ten bits holding 1023 give 1023 >>
        // 2 = 255.
        if (bits >= 8) return uint8_t(v >> (bits - 8));
        uint32_t max = (1u << bits) - 1;
        // Scaling by the largest value makes full strength come out as 255: with five bits 31
        // gives 255 and 16 gives 16 x 255 / 31 = 131. A mask with gaps can yield a value above
        // `max`, which is held at 255.
        return uint8_t(v > max ? 255 : v * 255 / max);
    }
};

// The members stand in the order of a palette entry's bytes in the file, which the brace
// initialisers below depend on.
struct Rgb {
    uint8_t b = 0, g = 0, r = 0;
};

}  // namespace

// Outside the picture the answer is 0, the same as for a black pixel. Rows are stored bottom-up,
// so in a picture 10 high the row `py` = 0 is read from stored row 9.
uint32_t DecodedImage::rgbAt(int px, int py) const {
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    const uint8_t* p = pixels.data() + size_t(height - 1 - py) * size_t(stride) + size_t(px) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out = DecodedImage{};
    // Eighteen bytes reach just past the header size field at offset 14, and also keep `size - 14`
    // below from wrapping round.
    if (!data || size < 18) return fail(error, "file too short for a BMP header", out);
    if (data[0] != 'B' || data[1] != 'M') return fail(error, "not a BMP file (no \"BM\")", out);
    const uint32_t offBits = u32(data + 10);
    const uint32_t hdrSize = u32(data + 14);
    // Sixteen bytes is the least that still holds the depth at `h + 14`; the longer fields are
    // read only after their own size tests.
    if (hdrSize != 12 && (hdrSize < 16 || hdrSize > 4096)) {
        return fail(error, "unknown BMP header size", out);
    }
    if (size - 14 < hdrSize) return fail(error, "BMP header runs past the end of the file", out);
    const uint8_t* h = data + 14;

    // Held in 64 bits so that a height of -2147483648 can be compared and refused before anything
    // negates it.
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = biRgb, clrUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool haveMasks = false;
    size_t paletteEntry = 4;
    size_t pos = 14 + hdrSize;
    if (hdrSize == 12) {
        width = u16(h + 4);
        height = int16_t(u16(h + 6));
        bpp = u16(h + 10);
        paletteEntry = 3;
    } else {
        width = int32_t(u32(h + 4));
        height = int32_t(u32(h + 8));
        bpp = u16(h + 14);
        if (hdrSize >= 20) compression = u32(h + 16);
        if (hdrSize >= 36) clrUsed = u32(h + 32);
        if (hdrSize >= 52) {
            masks[0] = u32(h + 40);
            masks[1] = u32(h + 44);
            masks[2] = u32(h + 48);
            haveMasks = true;
        }
        if (hdrSize >= 56) masks[3] = u32(h + 52);
        if ((compression == biBitfields || compression == biAlphaBitfields) && hdrSize < 52) {
            // The masks follow an info header (three, or four with alpha).
            // Some writers flag bit masks but put the pixels right after the header: then the
            // pixels are 5-5-5 or 8-8-8 as without masks.
            size_t n = compression == biAlphaBitfields ? 4 : 3;
            // With a 40-byte header and three masks, the masks would fill bytes 54 to 65; a pixel
            // offset inside that span means there is no room for them.
            bool omitted = offBits >= pos && offBits < pos + n * 4;
            if (!omitted) {
                if (size - pos < n * 4) return fail(error, "BMP bit masks missing", out);
                for (size_t i = 0; i < n; ++i) masks[i] = u32(data + pos + i * 4);
                haveMasks = true;
                pos += n * 4;
            }
        }
    }
    // These limits come before the narrowing to int and before any buffer is sized from the width
    // and height.
    if (width <= 0 || width > bmpMaxSide) return fail(error, "BMP width out of range", out);
    if (height == 0 || height > bmpMaxSide || height < -bmpMaxSide) {
        return fail(error, "BMP height out of range", out);
    }
    const bool topDown = height < 0;
    const int w = int(width), hgt = int(topDown ? -height : height);
    if (long(w) * hgt > bmpMaxPixels) return fail(error, "BMP picture too large", out);

    switch (bpp) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return fail(error, "unsupported BMP depth", out);
    }
    bool rle = false;
    if (compression == biRle8 || compression == biRle4) {
        if ((compression == biRle8 && bpp != 8) || (compression == biRle4 && bpp != 4)) {
            return fail(error, "BMP compression does not match its depth", out);
        }
        rle = true;
    } else if (compression == biBitfields || compression == biAlphaBitfields) {
        if (bpp != 16 && bpp != 32)
            return fail(error, "BMP bit masks on a depth without them", out);
    } else if (compression != biRgb) {
        return fail(error, "unsupported BMP compression", out);
    }
    // Longer headers carry mask fields even when the compression does not call for them; those are
    // dropped here, the alpha mask included, and the standard layouts below take over.
    if (!(compression == biBitfields || compression == biAlphaBitfields)) haveMasks = false;
    if (!haveMasks) masks[3] = 0;
    if (!haveMasks) {
        if (bpp == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
    }

    // The palette: what the header counts, at most what the depth can index.
    Rgb palette[256];
    if (bpp <= 8) {
        size_t count = clrUsed ? clrUsed : (1u << bpp);
        size_t usable = count < 256 ? count : 256;
        for (size_t i = 0; i < usable && size >= pos + paletteEntry * (i + 1); ++i) {
            const uint8_t* e = data + pos + paletteEntry * i;
            palette[i] = {e[0], e[1], e[2]};
        }
        // Dividing what is left avoids multiplying a count taken from the file, which can be any
        // 32-bit number. A palette that claims more than the file holds puts `pos` at the end, so
        // only a usable `offBits` can still give a start.
        if (count > (size - pos) / paletteEntry) {
            pos = size;
        } else {
            pos += count * paletteEntry;
        }
    }
    // The pixels start where the file header says; where that is impossible, right after
    // the palette.
    size_t start = pos;
    if (offBits >= 14 + hdrSize && offBits < size) start = offBits;
    if (start >= size) return fail(error, "BMP has no pixel data", out);

    out.width = w;
    out.height = hgt;
    // Rows are padded to four bytes: a width of 5 needs 15 bytes and gets (120 + 31) / 32 x 4 =
    // 16.
    out.stride = ((w * 24 + 31) / 32) * 4;
    out.pixels.assign(size_t(out.stride) * size_t(hgt), 0);
    // Does no range check of its own; callers keep `x` below `w` and `yFromTop` below `hgt`.
    auto put = [&](int x, int yFromTop, Rgb c) {
        uint8_t* p =
            out.pixels.data() + size_t(hgt - 1 - yFromTop) * size_t(out.stride) + size_t(x) * 3;
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    };
    const uint8_t* px = data + start;
    const size_t avail = size - start;

    if (rle) {
        // Run-length packets, bottom line first; pixels never written stay black.
        int x = 0, row = 0;  // row counted in file order
        size_t i = 0;
        auto rowFromTop = [&](int r) { return topDown ? r : hgt - 1 - r; };
        auto plot = [&](int index) {
            if (x < w && row < hgt) put(x, rowFromTop(row), palette[index]);
            ++x;
        };
        // Each packet starts with two bytes. Data that ends early is not an error here: the loop
        // stops and the picture keeps what was drawn.
        while (i + 1 < avail && row < hgt) {
            uint8_t n = px[i], v = px[i + 1];
            i += 2;
            if (n > 0) {
                for (int k = 0; k < n && x < w; ++k) {
                    // In the 4-bit form a run alternates two colours, high half first: 0x3A draws
                    // 3, 10, 3, 10 and so on.
                    plot(bpp == 8 ? v : (k & 1 ? v & 15 : v >> 4));
                }
                continue;
            }
            if (v == 0) {
                x = 0;
                ++row;
            } else if (v == 1) {
                break;
            } else if (v == 2) {
                if (i + 1 >= avail) break;
                // The jump may land beyond the right or top edge; `plot` draws nothing there, and
                // the loop ends once `row` reaches `hgt`.
                x += px[i];
                row += px[i + 1];
                i += 2;
            } else {
                // From 3 up, `v` counts literal pixels, padded to an even number of bytes: five
                // 4-bit pixels take 3 bytes and are stored in 4.
                size_t bytes = bpp == 8 ? v : (size_t(v) + 1) / 2;
                size_t padded = (bytes + 1) & ~size_t(1);
                if (avail - i < bytes) break;
                for (int k = 0; k < v && x < w; ++k) {
                    uint8_t b = px[i + (bpp == 8 ? size_t(k) : size_t(k) / 2)];
                    plot(bpp == 8 ? b : (k & 1 ? b & 15 : b >> 4));
                }
                // The padding byte may be missing at the very end, so the step is held to what is
                // left and `avail - i` cannot wrap.
                i += padded < avail - i ? padded : avail - i;
            }
        }
        return true;
    }

    // Five pixels of 4 bits are 20 bits: 4 bytes with padding, of which the last row needs only 3.
    const size_t srcStride = ((size_t(w) * bpp + 31) / 32) * 4;
    const size_t lastRow = (size_t(w) * bpp + 7) / 8;  // the last row may lack its padding
    if (avail < srcStride * size_t(hgt - 1) + lastRow) {
        return fail(error, "BMP pixel data is truncated", out);
    }
    Channel red(masks[0]), green(masks[1]), blue(masks[2]), opacity(masks[3]);
    const bool withAlpha = masks[3] != 0 && (bpp == 16 || bpp == 32);
    if (withAlpha) out.alpha.assign(size_t(w) * size_t(hgt), 0);
    // A 16- or 32-bit pixel: its colours (and its opacity) where the masks put them.
    auto putMasked = [&](int x, int y, uint32_t v) {
        put(x, y, {blue.of(v), green.of(v), red.of(v)});
        // Opacity rows run top-down, unlike the colour rows, so `y` is used here without flipping.
        if (withAlpha) out.alpha[size_t(y) * size_t(w) + size_t(x)] = opacity.of(v);
    };
    for (int r = 0; r < hgt; ++r) {
        const uint8_t* s = px + srcStride * size_t(r);
        int y = topDown ? r : hgt - 1 - r;
        switch (bpp) {
            case 1:
            case 4:
            case 8:
                for (int x = 0; x < w; ++x) {
                    size_t bit = size_t(x) * bpp;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit
                    // 12, so it is byte 1 shifted by 8 - 4 - 4 = 0, the low half.
                    int index = (s[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                    put(x, y, palette[index]);
                }
                break;
            case 16:
                for (int x = 0; x < w; ++x) putMasked(x, y, u16(s + size_t(x) * 2));
                break;
            case 24:  // already the buffer's layout
                std::memcpy(out.pixels.data() + size_t(hgt - 1 - y) * size_t(out.stride), s,
                            size_t(w) * 3);
                break;
            case 32:
                for (int x = 0; x < w; ++x) putMasked(x, y, u32(s + size_t(x) * 4));
                break;
        }
    }
    return true;
}

// Gives no bytes for an empty picture or one whose buffer is too short. The opacity in `alpha` is
// not written.
std::vector<uint8_t> encodeBmp24(const DecodedImage& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return {};
    const size_t stride = ((size_t(w) * 24 + 31) / 32) * 4;
    const size_t pixelBytes = stride * size_t(h);
    // The last row may come without its padding, since only its `w` x 3 colour bytes are copied.
    if (image.pixels.size() < size_t(image.stride) * size_t(h - 1) + size_t(w) * 3) return {};
    // Starting from zeros settles the row padding and every header field not set below.
    std::vector<uint8_t> b(54 + pixelBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    // A positive height marks the rows as bottom-up, which is how they are already stored, so the
    // loop below copies them in order.
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, uint32_t(pixelBytes));
    put32(38, 2835);
    put32(42, 2835);
    for (int r = 0; r < h; ++r) {
        std::memcpy(b.data() + 54 + stride * size_t(r),
                    image.pixels.data() + size_t(image.stride) * size_t(r), size_t(w) * 3);
    }
    return b;
}
