#include "application.h"

#include <QCoreApplication>
#include <QGuiApplication>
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
}  // namespace

void setApplicationTitle(const QString &value)
{
    title() = value;
    QGuiApplication::setApplicationDisplayName(value);
}

QString applicationTitle() { return title(); }

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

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
