// Frame composition on the headless desktop: an 800 x 600 frame with a background
// face and N moving 40 x 60 sprites; the clearing of the background; the sprite
// blending loop against plain memory copies.
//
// Goals: 10 moving sprites compose in under 100 us, and 200 in at most 25 times that
// (the work grows with the sprites, not with their pairs); no pixel is cleared or
// presented twice in a frame (cleared/dirty and presented/dirty stay at 1); opaque
// keyed blending runs at no less than a quarter of memcpy speed of the same bytes:
// BM_BlendPixels (keyed, actor, short key runs) against BM_MemcpySprite/64, and
// BM_BlendActor against BM_MemcpyActorRows.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/BlendPixels.h"
#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/platform/HeadlessBackend.h"

namespace {

struct Desk {
    Desk() {
        platform::install(std::make_unique<platform::HeadlessBackend>(1000));
        windowSetup().clientWidth = 800;
        windowSetup().clientHeight = 600;
        windowSetup().background = 0x656D7A;
        window = new OWindow(nullptr);
        window->open();
    }
    ~Desk() {
        window->destroy();
        stopTickThread(1000);
    }
    OWindow* window;
};

// A sprite-like bitmap: an ellipse of varied colours on its key colour.
OBitmap* sprite(int w, int h, uint32_t key, std::mt19937& rng) {
    auto* b = new OBitmap;
    b->create(w, h, 24, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            b->setPixel(x, y, dx * dx + dy * dy <= 1 ? (rng() & 0xFEFEFE) | 0x010101 : key);
        }
    b->colourKey = int32_t(key);
    return b;
}

void BM_ComposeMovingSprites(benchmark::State& state) {
    Desk desk;
    OWindow* w = desk.window;
    std::mt19937 rng(7);
    OBitmap* face = sprite(800, 600, 0xFF00FF, rng);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            face->setPixel(x, y, 0x202830 + ((x / 28 + y / 114) & 1) * 0x101010);
    face->moveTo(0, 0, 1000);
    w->addGraph(face);
    struct Mover {
        OBitmap* b;
        double vx, vy;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < state.range(0); ++i) {
        OBitmap* b = sprite(40, 60, 0x00FF00, rng);
        b->moveTo(rng() % 760, rng() % 540, 0);
        w->addGraph(b);
        movers.push_back({b, double(int(rng() % 7) - 3) + 0.5, double(int(rng() % 5) - 2) + 0.5});
    }
    w->compose(true);
    const FrameComposer::Counters start = w->composer().counters;
    uint64_t dirty = 0, pieces = 0;
    for (auto _ : state) {
        for (Mover& m : movers) {
            double nx = m.b->x + m.vx, ny = m.b->y + m.vy;
            if (nx < 0 || nx > 760) m.vx = -m.vx, nx = m.b->x + m.vx;
            if (ny < 0 || ny > 540) m.vy = -m.vy, ny = m.b->y + m.vy;
            m.b->moveTo(nx, ny, 0);
        }
        // The dirty area of this frame, as the composer will see it.
        const std::vector<platform::Rect>& rects = w->composer().compose(false);
        pieces += rects.size();
        for (const platform::Rect& r : rects)
            dirty += uint64_t(r.right - r.left) * (r.bottom - r.top) * 4;
        platform::videoPort().present(w->windowId(), w->composer().drawingBuffer(), rects.data(),
                                      rects.size());
    }
    const FrameComposer::Counters& end = w->composer().counters;
    const double frames = double(state.iterations());
    state.counters["cleared/frame"] = double(end.cleared - start.cleared) / frames;
    state.counters["drawn/frame"] = double(end.drawn - start.drawn) / frames;
    state.counters["presented/frame"] = double(end.presented - start.presented) / frames;
    state.counters["dirty/frame"] = double(dirty) / frames;
    state.counters["rects/frame"] = double(pieces) / frames;
    state.counters["cleared/dirty"] = double(end.cleared - start.cleared) / double(dirty);
    state.counters["presented/dirty"] = double(end.presented - start.presented) / double(dirty);
    state.counters["drawn/dirty"] = double(end.drawn - start.drawn) / double(dirty);
}
BENCHMARK(BM_ComposeMovingSprites)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FillBackground(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) {
        desk.window->fillBackground({0, 0, 800, 600});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 800 * 600 * 4);
}
BENCHMARK(BM_FillBackground);

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 4, 7), to(800 * 600 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(to.size()));
}
BENCHMARK(BM_MemcpyFrame);

// A 256 x 256 sprite block: 0 opaque, 1 keyed (a quarter of it key), 2 translucent,
// 3 keyed with a fading tolerance, 4 an actor-like figure (an ellipse on its key, with
// a few key holes), 5 short key runs (1 to 4 key pixels between runs of 2 to 12).
void BM_BlendPixels(benchmark::State& state) {
    const int n = 256, stride = n;
    std::mt19937 rng(3);
    std::vector<uint32_t> src(size_t(stride) * n), dst(size_t(stride) * n, 0x404040);
    const uint32_t key = 0x00FF00;
    const int kind = int(state.range(0));
    for (int y = 0; y < n; ++y) {
        int run = 0;
        bool keyRun = false;
        for (int x = 0; x < n; ++x) {
            bool isKey = false;
            if (kind == 1 || kind == 3) isKey = (x / 8 + y / 8) % 4 == 0;
            if (kind == 4) {
                const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
                isKey = dx * dx + dy * dy > 1 || rng() % 64 == 0;
            }
            if (kind == 5) {
                if (run == 0) keyRun = !keyRun, run = keyRun ? 1 + rng() % 4 : 2 + rng() % 11;
                isKey = keyRun;
                --run;
            }
            src[size_t(y) * stride + x] = isKey ? key : (rng() & 0xFEFEFE) | 0x010101;
        }
    }
    const int translucency = kind == 2 ? 128 : 0;
    const int tolerance = kind == 3 ? 25 : 0;
    for (auto _ : state) {
        blendPixels(dst.data(), stride, src.data(), stride, n, n, translucency,
                    kind == 0 ? 0x000000 : key, tolerance);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()) * 4);
    const char* labels[] = {"opaque",          "keyed", "translucent",
                            "keyed+tolerance", "actor", "short key runs"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_BlendPixels)->DenseRange(0, 5);

// What the game draws most: a 40 x 60 actor (an ellipse figure on its key) into an
// 800 x 600 frame, at 64 places over the frame; against copying the same rows with memcpy.
struct ActorScene {
    static constexpr int w = 40, h = 60, frameW = 800, frameH = 600;
    static constexpr long frameStride = frameW;
    ActorScene() : actor(w * h), frame(size_t(frameStride) * frameH, 0x303030) {
        std::mt19937 rng(11);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
                const uint32_t v = dx * dx + dy * dy <= 1 ? (rng() & 0xFEFEFE) | 0x010101 : key;
                actor[size_t(y * w + x)] = v;
            }
        for (int i = 0; i < 64; ++i)
            places.push_back(frame.data() + size_t(rng() % (frameH - h)) * frameStride +
                             rng() % (frameW - w));
    }
    static constexpr uint32_t key = 0xFF00FF;
    std::vector<uint32_t> actor, frame;
    std::vector<uint32_t*> places;
};

void BM_BlendActor(benchmark::State& state) {
    ActorScene a;
    for (auto _ : state) {
        for (uint32_t* d : a.places)
            blendPixels(d, a.frameStride, a.actor.data(), a.w, a.w, a.h, 0, a.key, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * a.w * a.h * 4);
}
BENCHMARK(BM_BlendActor);

void BM_MemcpyActorRows(benchmark::State& state) {
    ActorScene a;
    for (auto _ : state) {
        for (uint32_t* d : a.places)
            for (int y = 0; y < a.h; ++y)
                std::memcpy(d + y * a.frameStride, a.actor.data() + y * a.w, 4 * a.w);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * a.w * a.h * 4);
}
BENCHMARK(BM_MemcpyActorRows);

// The same bytes as one memcpy. With 0 the two buffers start at the same offset in
// their pages, as the blend benchmark's do; some processors copy such buffers far more
// slowly, so 64 moves the destination off that alignment for a fair yardstick.
void BM_MemcpySprite(benchmark::State& state) {
    const size_t size = 256 * 256 * 4, shift = size_t(state.range(0));
    std::vector<uint8_t> from(size, 9), to(size + shift);
    for (auto _ : state) {
        std::memcpy(to.data() + shift, from.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MemcpySprite)->Arg(0)->Arg(64);

}  // namespace
