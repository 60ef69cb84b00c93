// TLMDHiTimer: once enabled, runs OnTimer on the main thread every Interval
// ms. Handlers disable it first and enable it last, so the period counts
// from the end of the previous tick and ticks never overlap. An error that
// leaves a tick ends it silently with the timer off.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class TLMDHiTimer : public QObject {
    Q_OBJECT
public:
    explicit TLMDHiTimer(QObject *parent, const char *name, int interval);

    int Interval() const { return timer_.interval(); }
    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }

    bool Enabled() const { return timer_.isActive(); }
    // Enabling an enabled timer does nothing; its rhythm goes on.
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

    // Runs one tick now, as the timer would (benchmarks and tests).
    void fire();

private:
    QTimer timer_;
};

}  // namespace platform
