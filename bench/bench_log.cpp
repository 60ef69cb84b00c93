// The signal log at length: one log tick with the log window shown, at
// 1 000, 10 000 and 100 000 lines (median and worst of 200 ticks, 50 ms
// apart, with the three passes of the event loop after each, the list's
// layout and repaint included; and the time until the list shows the new
// line, laid out whole), the same with the window hidden,
// and saving a 100 000-line log. Runs against the stand-in receiver; set
// QT_QPA_PLATFORM=xcb under xvfb-run to measure on an X server.
#include "meter/Unit7.h"
#include "meter/kavora_app.h"
#include "meter/zorv.h"
#include "window_bench.h"
#include "platform/save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bench;

namespace {

constexpr int Ticks = 200;
// Past the list's pause after a layout (ten times the layout: a few
// milliseconds at 100 000 lines), so that each tick meets the list as the
// log's own ticks, seconds apart, do.
constexpr int TickSpacingMs = 50;

void fillLogTo(int lines)
{
    QStringList more;
    for (int i = Form7->ListBox1->count(); i < lines; ++i)
        more << QStringLiteral("14.12.2026 11:20:18 Уровень сигнала %1 Качество сигнала %2").arg(i % 90).arg(i % 70);
    Form7->ListBox1->addItems(more);
    settle();
}

struct Figures {
    double median;
    double worst;
    // From the tick until the list shows its new line, laid out whole.
    double shownMedian;
};

bool lineShown()
{
    const QAbstractItemModel *rows = Form7->ListBox1->model();
    const int count = rows->rowCount();
    return count == Form7->ListBox1->count() &&
           (!Form7->isVisible() || Form7->ListBox1->visualRect(rows->index(count - 1, 0)).isValid());
}

Figures measureTicks()
{
    std::vector<double> times, shown;
    times.reserve(Ticks);
    shown.reserve(Ticks);
    for (int i = 0; i < Ticks; ++i) {
        QElapsedTimer clock;
        clock.start();
        Form1->LMDHiTimer2->fire();
        settle();
        times.push_back(ms(clock));
        while (!lineShown() && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        shown.push_back(ms(clock));
        QElapsedTimer spacing;
        spacing.start();
        while (spacing.elapsed() < TickSpacingMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, TickSpacingMs);
    }
    std::sort(times.begin(), times.end());
    std::sort(shown.begin(), shown.end());
    return {times[times.size() / 2], times.back(), shown[shown.size() / 2]};
}

}  // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    printMessages();
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    showMeterOnTheFirstLockChannel();
    Form1->SpeedButton6->click();
    waitExposed(Form7);

    std::printf("signal log tick on %s, window shown (goal: flat, 100 000 lines within three times 1 000)\n",
                qPrintable(QGuiApplication::platformName()));
    double first = 0;
    for (const int lines : {1000, 10000, 100000}) {
        fillLogTo(lines);
        const Figures shown = measureTicks();
        if (first == 0)
            first = shown.median;
        std::printf("  %6d lines: median %.3f ms (%.2fx the tick at 1 000), worst %.3f ms; the line shown after %.3f ms "
                    "(median)\n",
                    lines, shown.median, shown.median / first, shown.worst, shown.shownMedian);
    }
    Form7->hide();
    settle();
    const Figures hidden = measureTicks();
    std::printf("  window hidden, %d lines: median %.3f ms, worst %.3f ms\n", Form7->ListBox1->count(),
                hidden.median, hidden.worst);

    const QString target = folder.filePath(QStringLiteral("log.txt"));
    platform::TSaveDialog::setAnswerHook([&](const platform::TSaveDialog &) { return std::optional(target); });
    QElapsedTimer clock;
    clock.start();
    Form7->SpeedButton1->click();
    const double saving = ms(clock);
    std::printf("saving the log of %d lines: %.1f ms, %lld bytes (goal: under 1 s)\n", Form7->ListBox1->count(), saving,
                static_cast<long long>(QFileInfo(target).size()));
    Form7->show();
    holdForALook();
    Form1->close();
    delete Form1;
    return 0;
}
