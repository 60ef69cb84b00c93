// The monitoring tick's cost on the GUI thread, driven directly: median and
// 99th percentile over 10000 ticks, with the receiver's own time measured
// apart and taken off; then the CPU share of the whole program while the
// real 800 ms timer monitors for a while (60 s unless told otherwise).
// Runs against the stand-in receiver, locked on a transponder of its sky.
#include "bench/window_bench.h"
#include "meter/Unit5.h"
#include "meter/kavora_app.h"
#include "meter/zorv.h"
#include "meter/zorv_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    const int monitorSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    bench::printMessages();
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    bench::showMeterOnTheFirstLockChannel();
    Form1->SpeedButton1->click();

    zorv::Receiver &receiver = Form1->receiver();
    constexpr int Ticks = 10000;
    std::vector<double> tick, query;
    tick.reserve(Ticks);
    query.reserve(Ticks);
    zorv::SignalReading reading;
    for (int i = 0; i < Ticks; ++i) {
        QElapsedTimer clock;
        clock.start();
        receiver.querySignal(reading);
        query.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        Form1->LMDHiTimer1->fire();
        tick.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    const double queryMedian = percentile(query, 0.5);
    std::printf("monitoring tick on the GUI thread, %d ticks (reading Q=%d L=%d)\n", Ticks, reading.quality, reading.level);
    std::printf("  receiver's query alone: median %.4f ms\n", queryMedian);
    std::printf("  tick without the query: median %.4f ms, 99th percentile %.4f ms (goal: under 1 ms)\n",
                percentile(tick, 0.5) - queryMedian, percentile(tick, 0.99) - queryMedian);

    if (qEnvironmentVariableIsSet("BENCH_HIDE_LEVEL_WINDOW"))
        Form5->hide();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain message loop: QTest::qWait would wake every few milliseconds
    // and measure itself.
    QEventLoop loop;
    QTimer::singleShot(monitorSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double share = (cpuSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) / 1000.0);
    std::printf("CPU share while monitoring for %d s (800 ms ticks, painting included): %.3f%% of one core (goal: under 1%%)\n",
                monitorSeconds, share * 100.0);
    std::printf("  figures shown: L=%s Q=%s\n", qPrintable(Form5->LMDGraphicLabel1->Caption()),
                qPrintable(Form5->LMDGraphicLabel2->Caption()));
    return 0;
}
