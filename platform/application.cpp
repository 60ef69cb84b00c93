#include "application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace platform {
namespace {
QString &title()
{
    static QString value;
    return value;
}
std::function<void(int)> &sleepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// About one display frame.
constexpr qint64 WindowSystemPace = 16'000'000;  // ns
int pacedLevels = 0;
QElapsedTimer sinceWindowSystem;
}  // namespace

void setApplicationTitle(const QString &value)
{
    title() = value;
    // The name the desktop knows the program by: the window class that a
    // taskbar groups the windows under. Not Qt's display name, which would
    // be appended to every window title.
    QCoreApplication::setApplicationName(value);
}

QString applicationTitle() { return title(); }

void ProcessMessages()
{
    if (pacedLevels > 0) {
        if (sinceWindowSystem.isValid() && sinceWindowSystem.nsecsElapsed() < WindowSystemPace) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            return;
        }
        sinceWindowSystem.start();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

PacedMessages::PacedMessages() { ++pacedLevels; }

PacedMessages::~PacedMessages()
{
    if (--pacedLevels == 0)
        sinceWindowSystem.invalidate();
}

void Sleep(int milliseconds)
{
    if (sleepHook()) {
        sleepHook()(milliseconds);
        return;
    }
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void setSleepHook(std::function<void(int)> hook) { sleepHook() = std::move(hook); }

}  // namespace platform
