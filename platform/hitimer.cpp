/*
 * Drives OnTimer from a precise QTimer: each timeout calls fire, which runs the handler through
 * guardedSilently.
 */
#include "hitimer.h"

#include "guard.h"

namespace platform {

TLMDHiTimer::TLMDHiTimer(QObject *parent, const char *name, int interval) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &TLMDHiTimer::fire);
}

void TLMDHiTimer::setEnabled(bool enabled)
{
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void TLMDHiTimer::fire()
{
    if (!OnTimer)
        return;
    // A handler that raised leaves the timer stopped until something calls setEnabled(true) again.
    if (!guardedSilently(OnTimer))
        setEnabled(false);
}

}  // namespace platform
