// What the window benchmarks share: the platform and the message boxes,
// the clock, running what is queued (layout and repaints included), waiting
// for a window on screen, and keeping the windows up for a look
// (BENCH_HOLD_SECONDS, for a screenshot); the meter started on a channel.
#pragma once

#include "meter/kavora_app.h"
#include "meter/zorv.h"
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

// The meter's windows, the main one shown with the stand-in receiver's
// first-lock channel typed in (11766 MHz, 27500 ksym/s).
inline void showMeterOnTheFirstLockChannel()
{
    kavora::createWindows();
    Form1->show();
    Form1->Edit1->setText(QStringLiteral("11766"));
    Form1->Edit2->setText(QStringLiteral("27500"));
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
