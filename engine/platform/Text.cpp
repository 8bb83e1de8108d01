// Text for every backend: fontconfig finds the font file for a face, SDL_ttf measures and
// renders antialiased, and the result is blended into the engine's buffer (0x00RRGGBB).
// Kerning is switched off, so the width of a string is the sum of the widths of its
// characters: the name field places its caret by adding up the widths of the characters
// before it, and a text measured in pieces is as wide as the text measured whole.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/platform/Cp1252.h"
#include "engine/platform/Platform.h"

namespace platform {

namespace {

// A face as fontconfig resolved it.
struct FaceFile {
    std::string file;
    int index = 0;
    bool bold = false;    // the file itself is bold
    bool italic = false;  // the file itself is slanted
};

struct OpenFont {
    TTF_Font* font = nullptr;  // null when the face could not be opened
    int cell = 0;              // TTF_FontHeight of the opened size
};

using FaceKey = std::tuple<std::string, int, bool>;
using FontKey = std::tuple<std::string, int, int, int, bool, bool>;

std::mutex& textMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

bool ttfReady() {
    static bool tried = false, ok = false;
    if (!tried) {
        tried = true;
        ok = TTF_WasInit() > 0 || TTF_Init() == 0;
    }
    return ok;
}

const FaceFile& resolveFace(const std::string& face, int weight, bool italic) {
    static std::map<FaceKey, FaceFile> cache;
    const FaceKey key{face, weight, italic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FaceFile result;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
        const int ot = std::clamp(weight <= 0 ? 400 : weight, 1, 1000);
        FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(ot));
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                result.file = reinterpret_cast<const char*>(file);
            int index = 0, w = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                result.index = index;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &w) == FcResultMatch)
                result.bold = w >= FC_WEIGHT_DEMIBOLD;
            if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
                result.italic = slant != FC_SLANT_ROMAN;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    return cache.emplace(key, result).first->second;
}

// Opens the font at the size whose cell (ascent + descent) is `cell` pixels: the point
// size stays the cell and the resolution is searched, since the cell grows with it.
OpenFont openAtCell(const FaceFile& ff, int cell, int avgWidth) {
    OpenFont out;
    if (ff.file.empty() || cell <= 0) return out;
    TTF_Font* f = TTF_OpenFontIndexDPI(ff.file.c_str(), cell, ff.index, 72, 72);
    if (!f) return out;
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    unsigned lo = 8, hi = 144, best = lo;  // largest resolution whose cell fits
    while (lo <= hi) {
        const unsigned mid = (lo + hi) / 2;
        if (TTF_SetFontSizeDPI(f, cell, mid, mid) != 0) break;
        if (TTF_FontHeight(f) <= cell) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    unsigned hdpi = best;
    TTF_SetFontSizeDPI(f, cell, hdpi, best);
    if (avgWidth > 0) {
        // A width asks for the average character width: stretch horizontally to it.
        int total = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            int adv = 0;
            if (TTF_GlyphMetrics32(f, uint32_t(c), nullptr, nullptr, nullptr, nullptr, &adv) == 0)
                total += adv;
        }
        if (total > 0) {
            hdpi = unsigned(std::clamp(double(best) * avgWidth * 26.0 / total, 4.0, 2000.0) + 0.5);
            TTF_SetFontSizeDPI(f, cell, hdpi, best);
        }
    }
    out.font = f;
    out.cell = TTF_FontHeight(f);
    return out;
}

// The opened font for a record, cached for the life of the process. Caller holds textMutex.
const OpenFont& fontFor(const Font& font) {
    static std::map<FontKey, OpenFont> cache;
    const FontKey key{font.face, font.height, font.width, font.weight, font.italic, font.underline};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    OpenFont of;
    if (ttfReady()) {
        const FaceFile& ff = resolveFace(font.face, font.weight, font.italic);
        if (font.height < 0) {
            // A negative height is the character height (em) rather than the cell.
            of.font = ff.file.empty()
                          ? nullptr
                          : TTF_OpenFontIndexDPI(ff.file.c_str(), -font.height, ff.index, 72, 72);
            if (of.font) {
                TTF_SetFontKerning(of.font, 0);
                of.cell = TTF_FontHeight(of.font);
            }
        } else {
            of = openAtCell(ff, font.height == 0 ? 16 : font.height, font.width);
        }
        if (of.font) {
            int style = TTF_STYLE_NORMAL;
            if (font.weight >= 600 && !ff.bold) style |= TTF_STYLE_BOLD;
            if (font.italic && !ff.italic) style |= TTF_STYLE_ITALIC;
            if (font.underline) style |= TTF_STYLE_UNDERLINE;
            TTF_SetFontStyle(of.font, style);
        }
    }
    return cache.emplace(key, of).first->second;
}

// Blends `colour` (0x00BBGGRR) into the buffer with the coverage of an ARGB8888 surface
// placed with its top-left at (x, y), rows [y, yEnd), inside the box.
void blend(const PixelBuffer& t, SDL_Surface* s, int x, int y, int yEnd, const Rect& box,
           uint32_t colour) {
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    const int top = std::max({y, box.top}), bottom = std::min({y + s->h, yEnd, box.bottom});
    const int left = std::max(x, box.left), right = std::min(x + s->w, box.right);
    if (top >= bottom || left >= right) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const int ashift = s->format->Ashift;
    for (int row = top; row < bottom; ++row) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + size_t(row - y) * size_t(s->pitch));
        uint8_t* dst = t.pixels + size_t(row) * size_t(t.stride);
        for (int col = left; col < right; ++col) {
            const int a = int((src[col - x] >> ashift) & 0xFF);
            if (a == 0) continue;
            uint8_t* p = dst + size_t(col) * 4;
            p[0] = uint8_t((p[0] * (255 - a) + b * a + 127) / 255);
            p[1] = uint8_t((p[1] * (255 - a) + g * a + 127) / 255);
            p[2] = uint8_t((p[2] * (255 - a) + r * a + 127) / 255);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void fill(const PixelBuffer& t, const Rect& box, uint32_t colour) {
    // 0x00BBGGRR as the engine's 0x00RRGGBB.
    const uint32_t px = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    for (int row = box.top; row < box.bottom; ++row) {
        uint32_t* p = reinterpret_cast<uint32_t*>(t.pixels + size_t(row) * size_t(t.stride));
        std::fill(p + box.left, p + box.right, px);
    }
}

// Width = the sum of the characters' advances, so that a string measures exactly as its
// parts do; `lead` = how far the rendered image starts left of the pen (a negative bearing).
void measure(const OpenFont& of, std::string_view cp1252, int& cx, int& cy, int* lead = nullptr) {
    cy = of.cell;
    cx = 0;
    if (lead) *lead = 0;
    for (char ch : cp1252) {
        int minx = 0, adv = 0;
        if (TTF_GlyphMetrics32(of.font, cp1252ToUnicode(uint8_t(ch)), &minx, nullptr, nullptr,
                               nullptr, &adv) != 0)
            continue;
        if (lead && cx + minx < -*lead) *lead = -(cx + minx);
        cx += adv;
    }
}

}  // namespace

bool textExtent(const Font& font, std::string_view cp1252, int& cx, int& cy) {
    std::lock_guard<std::mutex> g(textMutex());
    const OpenFont& of = fontFor(font);
    if (!of.font) return false;
    measure(of, cp1252, cx, cy);
    return true;
}

void drawText(const PixelBuffer& target, const Font& font, std::string_view cp1252, int x, int y,
              const Rect& clip, uint32_t colour, bool opaque, uint32_t background) {
    if (!target.pixels) return;
    const Rect box{std::max(clip.left, 0), std::max(clip.top, 0),
                   std::min(clip.right, target.width), std::min(clip.bottom, target.height)};
    if (box.empty()) return;
    std::lock_guard<std::mutex> g(textMutex());
    const OpenFont& of = fontFor(font);
    if (!of.font) return;
    const std::string utf8 = cp1252ToUtf8(cp1252);
    int cx = 0, cy = 0, lead = 0;
    measure(of, cp1252, cx, cy, &lead);
    if (opaque) {
        const Rect cellBox{std::max(x, box.left), std::max(y, box.top), std::min(x + cx, box.right),
                           std::min(y + cy, box.bottom)};
        if (!cellBox.empty()) fill(target, cellBox, background);
    }
    if (utf8.empty()) return;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(of.font, utf8.c_str(), white);
    if (!s) return;
    blend(target, s, x - lead, y, y + cy, box, colour);
    SDL_FreeSurface(s);
}

std::string fontFileFor(const Font& font) {
    std::lock_guard<std::mutex> g(textMutex());
    return resolveFace(font.face, font.weight, font.italic).file;
}

}  // namespace platform
