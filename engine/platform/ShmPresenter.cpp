#include "engine/platform/ShmPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/platform/X11Errors.h"

namespace platform {

struct ShmPresenter::State {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool pending = false;     // a put whose completion has not arrived yet
    uint32_t generation = 0;  // images made so far
    std::vector<Rect> todo;   // the rectangles of the frame being shown
};

namespace {

// Every presenter of the process shares one connection of its own, open while one lives.
struct Connection {
    Display* display = nullptr;
    int users = 0;
    int completionEvent = 0;
    std::map<ShmSeg, ShmPresenter::State*> bySegment;  // whose put a completion answers
};
Connection connection;

Display* acquire(const char* name) {
    if (!connection.display) {
        Display* d = XOpenDisplay(name);
        if (!d) return nullptr;
        int major = 0, minor = 0;
        Bool pixmaps = False;
        if (!XShmQueryVersion(d, &major, &minor, &pixmaps)) {
            XCloseDisplay(d);
            return nullptr;
        }
        connection.display = d;
        connection.completionEvent = XShmGetEventBase(d) + ShmCompletion;
        ignoreErrorsOf(d);
    }
    ++connection.users;
    return connection.display;
}

void releaseConnection() {
    if (--connection.users > 0 || !connection.display) return;
    ignoreErrorsOf(nullptr);
    XCloseDisplay(connection.display);
    connection = Connection{};
}

// Waits until the server has read the image of `s` (its completion event), handling every
// completion that arrives meanwhile. A put that failed (its window went away) never gets
// one: after a tenth of a second the image counts as read.
void awaitCompletion(ShmPresenter::State& s) {
    Display* d = connection.display;
    while (s.pending) {
        if (XPending(d) == 0) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                s.pending = false;
                return;
            }
            if (XEventsQueued(d, QueuedAfterReading) == 0) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != connection.completionEvent) continue;
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
        if (auto it = connection.bySegment.find(done.shmseg); it != connection.bySegment.end())
            it->second->pending = false;
    }
}

bool attachFailed = false;
int onAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

void dropImage(ShmPresenter::State& s) {
    if (!s.image) return;
    awaitCompletion(s);
    connection.bySegment.erase(s.segment.shmseg);
    XShmDetach(s.display, &s.segment);
    XDestroyImage(s.image);  // frees the XImage; the data is the shared segment
    shmdt(s.segment.shmaddr);
    s.image = nullptr;
    s.segment = XShmSegmentInfo{};
}

// A new shared image of the size; false (and no image) when the server cannot take it.
bool makeImage(ShmPresenter::State& s, int width, int height) {
    dropImage(s);
    XImage* img = XShmCreateImage(s.display, s.visual, unsigned(s.depth), ZPixmap, nullptr,
                                  &s.segment, unsigned(width), unsigned(height));
    if (!img) return false;
    if (img->bits_per_pixel != 32) {
        XDestroyImage(img);
        return false;
    }
    s.segment.shmid =
        shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * size_t(img->height), IPC_CREAT | 0600);
    if (s.segment.shmid < 0) {
        XDestroyImage(img);
        return false;
    }
    void* at = shmat(s.segment.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(s.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(img);
        return false;
    }
    s.segment.shmaddr = img->data = static_cast<char*>(at);
    s.segment.readOnly = False;
    // A server on another machine cannot see our memory: it answers the attach with an
    // error, which this one round trip (once per image) waits for.
    XSync(s.display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(onAttachError);
    const Status attached = XShmAttach(s.display, &s.segment);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    // The segment goes away by itself once both sides have let go of it.
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachFailed) {
        XDestroyImage(img);
        shmdt(at);
        s.segment = XShmSegmentInfo{};
        return false;
    }
    s.image = img;
    ++s.generation;
    connection.bySegment[s.segment.shmseg] = &s;
    return true;
}

int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

ShmPresenter::ShmPresenter(std::unique_ptr<State> state) : s_(std::move(state)) {}

std::unique_ptr<ShmPresenter> ShmPresenter::open(SDL_Window* window) {
    if (const char* off = std::getenv("GRUBLER_NO_SHM"); off && *off && *off != '0') return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    // The window must exist on the server before another connection can use it: SDL's
    // requests for it may still wait in its connection's buffer.
    XSync(info.info.x11.display, False);
    Display* d = acquire(DisplayString(info.info.x11.display));
    if (!d) return nullptr;
    auto s = std::make_unique<State>();
    s->display = d;
    s->window = info.info.x11.window;
    XWindowAttributes a{};
    // SDL gives its windows a DirectColor visual where there is one (for gamma ramps), whose
    // pixels are laid out as TrueColor's.
    if (!XGetWindowAttributes(d, s->window, &a) || !a.visual ||
        (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) ||
        (a.depth != 24 && a.depth != 32)) {
        releaseConnection();
        return nullptr;
    }
    s->visual = a.visual;
    s->depth = a.depth;
    XGCValues values{};
    values.graphics_exposures = False;
    s->gc = XCreateGC(d, s->window, GCGraphicsExposures, &values);
    // One image of the window's size now, so that a server that refuses our memory is known
    // before the window shows anything.
    if (!makeImage(*s, std::max(1, a.width), std::max(1, a.height))) {
        XFreeGC(d, s->gc);
        releaseConnection();
        return nullptr;
    }
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(std::move(s)));
}

ShmPresenter::~ShmPresenter() {
    if (displayLost()) return;  // the program is ending; the server is gone with the image
    dropImage(*s_);
    XFreeGC(s_->display, s_->gc);
    XFlush(s_->display);
    releaseConnection();
}

Surface32 ShmPresenter::image(int width, int height) {
    Surface32 out;
    if (width <= 0 || height <= 0 || displayLost()) return out;
    if (!s_->image || s_->image->width != width || s_->image->height != height) {
        if (!makeImage(*s_, width, height)) return out;
    }
    awaitCompletion(*s_);
    out.pixels = reinterpret_cast<uint8_t*>(s_->image->data);
    out.pitch = s_->image->bytes_per_line;
    out.width = width;
    out.height = height;
    out.rshift = lowestBit(s_->visual->red_mask);
    out.gshift = lowestBit(s_->visual->green_mask);
    out.bshift = lowestBit(s_->visual->blue_mask);
    out.amask =
        s_->depth == 32
            ? ~uint32_t(s_->visual->red_mask | s_->visual->green_mask | s_->visual->blue_mask)
            : 0;
    return out;
}

uint32_t ShmPresenter::generation() const {
    return s_->generation;
}

void ShmPresenter::show(const Rect* rects, size_t count) {
    if (!s_->image || displayLost()) return;
    std::vector<Rect>& todo = s_->todo;
    todo.clear();
    for (size_t i = 0; i < count; ++i) {
        const Rect c{std::max(rects[i].left, 0), std::max(rects[i].top, 0),
                     std::min(rects[i].right, s_->image->width),
                     std::min(rects[i].bottom, s_->image->height)};
        if (!c.empty()) todo.push_back(c);
    }
    for (size_t i = 0; i < todo.size(); ++i) {
        const Rect& r = todo[i];
        // Only the last put of the frame asks for the server's word that it is done.
        const bool last = i + 1 == todo.size();
        XShmPutImage(s_->display, s_->window, s_->gc, s_->image, r.left, r.top, r.left, r.top,
                     unsigned(r.right - r.left), unsigned(r.bottom - r.top), last ? True : False);
        if (last) s_->pending = true;
    }
    if (!todo.empty()) XFlush(s_->display);
}

}  // namespace platform
