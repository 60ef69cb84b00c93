// The application object as the windows use it: title, pending messages,
// plain sleeps of the main thread.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// The caption of every message box and the program's name for the desktop
// (its window class); window titles show their own caption alone.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Runs everything queued for the main thread, then returns.
void ProcessMessages();

// While one lives, ProcessMessages still runs the calls queued for the main
// thread at every call, but the rest (input from the window system, timers,
// painting) at most every 16 ms, about one display frame. For a loop that
// lets pending messages run many thousand times a second: a full pass costs
// a system call and a repaint of what changed, far more than the loop's own
// work, and no one sees a change faster than the screen shows it.
class PacedMessages {
public:
    PacedMessages();
    ~PacedMessages();
    PacedMessages(const PacedMessages &) = delete;
    PacedMessages &operator=(const PacedMessages &) = delete;
};

// A plain sleep of the main thread: no message is handled meanwhile.
void Sleep(int milliseconds);

// Test seam: when set, Sleep records the wait here and returns at once.
void setSleepHook(std::function<void(int milliseconds)> hook);

}  // namespace platform
