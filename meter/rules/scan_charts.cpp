/*
 * Turns a scan's caught count into chart sizes and bar positions, colours bars by quality, and
 * builds the chart titles and picture file names. barsPerChart and pictureCount split on the same
 * 60 and 120 limits.
 */
#include "scan_charts.h"

namespace rules {

int barsPerChart(int caught)
{
    // For 130 caught, the third of 130 is 43 bars per chart.
    if (caught < 60)
        return caught;
    if (caught < 120)
        return caught / 2;
    return caught / 3;
}

BarPlace barPlace(int i, int perChart)
{
    if (i <= perChart)
        return {0, i};
    // With p = 20, i = 20 stays on chart 0 at X 20, i = 21 goes to chart 1 at X 1, i = 41 to chart
    // 1 at X 21, and i = 42 to chart 2 at X 2.
    if (i <= 2 * perChart + 1)
        return {1, i - perChart};
    return {2, i - 2 * perChart};
}

Rgb barColour(std::int32_t quality)
{
    if (quality <= 40)
        return BarRed;
    if (quality <= 55)
        return BarBlue;
    return BarGreen;
}

std::string chartTitleSecondLine(int chart, std::string_view satellite)
{
    static constexpr std::string_view suffixes[ChartCount] = {"", " вторая часть", " третья часть"};
    std::string line = "Спутник: ";
    line += satellite;
    // Any other chart number keeps the line with no suffix.
    if (chart >= 0 && chart < ChartCount)
        line += suffixes[chart];
    return line;
}

std::string seriesTitle(std::string_view satellite)
{
    std::string title = "Спутник";
    title += satellite;
    return title;
}

int pictureCount(int caughtCount)
{
    if (caughtCount < 60)
        return 1;
    if (caughtCount < 120)
        return 2;
    return 3;
}

std::array<std::string, ChartCount> pictureNames(std::string_view chosen)
{
    const std::size_t at = chosen.find(".bmp");
    const std::string base(at == std::string_view::npos ? std::string_view() : chosen.substr(0, at));
    return {std::string(chosen), base + "-2.bmp", base + "-3.bmp"};
}

}  // namespace rules
