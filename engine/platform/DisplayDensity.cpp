/*
 * Collects density hints from the environment and the X server, then reduces them to one whole
 * scale from 1 to 8. Gathering and choosing are separate, so the caller can fill in `displayDpi`
 * between the two.
 */
#include "engine/platform/DisplayDensity.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// A whole positive number, or 0 ("2" is 2; "2x", "0" and "" are 0).
int wholeNumber(const std::string& text) {
    // At most three digits, so `n` stays within 999 and cannot overflow.
    if (text.empty() || text.size() > 3) return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Xft.dpi from the resources the desktop put on the root window (xrdb), 0 when unset.
double xftDpiOf(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 0;
    double dpi = 0;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // The resource's size counts its terminating NUL, which is cut off; a size of 0 must not
        // wrap around.
        const std::string text(value.addr, value.size ? value.size - 1 : 0);
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && std::isfinite(d) && d > 0 && d < 10000) dpi = d;
    }
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace

int scaleFromDensity(const DensityFacts& facts) {
    if (const int gdk = wholeNumber(facts.gdkScale); gdk > 0) return std::min(gdk, 8);
    for (const double dpi : {facts.xftDpi, facts.displayDpi, facts.screenDpi}) {
        if (!(dpi > 0)) continue;
        // The first known density decides alone. 168 / 96 + 0.25 is 2.0 and gives 2; 144 / 96 +
        // 0.25 is 1.75 and gives 1.
        return std::clamp(int(std::floor(dpi / 96.0 + 0.25)), 1, 8);
    }
    return 1;
}

DensityFacts gatherDensityFacts() {
    DensityFacts facts;
    if (const char* gdk = std::getenv("GDK_SCALE")) facts.gdkScale = gdk;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return facts;
    Display* display = XOpenDisplay(name);
    if (!display) return facts;
    facts.xftDpi = xftDpiOf(display);
    const int screen = DefaultScreen(display);
    const int mm = DisplayWidthMM(display, screen);
    // A width of 0 mm would divide by zero; 3840 pixels over 600 mm give about 162.6 dpi.
    if (mm > 0) facts.screenDpi = DisplayWidth(display, screen) * 25.4 / mm;
    XCloseDisplay(display);
    return facts;
}

}  // namespace platform
