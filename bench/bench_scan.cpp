// The transponder scan at scale, against the stand-in receiver with the
// waits cut short: a satellite of 1000 catalogue lines that all lock, the
// time per turn, the bars of the 1000 caught transponders with the chart
// window shown, and the resident memory after each of 10 scans. Set
// QT_QPA_PLATFORM=xcb under xvfb-run to measure on an X server.
#include "meter/Unit2.h"
#include "meter/Unit4.h"
#include "meter/kavora_app.h"
#include "meter/rules/catalogue_file.h"
#include "meter/zorv.h"
#include "meter/zorv_state.h"
#include "platform/application.h"
#include "window_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace bench;

namespace {

constexpr int Lines = 1000;

double residentMiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A satellite behind DiSEqC port A (where the scan tunes) whose 1000 lines
// repeat the bundled 9.0E lines, so that every one locks.
void writeCatalogue()
{
    std::ifstream in(BUNDLED_CATALOGUE "/0090.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::vector<std::string> values = rules::transponderValuesOfFile(bytes.str());
    std::string file = "[SATTYPE]\r\n1=0090\r\n2=Bench Sat\r\n\r\n[DVB]\r\n0=1000\r\n";
    for (int i = 0; i < Lines; ++i)
        file += std::to_string(i + 1) + "=" + values[static_cast<std::size_t>(i) % values.size()] + "\r\n";
    QDir().mkdir(QStringLiteral("Transponders"));
    QFile out(QStringLiteral("Transponders/0090.ini"));
    out.open(QIODevice::WriteOnly);
    out.write(file.data(), static_cast<qint64>(file.size()));
}

}  // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    printMessages();
    platform::setSleepHook([](int) {});
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    writeCatalogue();

    kavora::createWindows();
    Form1->show();
    Form1->ComboBox3->setCurrentIndex(0);
    Form1->ComboBox3Change();
    Form4->show();
    waitExposed(Form4);

    std::printf("scan of %d catalogue lines on %s, waits cut short, chart window shown\n", Form1->ComboBox4->count(),
                qPrintable(QGuiApplication::platformName()));
    const double before = residentMiB();
    for (int scan = 1; scan <= 10; ++scan) {
        QElapsedTimer clock;
        clock.start();
        Form1->SpeedButton3->click();
        settle();
        const double took = ms(clock);
        std::printf("  scan %2d: %.0f ms, %d caught, resident %.1f MiB\n", scan, took, zorv::state().CaughtCount,
                    residentMiB());
    }

    const double after = residentMiB();

    // The bars alone, as the scan's end adds them, then the repaint.
    std::vector<CaughtTransponder> caught;
    for (int i = 0; i < Lines; ++i)
        caught.push_back({QString::number(10700 + i), 1 + i % 100});
    Form4->startScanCharts(QStringLiteral("Bench Sat"));
    settle();
    QElapsedTimer clock;
    clock.start();
    Form4->addCaughtBars(caught);
    settle();
    const double bars = ms(clock);
    std::printf("the bars of %d caught transponders, chart window shown, painted: %.1f ms (goal: under 100 ms)\n", Lines,
                bars);
    // The turns alone: a scan with the chart window hidden, less its bars.
    Form4->hide();
    settle();
    clock.restart();
    Form4->addCaughtBars(caught);
    const double hiddenBars = ms(clock);
    clock.restart();
    Form1->SpeedButton3->click();
    settle();
    std::printf("time per turn: %.3f ms (a scan with the chart window hidden, less its bars, over %d turns)\n",
                (ms(clock) - hiddenBars) / Lines, Lines);
    std::printf("resident memory: %.1f MiB before the scans, %.1f MiB after 10\n", before, after);
    Form4->show();
    holdForALook();
    Form1->close();
    delete Form1;
    return 0;
}
