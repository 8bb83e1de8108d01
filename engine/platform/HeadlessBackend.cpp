/*
 * Simulates a desktop in memory: time is a counter, and windows, clipboard and dialogs are records
 * a test can read back. Input enters queue_ directly, or through the sorted timed_ list once the
 * clock reaches it, and leaves through takeQueued, which drops what its window may not receive.
 * step moves time from one event to the next; pump repeats it up to an end time, getMessage until
 * a message turns up. The mutex is recursive because locked methods call one another, but step and
 * runPass release it before calling the ticker's pass.
 */
#include "engine/platform/HeadlessBackend.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/platform/PixelRows.h"
#include "engine/platform/WebAddress.h"

namespace platform {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Whether time a comes before time b on the wrapping millisecond clock.
bool before(uint32_t a, uint32_t b) {
    // The signed difference keeps the order right across the wrap: 0xFFFFFFF0 comes before 0x10,
    // as the difference is -32. It holds while the two times are less than 2^31 ms (about 24 days)
    // apart.
    return int32_t(a - b) < 0;
}

uint32_t bgrToRgb(uint32_t bbggrr) {
    // Swaps the outer bytes and keeps green: 0x112233 becomes 0x332211. The top byte is cleared.
    return ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
}

std::string exeDirectory() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string path(buf, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

HeadlessBackend::HeadlessBackend(uint32_t startMs) : clock_(startMs) {}

HeadlessBackend::~HeadlessBackend() = default;

// --- Test controls -------------------------------------------------------------------

void HeadlessBackend::advance(uint32_t ms) {
    Guard g(mutex_);
    clock_ += ms;
    // Only input is released here; a pass that has become overdue waits for the next step, which
    // runs it at the new clock.
    releaseDue();
}

uint32_t HeadlessBackend::runPass() {
    std::function<uint32_t()> pass;
    {
        Guard g(mutex_);
        if (!ticking_) return 0;
        // The pass runs from a copy and outside the lock, so it may stop and restart the ticker,
        // which replaces pass_, and other threads can post meanwhile.
        pass = pass_;
    }
    const uint32_t wait = pass();
    Guard g(mutex_);
    nextPassAt_ = clock_ + std::max<uint32_t>(wait, 1);
    return wait;
}

bool HeadlessBackend::pump(uint32_t ms, const std::function<void(const Message&)>& deliver) {
    uint32_t end;
    {
        Guard g(mutex_);
        end = clock_ + ms;
    }
    // Hands every queued message to `deliver`; false once the Quit has been delivered.
    auto drain = [&] {
        Message m;
        while (deliver && pollMessage(m)) {
            deliver(m);
            if (m.type == MessageType::Quit) return false;
        }
        return true;
    };
    // Waiting messages are delivered before each step. With the clock at 1000, ms 50 and a pass
    // that returns 20, passes run at 1000, 1020 and 1040; the one due at 1060 lies past the end,
    // so the clock is then set to 1050. An event due exactly at the end still happens.
    do {
        if (!drain()) return false;
    } while (step(end, true));
    Guard g(mutex_);
    // Moves forward only, since a pass or `deliver` may itself have advanced the clock beyond the
    // end.
    if (before(clock_, end)) clock_ = end;
    releaseDue();
    return drain();
}

void HeadlessBackend::injectKey(WindowId w, int vkCode, bool down, bool repeat) {
    Message m;
    m.type = down ? MessageType::KeyDown : MessageType::KeyUp;
    m.window = w;
    // Keys typed on the keyboard go through the window's key table; a pad's do not.
    m.code = remapKey(w, vkCode, down);
    // A code of 0 means the window's table drops this key, so nothing is queued.
    if (m.code == 0) return;
    m.repeat = down && repeat;
    postMessage(m);
}

void HeadlessBackend::injectChar(WindowId w, int cp1252) {
    Message m;
    m.type = MessageType::Char;
    m.window = w;
    // Keeps the byte value even if the caller passed a negative char: -28 becomes 228.
    m.code = cp1252 & 0xFF;
    postMessage(m);
}

void HeadlessBackend::injectMouse(WindowId w, MessageType type, int x, int y, int button) {
    Message m;
    m.type = type;
    m.window = w;
    m.x = x;
    m.y = y;
    m.code = type == MessageType::MouseMove ? 0 : button;
    postMessage(m);
}

void HeadlessBackend::injectResize(WindowId w, int width, int height) {
    Guard g(mutex_);
    Window* win = find(w);
    if (!win || width <= 0 || height <= 0) return;
    win->width = width;
    win->height = height;
    // The image must change together with width and height, because screenPixel and present index
    // it by the window's current size.
    win->screen.assign(size_t(width) * size_t(height), bgrToRgb(win->params.background));
    Message m;
    m.type = MessageType::Size;
    m.window = w;
    m.x = width;
    m.y = height;
    queue_.push_back(m);
}

void HeadlessBackend::injectQuitRequest() {
    Guard g(mutex_);
    // The lock is held over the whole batch, so a message posted by another thread cannot land
    // between the closes.
    for (const Message& m : closeEveryWindow(windows(), closeWithoutAsking)) queue_.push_back(m);
}

void HeadlessBackend::injectAt(uint32_t timeMs, const Message& msg) {
    Guard g(mutex_);
    timed_.push_back({timeMs, timedOrder_++, msg});
    // releaseDue takes a prefix of this list and step looks only at its front, so it must stay
    // sorted after every insertion.
    std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
        return a.at != b.at ? before(a.at, b.at) : a.order < b.order;
    });
    releaseDue();
}

size_t HeadlessBackend::pendingMessages() {
    Guard g(mutex_);
    // Input that has just come due is counted too. The count may exceed what pollMessage returns,
    // as undeliverable messages are dropped only when taken.
    releaseDue();
    return queue_.size();
}

const HeadlessBackend::Window* HeadlessBackend::window(WindowId w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

uint32_t HeadlessBackend::screenPixel(WindowId w, int x, int y) const {
    const Window* win = window(w);
    if (!win || x < 0 || y < 0 || x >= win->width || y >= win->height) return 0;
    return win->screen[size_t(y) * size_t(win->width) + size_t(x)];
}

std::vector<WindowId> HeadlessBackend::windows() const {
    std::vector<WindowId> ids;
    // Ids count upwards and the map iterates in key order, which gives creation order.
    for (const auto& [id, win] : windows_) ids.push_back(id);
    return ids;
}

void HeadlessBackend::setScreenSize(int width, int height) {
    screenW_ = width;
    screenH_ = height;
}

void HeadlessBackend::setProgramDirectory(std::string dir) {
    // An empty name stays empty, which makes programDirectory fall back to the executable's
    // folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    programDir_ = std::move(dir);
}

bool HeadlessBackend::pollMessage(Message& msg) {
    Guard g(mutex_);
    releaseDue();
    return takeQueued(msg);
}

// --- Internals ---------------------------------------------------------------------------

HeadlessBackend::Window* HeadlessBackend::find(WindowId w) {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::releaseDue() {
    // Counts the entries at or before the clock: with times 1010, 1020 and 1030 and the clock at
    // 1020, the first two move.
    size_t n = 0;
    while (n < timed_.size() && !before(clock_, timed_[n].at)) ++n;
    for (size_t i = 0; i < n; ++i) queue_.push_back(timed_[i].msg);
    timed_.erase(timed_.begin(), timed_.begin() + long(n));
}

bool HeadlessBackend::takeQueued(Message& msg) {
    while (!queue_.empty()) {
        Message m = queue_.front();
        queue_.pop_front();
        // Must come before the deliverable test: a release sent to a disabled or destroyed window
        // would otherwise leave its key counted as held.
        keyChanged(m);
        if (!deliverable(m)) continue;
        if (m.type == MessageType::MouseMove || m.type == MessageType::MouseDown ||
            m.type == MessageType::MouseUp) {
            // The pointer moves when a mouse message is taken, not when it is injected, so
            // cursorPosition agrees with what the program has already seen.
            cursorWindow_ = m.window;
            cursorX_ = m.x;
            cursorY_ = m.y;
        }
        msg = m;
        return true;
    }
    return false;
}

// Chooses the earlier of the next timed input and the next pass, sets the clock to it and carries
// it out. With `bounded`, an event later than `limit` is left alone and the result is false;
// otherwise `limit` is ignored.
bool HeadlessBackend::step(uint32_t limit, bool bounded) {
    std::function<uint32_t()> pass;
    {
        Guard g(mutex_);
        bool haveInput = !timed_.empty();
        if (!haveInput && !ticking_) return false;
        uint32_t inputAt = haveInput ? timed_.front().at : 0;
        uint32_t passAt = ticking_ ? nextPassAt_ : 0;
        // Overdue events count as due now, so the clock never runs backwards.
        if (ticking_ && before(passAt, clock_)) passAt = clock_;
        if (haveInput && before(inputAt, clock_)) inputAt = clock_;
        // Input due at the same moment as a pass comes first, as it would on a desktop.
        const bool inputFirst = haveInput && (!ticking_ || !before(passAt, inputAt));
        const uint32_t at = inputFirst ? inputAt : passAt;
        if (bounded && before(limit, at)) return false;
        clock_ = at;
        if (inputFirst) {
            releaseDue();
            return true;
        }
        pass = pass_;
    }
    const uint32_t wait = pass();
    Guard g(mutex_);
    // Counted from the clock after the pass, which may have advanced it. The minimum of 1 ms
    // matters: a wait of 0 would keep the pass due at the same moment, and pump would never reach
    // its end.
    nextPassAt_ = clock_ + std::max<uint32_t>(wait, 1);
    return true;
}

// --- Backend ---------------------------------------------------------------------------

uint32_t HeadlessBackend::nowMs() {
    Guard g(mutex_);
    return clock_;
}

void HeadlessBackend::startTicker(std::function<uint32_t()> pass) {
    Guard g(mutex_);
    // A ticker already running keeps its pass; it has to be stopped before another can take over.
    if (ticking_ || !pass) return;
    pass_ = std::move(pass);
    ticking_ = true;
    nextPassAt_ = clock_;
}

// There is no ticker thread to wait for, so the timeout is unused. pass_ stays set, but step and
// runPass check ticking_ first.
bool HeadlessBackend::stopTicker(uint32_t) {
    Guard g(mutex_);
    ticking_ = false;
    return true;
}

void HeadlessBackend::wakeTicker() {
    Guard g(mutex_);
    // Only brings a future pass forward; one already due keeps its time.
    if (ticking_ && before(clock_, nextPassAt_)) nextPassAt_ = clock_;
}

bool HeadlessBackend::tickerRunning() {
    Guard g(mutex_);
    return ticking_;
}

WindowId HeadlessBackend::createWindow(const WindowParams& params) {
    if (params.clientWidth <= 0 || params.clientHeight <= 0) return 0;
    Guard g(mutex_);
    // Ids start at 1, leaving 0 to mean no window, and a destroyed window's id is not handed out
    // again.
    const WindowId id = nextId_++;
    Window& win = windows_[id];
    win.params = params;
    win.width = params.clientWidth;
    win.height = params.clientHeight;
    // Centred on the screen: a 640 x 480 window on 1024 x 768 lands at (192, 144).
    win.x = (screenW_ - win.width) / 2;
    win.y = (screenH_ - win.height) / 2;
    win.screen.assign(size_t(win.width) * size_t(win.height), bgrToRgb(params.background));
    return id;
}

void HeadlessBackend::destroyWindow(WindowId w) {
    Guard g(mutex_);
    windows_.erase(w);
    if (active_ == w) active_ = 0;
    if (cursorWindow_ == w) cursorWindow_ = 0;
}

void HeadlessBackend::showWindow(WindowId w) {
    Guard g(mutex_);
    Window* win = find(w);
    if (!win) return;
    const bool wasVisible = win->visible;
    win->visible = true;
    win->minimized = false;
    // Only a window that was hidden takes the focus; showing a visible one again just restores it
    // from minimized.
    if (!wasVisible) activate(w);
}

void HeadlessBackend::moveWindow(WindowId w, int x, int y) {
    Guard g(mutex_);
    if (Window* win = find(w)) {
        win->x = x;
        win->y = y;
    }
}

bool HeadlessBackend::windowRect(WindowId w, Rect& outer) {
    Guard g(mutex_);
    Window* win = find(w);
    if (!win) return false;
    outer = {win->x, win->y, win->x + win->width, win->y + win->height};
    return true;
}

void HeadlessBackend::borderSizes(WindowId, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
}

bool HeadlessBackend::clientSize(WindowId w, int& width, int& height) {
    Guard g(mutex_);
    Window* win = find(w);
    if (!win) return false;
    width = win->width;
    height = win->height;
    return true;
}

void HeadlessBackend::screenSize(int& width, int& height) {
    width = screenW_;
    height = screenH_;
}

void HeadlessBackend::setMinimized(WindowId w, bool minimized) {
    Guard g(mutex_);
    if (Window* win = find(w)) win->minimized = minimized;
}

void HeadlessBackend::setEnabled(WindowId w, bool enabled) {
    Guard g(mutex_);
    if (Window* win = find(w)) win->enabled = enabled;
}

void HeadlessBackend::activate(WindowId w) {
    Guard g(mutex_);
    if (!find(w) || active_ == w) return;
    Message m;
    // The old window's FocusLost is queued ahead of the new one's FocusGained. A destroyed window
    // gets none.
    if (active_ && find(active_)) {
        m.type = MessageType::FocusLost;
        m.window = active_;
        queue_.push_back(m);
    }
    active_ = w;
    m.type = MessageType::FocusGained;
    m.window = w;
    queue_.push_back(m);
}

void HeadlessBackend::setDragTest(WindowId w, std::function<bool(int, int)> isDragArea) {
    Guard g(mutex_);
    if (Window* win = find(w)) win->dragTest = std::move(isDragArea);
}

void HeadlessBackend::setMouseCapture(WindowId w, bool captured) {
    Guard g(mutex_);
    if (Window* win = find(w)) win->captured = captured;
}

void HeadlessBackend::present(WindowId w, const PixelBuffer& buffer, const Rect* rects,
                              size_t count) {
    Guard g(mutex_);
    Window* win = find(w);
    if (!win || !buffer.pixels) return;
    // Counts the call even when `count` is 0 and no pixel changes.
    ++win->presents;
    Surface32 screen;  // 0x00RRGGBB, rows top-down
    // The surface points into the window's own image, so copyRect writes straight to what
    // screenPixel reads.
    screen.pixels = reinterpret_cast<uint8_t*>(win->screen.data());
    screen.pitch = win->width * 4;
    screen.width = win->width;
    screen.height = win->height;
    for (size_t i = 0; i < count; ++i) copyRect(buffer, rects[i], screen);
}

bool HeadlessBackend::getMessage(Message& msg) {
    // Counted on the wall clock: the desktop's own clock runs as fast as the passes go, so a
    // long game played without a message (a replay) is no idle one.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (pollMessage(msg)) return msg.type != MessageType::Quit;
        const char* why = nullptr;
        // Unbounded, so it fails only with no ticker and no timed input, when nothing on this
        // desktop could produce a message.
        if (!step(0, false))
            why = "no message can arrive any more";
        else if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(idleLimit_))
            why = "no message arrived in the idle limit";
        if (why) {
            // Waiting on would hang the test for ever, so the program is told to end instead.
            std::fprintf(stderr, "headless backend: %s; quitting\n", why);
            msg = Message{};
            msg.type = MessageType::Quit;
            msg.code = -1;
            return false;
        }
    }
}

void HeadlessBackend::postMessage(const Message& msg) {
    Guard g(mutex_);
    queue_.push_back(msg);
}

bool HeadlessBackend::takesInput(WindowId w) {
    Guard g(mutex_);
    const Window* win = find(w);
    return win && win->enabled;
}

bool HeadlessBackend::cursorPosition(WindowId w, int& x, int& y) {
    Guard g(mutex_);
    Window* target = find(w);
    if (!target) return false;
    Window* from = find(cursorWindow_);
    // Goes through screen coordinates: a pointer at (10, 20) in a window at (100, 50) is at (110,
    // 70), which is (80, 30) in a target at (30, 40). Without a source window the stored pair is
    // taken as screen coordinates.
    const int sx = from ? from->x + cursorX_ : cursorX_;
    const int sy = from ? from->y + cursorY_ : cursorY_;
    x = sx - target->x;
    y = sy - target->y;
    return true;
}

void HeadlessBackend::setClipboardText(std::string_view cp1252) {
    Guard g(mutex_);
    clipboard_.assign(cp1252);
}

std::string HeadlessBackend::clipboardText() {
    Guard g(mutex_);
    return clipboard_;
}

bool HeadlessBackend::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) return false;
    Guard g(mutex_);
    urls_.emplace_back(url);
    return true;
}

void HeadlessBackend::messageBox(std::string_view text, std::string_view caption) {
    Guard g(mutex_);
    boxes_.push_back({std::string(text), std::string(caption)});
}

void HeadlessBackend::setWindowIcon(int width, int height, const std::vector<uint32_t>& argb) {
    Guard g(mutex_);
    // A pixel count that does not match the size is ignored, and the previous icon's size stays.
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return;
    iconWidth_ = width;
    iconHeight_ = height;
}

std::string HeadlessBackend::programDirectory() {
    Guard g(mutex_);
    if (programDir_.empty()) programDir_ = exeDirectory();
    return programDir_;
}

HeadlessBackend* installHeadlessBackend() {
    auto owned = std::make_unique<HeadlessBackend>();
    // The pointer is taken before the move empties `owned`; the caller gets no ownership with it.
    HeadlessBackend* desktop = owned.get();
    install(std::move(owned));
    return desktop;
}

}  // namespace platform
