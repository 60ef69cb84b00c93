/*
 * Checks the pure rules behind the scan charts and scan result text: how caught transponders are
 * spread over the charts, the quality colour bands, chart and series titles, picture count and
 * file names, the truncated mean of three readings and the result line. Each test walks a table of
 * inputs and expected outputs, so a new edge case is one more row.
 */
#include "meter/rules/scan_charts.h"
#include "meter/rules/scan_results.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

using namespace rules;

namespace {

// Bars per chart and the X values of each chart's first and last bar, as
// the spreading gives them for m caught transponders.
struct Spread {
    std::array<int, ChartCount> bars{};
    std::array<int, ChartCount> firstX{};
    std::array<int, ChartCount> lastX{};
};

// Replays the placement of transponders 1 to caught through barPlace, counting bars per chart and
// keeping each chart's first and last X; it also fails the test if X goes back within a chart.
// When barsPerChart gives 0, the loop does nothing and every array stays zero.
Spread spread(int caught)
{
    Spread result;
    const int perChart = barsPerChart(caught);
    for (int i = 1; i <= caught && perChart > 0; ++i) {
        const BarPlace place = barPlace(i, perChart);
        auto chart = static_cast<std::size_t>(place.chart);
        // The post-increment compares the count from before this bar, so only a chart's first bar
        // sets firstX.
        if (result.bars[chart]++ == 0)
            result.firstX[chart] = place.x;
        // lastX starts at zero, so a chart's first bar passes this check whenever its X is not
        // negative.
        EXPECT_GE(place.x, result.lastX[chart]) << "X goes back on chart " << chart;
        result.lastX[chart] = place.x;
    }
    return result;
}

}  // namespace

TEST(ScanChartRules, CaughtTranspondersSpreadOverTheCharts)
{
    struct Case {
        int caught;
        int perChart;
        std::array<int, ChartCount> bars;
        std::array<int, ChartCount> firstX;
        std::array<int, ChartCount> lastX;
    };
    // Worked rows: 61 caught gives 30 per chart, and the second chart takes the remainder with 31
    // bars. 120 gives 40 per chart, and the third chart starts at X 2 and has 39 bars ending at X
    // 40.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {1, 1, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {5, 5, {5, 0, 0}, {1, 0, 0}, {5, 0, 0}},
        {59, 59, {59, 0, 0}, {1, 0, 0}, {59, 0, 0}},
        {60, 30, {30, 30, 0}, {1, 1, 0}, {30, 30, 0}},
        {61, 30, {30, 31, 0}, {1, 1, 0}, {30, 31, 0}},
        {119, 59, {59, 60, 0}, {1, 1, 0}, {59, 60, 0}},
        {120, 40, {40, 41, 39}, {1, 1, 2}, {40, 41, 40}},
        {1000, 333, {333, 334, 333}, {1, 1, 2}, {333, 334, 334}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caught);
        EXPECT_EQ(barsPerChart(c.caught), c.perChart);
        const Spread got = spread(c.caught);
        EXPECT_EQ(got.bars, c.bars);
        EXPECT_EQ(got.firstX, c.firstX);
        EXPECT_EQ(got.lastX, c.lastX);
    }
}

TEST(ScanChartRules, ColourBandsMeetWithoutGap)
{
    // Each boundary pair, 40 and 41, 55 and 56, checks that adjacent bands leave no quality
    // without a colour; INT_MAX checks that the top band has no upper end.
    const std::pair<int, Rgb> cases[] = {
        {1, BarRed},    {40, BarRed},     {41, BarBlue},     {55, BarBlue},
        {56, BarGreen}, {100, BarGreen},  {INT_MAX, BarGreen},
    };
    for (const auto &[quality, colour] : cases)
        EXPECT_EQ(barColour(quality), colour) << quality;
    EXPECT_EQ(BarGreen, (Rgb{0, 128, 0}));
}

TEST(ScanChartRules, TitlesNameTheSatellite)
{
    EXPECT_EQ(ChartTitleFirstLine, "Спутниковая карта WK");
    EXPECT_EQ(chartTitleSecondLine(0, "Sat 1"), "Спутник: Sat 1");
    EXPECT_EQ(chartTitleSecondLine(1, "Sat 1"), "Спутник: Sat 1 вторая часть");
    EXPECT_EQ(chartTitleSecondLine(2, "Sat 1"), "Спутник: Sat 1 третья часть");
    // An empty name is put in as it is, which leaves two spaces before the suffix.
    EXPECT_EQ(chartTitleSecondLine(1, ""), "Спутник:  вторая часть");
    EXPECT_EQ(seriesTitle("Sat 1"), "СпутникSat 1");
}

TEST(ScanChartRules, PictureCountFollowsTheChartLimits)
{
    // One picture up to 59 caught, two from 60, three from 120; 1000 still gives three.
    const std::pair<int, int> cases[] = {{0, 1}, {59, 1}, {60, 2}, {119, 2}, {120, 3}, {1000, 3}};
    for (const auto &[caught, pictures] : cases)
        EXPECT_EQ(pictureCount(caught), pictures) << caught;
}

TEST(ScanChartRules, PictureNamesCutAtTheFirstLowerCaseBmp)
{
    using Names = std::array<std::string, ChartCount>;
    // The expected names show the cut taking everything before the first lower-case ".bmp" and
    // adding "-2.bmp" and "-3.bmp". With no such match the prefix is empty, as the png and
    // upper-case rows show. The folder row shows the cut can land inside a directory name, and the
    // double-extension row shows only the first match counts.
    const std::pair<const char *, Names> cases[] = {
        {"/home/u/sat.bmp", {"/home/u/sat.bmp", "/home/u/sat-2.bmp", "/home/u/sat-3.bmp"}},
        {"/home/u/map.png", {"/home/u/map.png", "-2.bmp", "-3.bmp"}},
        {"/home/u/SAT.BMP", {"/home/u/SAT.BMP", "-2.bmp", "-3.bmp"}},
        {"/home/u/old.bmpfiles/sat.bmp", {"/home/u/old.bmpfiles/sat.bmp", "/home/u/old-2.bmp", "/home/u/old-3.bmp"}},
        {"/x/a.bmp.bmp", {"/x/a.bmp.bmp", "/x/a-2.bmp", "/x/a-3.bmp"}},
    };
    for (const auto &[chosen, names] : cases)
        EXPECT_EQ(pictureNames(chosen), names) << chosen;
}

TEST(ScanResultRules, MeanOfThreeReadingsIsCutTowardZero)
{
    struct Case {
        std::int32_t a, b, c, mean;
    };
    // Sums are cut toward zero: 32 / 3 gives 10, and -5 / 3 gives -1 rather than -2. The rows with
    // three INT_MAX or three INT_MIN readings expect the mean to come out as that value, which a
    // plain 32-bit sum would overflow.
    const Case cases[] = {
        {10, 11, 11, 10}, {0, 0, 2, 0},   {45, 45, 45, 45}, {-1, -1, 0, 0}, {-2, -2, -1, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case &c : cases)
        EXPECT_EQ(truncatedMean(c.a, c.b, c.c), c.mean) << c.a << " " << c.b << " " << c.c;
}

TEST(ScanResultRules, ResultLineJoinsItemQualityAndLevel)
{
    EXPECT_EQ(scanResultLine("12000,V,27500", 45, 70),
              "Транспондер: 12000,V,27500   |Качество сигнала-45   |Уровень сигнала-70");
    // A negative quality goes straight after the dash, which gives a double dash; the item text,
    // semicolon included, goes in unchanged.
    EXPECT_EQ(scanResultLine("11020,V,22000;spare", -3, 0),
              "Транспондер: 11020,V,22000;spare   |Качество сигнала--3   |Уровень сигнала-0");
}
