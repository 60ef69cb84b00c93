// The blind search at full speed against the instant stand-in receiver
// (bin/instant): tries per second over 1 000 000 tries with the window
// shown, the same with every try listed (rate per 10 000 lines, and how
// often the list's view is told of new lines),
// and the time from a stop request to the search's end. Beside it, the
// floor: a tight loop over the three entries through resolved pointers.
// Offscreen unless a display is set (run it under xvfb-run -a for X).
// usage: bench_blind_search [seconds for the listing part, 120 by default]
#include "meter/Unit3.h"
#include "meter/kavora_app.h"
#include "meter/zorv.h"
#include "platform/messages.h"
#include "platform/module.h"
#include "receiver/qzusbapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double DefaultRangeTries = 2.0 * 1901 * 44001;

template <class Fn>
Fn entry(void *module, const char *name)
{
    auto fn = reinterpret_cast<Fn>(dlsym(module, name));
    if (!fn) {
        std::fprintf(stderr, "instant receiver lacks %s\n", name);
        std::exit(1);
    }
    return fn;
}

double floorRate(void *module)
{
    const auto setFec = entry<qzusbapi::SetSatPatRateFn>(module, "QZ_SetSatPatRate");
    const auto tune = entry<qzusbapi::TuneSatChannelFn>(module, "QZ_TuneSatChannel");
    const auto query = entry<qzusbapi::QuerySignalFn>(module, "QZ_QuerySignal");
    constexpr int Tries = 20'000'000;
    int q = 0, level = 0, third = 0;
    long sum = 0;
    const auto begin = Clock::now();
    for (int i = 0; i < Tries; ++i) {
        int frequency = 10800 + i % 1901;
        setFec(0);
        tune(1000 + i % 44001, &frequency, i & 1, 9750);
        query(&q, &level, &third);
        sum += q;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (sum < 0)
        std::puts("");
    return Tries / seconds;
}

// One search over frequencies first..last by 1 (vertical only), rates
// 1000 upwards by 1; returns its seconds.
double search(int firstFrequency, int lastFrequency, int rates)
{
    Form3->Edit1->setText(QString::number(firstFrequency));
    Form3->Edit2->setText(QString::number(lastFrequency));
    Form3->Edit3->setText(QStringLiteral("1000"));
    Form3->Edit4->setText(QString::number(1000 + rates - 1));
    const auto begin = Clock::now();
    Form3->SpeedButton1->click();
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double listBudgetSeconds = argc > 1 ? std::max(1.0, atof(argv[1])) : 120.0;
    platform::setMessageHook([](const platform::MessageRecord &record) {
        std::fprintf(stderr, "message: %s\n", qPrintable(record.text));
    });
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    const std::string instant = QCoreApplication::applicationDirPath().toStdString() + "/instant";
    platform::setModuleFolderForTests(instant);
    void *module = dlopen((instant + "/libQZUSBAPI.so").c_str(), RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "no instant receiver in %s\n", instant.c_str());
        return 1;
    }
    const auto setQuality = entry<void (*)(int)>(module, "QZInstant_SetQuality");

    std::printf("blind search against the instant receiver, Qt platform %s\n", qPrintable(QApplication::platformName()));
    const double floor = floorRate(module);
    std::printf("  floor: three entries through resolved pointers: %.1f M tries/s\n", floor / 1e6);

    kavora::createWindows();
    Form1->show();
    Form1->SpeedButton4->click();
    Form3->LMDTextRadioButton1->setChecked(true);
    Form3->RadioButton3->setChecked(true);
    QApplication::processEvents();

    // 10 frequencies x 100 000 rates, nothing caught.
    setQuality(0);
    const double plain = search(10800, 10809, 100000);
    const double rate = 1e6 / plain;
    std::printf("  1 000 000 tries, window shown, none listed: %.2f s, %.0f tries/s (goal: at least 200 000)\n", plain,
                rate);
    std::printf("  the default ranges (%.0f tries) at that rate: %.1f min\n", DefaultRangeTries,
                DefaultRangeTries / rate / 60.0);
    std::printf("  Label11 shows %s\n", qPrintable(Form3->Label11->text()));

    // Every try listed, in searches of 1000 tries that append to the list,
    // up to 1 000 000 lines or the time budget; rates per 10 000 lines.
    setQuality(50);
    constexpr int Block = 1000;
    constexpr std::size_t Group = 10;
    std::vector<double> blockSeconds;
    double listedSeconds = 0;
    // The view is told of new lines by the list's model: the gaps between.
    std::vector<double> gaps;
    auto lastTold = Clock::now();
    const QMetaObject::Connection told =
        QObject::connect(Form3->ListBox1->model(), &QAbstractItemModel::rowsInserted, [&] {
            const auto now = Clock::now();
            gaps.push_back(std::chrono::duration<double, std::milli>(now - lastTold).count());
            lastTold = now;
        });
    while (blockSeconds.size() < 1000 && listedSeconds < listBudgetSeconds) {
        blockSeconds.push_back(search(10800, 10800, Block));
        listedSeconds += blockSeconds.back();
    }
    const std::size_t lines = static_cast<std::size_t>(Form3->ListBox1->count());
    std::printf("  every try listed: %zu tries in %.2f s, %.0f tries/s overall%s\n", lines, listedSeconds,
                static_cast<double>(lines) / listedSeconds,
                blockSeconds.size() < 1000 ? " (stopped at the time budget)" : "");
    const auto groupRate = [&](std::size_t group) {
        double seconds = 0;
        for (std::size_t i = group * Group; i < (group + 1) * Group; ++i)
            seconds += blockSeconds[i];
        return Block * Group / seconds;
    };
    const std::size_t groups = blockSeconds.size() / Group;
    for (std::size_t group : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{99}})
        if (group < groups)
            std::printf("    lines %7zu..%7zu: %.0f tries/s (%.0f%% of the first 10 000)\n", group * Block * Group,
                        (group + 1) * Block * Group, groupRate(group), 100.0 * groupRate(group) / groupRate(0));
    QObject::disconnect(told);
    if (gaps.size() > 1) {
        gaps.erase(gaps.begin());
        std::sort(gaps.begin(), gaps.end());
        std::printf("    the list's view told of new lines %zu times: every %.1f ms (median), at most %.1f ms apart\n",
                    gaps.size() + 1, gaps[gaps.size() / 2], gaps.back());
    }
    Form3->ListBox1->clear();

    // A stop posted from another thread, as input arrives from the window
    // system, while a long search runs.
    setQuality(0);
    std::vector<double> stops;
    for (int round = 0; round < 5; ++round) {
        Clock::time_point asked;
        std::thread user([&asked] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            asked = Clock::now();
            QMetaObject::invokeMethod(Form3->SpeedButton2, "click", Qt::QueuedConnection);
        });
        search(10800, 12700, 44001);
        const auto ended = Clock::now();
        user.join();
        stops.push_back(std::chrono::duration<double, std::milli>(ended - asked).count());
    }
    std::sort(stops.begin(), stops.end());
    std::printf("  stop request to the search's end: median %.3f ms, worst %.3f ms of 5 (goal: within 100 ms)\n",
                stops[2], stops[4]);
    std::printf("  caption after the stop: %s\n", qPrintable(Form3->SpeedButton2->text()));

    delete Form1;
    return 0;
}
