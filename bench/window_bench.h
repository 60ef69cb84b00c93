// What the window benchmarks share: the platform and the message boxes,
// the clock, running what is queued (layout and repaints included), waiting
// for a window on screen, and keeping the windows up for a look
// (BENCH_HOLD_SECONDS, for a screenshot).
#pragma once

#include "platform/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace bench {

// Before the application object: the offscreen platform unless
// QT_QPA_PLATFORM names another (xcb under xvfb-run).
inline void defaultToOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A message box would wait for a click: its text goes to stderr instead.
inline void printMessages()
{
    platform::setMessageHook([](const platform::MessageRecord &record) {
        std::fprintf(stderr, "message: %s\n", qPrintable(record.text));
    });
}

inline double ms(const QElapsedTimer &clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline void waitExposed(QWidget *window)
{
    QElapsedTimer clock;
    clock.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

inline void holdForALook()
{
    const int seconds = qEnvironmentVariableIntValue("BENCH_HOLD_SECONDS");
    if (seconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace bench
