// In steady play a frame allocates nothing: sprites that move, appear and disappear every
// frame are composed and presented from memory kept since the first frames. (This test
// program counts every allocation made while a frame is composed.)

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/CoreFixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced pair allocates with malloc and frees with free: GCC sees only the names.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

class ComposeAllocations : public CoreTest {};

// Sprites moving to and fro (some by a pixel, some far), one blinking and one that changes
// depth, on an unscaled and on a twice scaled window.
TEST_F(ComposeAllocations, ASteadyFrameAllocatesNothing) {
    for (int scale : {1, 2}) {
        OWindow* w = makeWindow(400, 300);
        if (scale != 1) {
            platform::Message size;
            size.type = platform::MessageType::Size;
            size.window = w->windowId();
            size.x = 400 * scale;
            size.y = 300 * scale;
            w->handleMessage(size);
            ASSERT_TRUE(w->isScaled());
        }
        std::vector<OBitmap*> sprites;
        for (int i = 0; i < 12; ++i) {
            OBitmap* b = solidBitmap(20 + i, 30, 0x102030u * uint32_t(i + 1));
            w->addGraph(b);
            b->moveTo(30.0 * i, 10.0 * i, double(i % 3));
            sprites.push_back(b);
        }
        // Frame n's changes: back and forth by a pixel or by seven, one sprite blinking,
        // one changing depth.
        auto change = [&](int n) {
            for (size_t i = 0; i < sprites.size(); ++i) {
                OBitmap* b = sprites[i];
                const double step = (n % 20 < 10 ? 1 : -1) * (i % 2 ? 1.0 : 7.0);
                if (i == 3)
                    b->setVisible(n % 2 == 0);
                else if (i == 5)
                    b->moveTo(b->x, b->y, double(n % 4));
                else
                    b->moveTo(b->x + step, b->y + (i % 3 ? 0.0 : step), b->z);
            }
        };
        for (int n = 0; n < 40; ++n) {  // the memory of the steady frames
            change(n);
            w->compose(false);
        }
        const uint64_t framesBefore = w->composer().counters.frames;
        long during = 0;
        for (int n = 40; n < 140; ++n) {
            change(n);
            allocations = 0;
            counting = true;
            w->compose(false);
            counting = false;
            during += allocations;
        }
        EXPECT_EQ(during, 0) << "allocations in 100 frames at scale " << scale;
        EXPECT_EQ(w->composer().counters.frames - framesBefore, 100u);
        w->destroy();
    }
}

}  // namespace
