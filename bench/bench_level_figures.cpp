// What the monitoring tick costs the GUI thread on the level window:
// setting both figures (colour, position, text) and the repaint that
// follows, and what an overlong caption costs. Run under an X server
// (xvfb-run -a) or, without one, on Qt's offscreen platform (the default).
#include "meter/Unit5.h"
#include "meter/rules/level_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace {

long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QColor color(rules::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

void showReading(TForm5 &form, int quality, int level)
{
    form.LMDGraphicLabel1->setFontColor(color(rules::figureColor(level, rules::Black)));
    form.LMDGraphicLabel2->setFontColor(color(rules::figureColor(quality, rules::Red)));
    form.LMDGraphicLabel1->setLeft(rules::levelFigureLeft(level));
    form.LMDGraphicLabel2->setLeft(rules::qualityFigureLeft(quality));
    form.LMDGraphicLabel2->setCaption(QString::number(quality));
    form.LMDGraphicLabel1->setCaption(QString::number(level));
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TForm5 form;
    form.show();
    QApplication::processEvents();

    constexpr int Rounds = 400;
    // Readings drifting as on a dish being turned, across every threshold.
    auto reading = [](int i) { return std::pair{20 + (i * 7) % 85, 25 + (i * 11) % 80}; };

    QElapsedTimer clock;
    qint64 setting = 0, painting = 0, worstSetting = 0, worstPainting = 0;
    for (int i = 0; i < Rounds; ++i) {
        const auto [quality, level] = reading(i);
        clock.start();
        showReading(form, quality, level);
        const qint64 set = clock.nsecsElapsed();
        clock.start();
        form.repaint();
        const qint64 paint = clock.nsecsElapsed();
        setting += set;
        painting += paint;
        worstSetting = std::max(worstSetting, set);
        worstPainting = std::max(worstPainting, paint);
    }
    std::printf("level window, %d readings\n", Rounds);
    std::printf("  set both figures:  mean %.3f ms, worst %.3f ms\n", setting / 1e6 / Rounds, worstSetting / 1e6);
    std::printf("  repaint window:    mean %.3f ms, worst %.3f ms\n", painting / 1e6 / Rounds, worstPainting / 1e6);

    // A reading that does not change repaints from the cached pictures.
    clock.start();
    for (int i = 0; i < Rounds; ++i)
        form.repaint();
    std::printf("  repaint unchanged: mean %.3f ms\n", clock.nsecsElapsed() / 1e6 / Rounds);

    // A caption no reading makes but a peer can send the viewer: 200 000
    // zeros and a digit.
    const long before = residentKiB();
    clock.start();
    form.LMDGraphicLabel1->setCaption(QString(200'000, QLatin1Char('0')) + QLatin1Char('7'));
    form.repaint();
    const qint64 overlong = clock.nsecsElapsed();
    std::printf("  overlong figure (200 001 characters): set and repaint %.3f ms, resident %+.1f MB\n",
                overlong / 1e6, (residentKiB() - before) / 1024.0);
    return 0;
}
