#pragma once
// The ticker: on the real desktop the UI thread's waits between messages, on the test
// desktop its pump. A pass comes when the next window's frame is due and ticks every open
// window whose frame it brings, unless the window is suspended. Every pass runs under
// engineLock.

#include <cstdint>
#include <set>
#include <string>

#include "engine/platform/Platform.h"

class OWindow;

// The windows the tick thread advances, ordered by address.
std::set<OWindow*>& tickSet();

// Starts the tick thread through the platform if it is not running.
void startTickThread();
// Stops it (waiting at most timeoutMs); no window is ticked after this returns true.
bool stopTickThread(uint32_t timeoutMs);
bool tickThreadRunning();
// From now on passes tick no window (the main window is gone); the thread itself is
// stopped by stopTickThread.
void haltTicking();

// One pass: ticks the windows with the time of the pass start and returns how many
// milliseconds to wait before the next one: until the earliest frame deadline of a
// window that is not suspended, and at most one period of the fastest suspended window
// (a window with a dialog open still sets the pace). Never negative, at most 1000.
uint32_t tickPass();

// The clock reading of the pass now running, with its microseconds. A window ticked by
// the pass with `now` equal to its milliseconds measures its deadline with it; a window
// ticked by hand (tests, a derived window's own loop) uses whole milliseconds.
platform::FineTime passTime(uint32_t now);

// The message of an exception that escaped a tick. The pass then posts Quit with
// exitFailure and stops ticking; the message loop shows the text and ends.
const std::string& tickFailure();
void clearTickFailure();

// Exit code of a program ended by an unexpected exception.
constexpr int exitFailure = 3;
