/*
 * Draws a scan's caught transponders as quality bars on three stacked charts and saves the charts
 * that hold bars as BMP files. startScanCharts clears the bars and retitles each chart for the
 * satellite. addCaughtBars spreads the caught list over the charts with repaints held until the
 * last bar, and titleScanSeries names the first series. The save button is created hidden; its
 * handler saves as many charts as rules::pictureCount gives for the shared CaughtCount.
 */
#include "Unit4.h"

#include "meter/rules/scan_charts.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "zorv_state.h"

#include <initializer_list>

using namespace platform;

TForm4 *Form4 = nullptr;

namespace {

constexpr int ChartWidth = 857;
constexpr int ChartHeight = 201;

TChart *makeChart(QWidget *parent, const char *name, int row)
{
    // The row stacks the charts: rows 0, 1 and 2 start at y 0, 201 and 402 in the 3 × 201 + 40 =
    // 643 high window, which leaves 40 for the button.
    auto *chart = new TChart(parent, name, {0, row * ChartHeight, ChartWidth, ChartHeight});
    chart->AddTitleLine(QStringLiteral("Графики уровней спутника"));
    // Quality is drawn on a fixed 0 to 100 axis.
    chart->setLeftAxis(QStringLiteral("качество сигнала в % "), 0, 100);
    return chart;
}

TBarSeries *makeSeries(TChart *chart, const char *name)
{
    TBarSeries *series = chart->AddBarSeries(name);
    series->BarWidthPercent = 65;
    return series;
}

// Decodes the std::string as UTF-8, as fromStdString does, for the texts the rules build.
QString utf8(const std::string &text) { return QString::fromStdString(text); }

// The charts' repaints held for a scope, then one repaint each.
class RepaintsHeld {
public:
    explicit RepaintsHeld(std::initializer_list<TChart *> charts) : charts_(charts)
    {
        for (TChart *chart : charts_)
            chart->setAutoRepaint(false);
    }
    // Runs on any exit from the scope, an exception included, so auto-repaint comes back on.
    ~RepaintsHeld()
    {
        for (TChart *chart : charts_)
            chart->setAutoRepaint(true);
    }
    // Not copyable, so one owner turns each chart's auto-repaint back on, and only once.
    RepaintsHeld(const RepaintsHeld &) = delete;
    RepaintsHeld &operator=(const RepaintsHeld &) = delete;

private:
    std::vector<TChart *> charts_;
};

}  // namespace

TForm4::TForm4()
    : TForm("Form4", QStringLiteral("Графическое представление сигнала"), Border::FixedToolWindow,
            QSize(ChartWidth, 3 * ChartHeight + 40))
{
    Chart1 = makeChart(this, "Chart1", 0);
    Series1 = makeSeries(Chart1, "Series1");
    Chart2 = makeChart(this, "Chart2", 1);
    BarSeries1 = makeSeries(Chart2, "BarSeries1");
    Chart3 = makeChart(this, "Chart3", 2);
    BarSeries2 = makeSeries(Chart3, "BarSeries2");
    SpeedButton1 = makeSpeedButton(this, "SpeedButton1", QStringLiteral("Сохранить графики"),
                                   {ChartWidth - 178, 3 * ChartHeight + 6, 170, 28});
    SpeedButton1->setVisible(false);
    SaveDialog1 = new TSaveDialog(this, "SaveDialog1");
    SaveDialog1->DefaultExt = QStringLiteral("bmp");
    SaveDialog1->Filter = QStringLiteral("*.bmp|bmp");

    onClick(SpeedButton1, this, &TForm4::SpeedButton1Click);
}

void TForm4::SpeedButton1Click()
{
    // Counted from the shared CaughtCount before the dialog opens.
    const int pictures = rules::pictureCount(zorv::state().CaughtCount);
    if (!SaveDialog1->Execute())
        return;
    const auto names = rules::pictureNames(SaveDialog1->FileName.toStdString());
    const TChart *charts[rules::ChartCount] = {Chart1, Chart2, Chart3};
    // Chart i is saved under the i-th generated name, starting with the first chart.
    for (int i = 0; i < pictures; ++i)
        charts[i]->SaveToBitmapFile(utf8(names[static_cast<std::size_t>(i)]));
}

void TForm4::startScanCharts(const QString &satellite)
{
    TChart *charts[rules::ChartCount] = {Chart1, Chart2, Chart3};
    for (TBarSeries *series : {Series1, BarSeries1, BarSeries2})
        series->Clear();
    for (TChart *chart : charts)
        chart->ClearTitle();
    for (TChart *chart : charts)
        chart->AddTitleLine(utf8(std::string(rules::ChartTitleFirstLine)));
    for (int i = 0; i < rules::ChartCount; ++i)
        charts[i]->AddTitleLine(utf8(rules::chartTitleSecondLine(i, satellite.toStdString())));
}

void TForm4::addCaughtBars(const std::vector<CaughtTransponder> &caught)
{
    TBarSeries *series[rules::ChartCount] = {Series1, BarSeries1, BarSeries2};
    const int perChart = rules::barsPerChart(static_cast<int>(caught.size()));
    // A repaint draws every bar so far: the charts repaint once, after the
    // last bar, not once per bar.
    const RepaintsHeld held({Chart1, Chart2, Chart3});
    // Counts from 1 because barPlace takes the bar's 1-based position; caught is read at i - 1.
    for (int i = 1; i <= static_cast<int>(caught.size()); ++i) {
        ProcessMessages();
        const CaughtTransponder &bar = caught[static_cast<std::size_t>(i - 1)];
        const rules::BarPlace place = rules::barPlace(i, perChart);
        const rules::Rgb colour = rules::barColour(bar.quality);
        // The bar's height is the quality, its label is the frequency text, and its colour follows
        // the quality.
        series[place.chart]->AddXY(place.x, bar.quality, bar.frequency, QColor(colour.red, colour.green, colour.blue));
    }
}

void TForm4::titleScanSeries(const QString &satellite) { Series1->Title = utf8(rules::seriesTitle(satellite.toStdString())); }
