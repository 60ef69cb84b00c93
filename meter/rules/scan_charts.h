// How a scan's caught transponders spread over the three quality charts,
// the bars' colours, the charts' titles, and the names the chart pictures
// are saved under.
#pragma once

#include "level_figures.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

inline constexpr int ChartCount = 3;
// Transponders a scan keeps for its charts at the most.
inline constexpr int MaxCaught = 1000;

// The bars of the first chart for m caught transponders: m below 60, half
// of m (cut) from 60 to 119, a third of m (cut) from 120 on.
int barsPerChart(int caught);

// Where the caught transponder number i (from 1) stands, given p: the
// chart (0 to 2) and its X value. The second chart takes p + 1 bars when
// there are three charts, so the third starts at X = 2.
struct BarPlace {
    int chart;
    int x;
    friend bool operator==(const BarPlace &, const BarPlace &) = default;
};
BarPlace barPlace(int i, int perChart);

inline constexpr Rgb BarRed{255, 0, 0};
inline constexpr Rgb BarBlue{0, 0, 255};
inline constexpr Rgb BarGreen{0, 128, 0};
// Red up to 40, blue 41 to 55, green from 56 on.
Rgb barColour(std::int32_t quality);

// The two title lines each chart gets at the start of a scan (UTF-8).
inline constexpr std::string_view ChartTitleFirstLine = "Спутниковая карта WK";
std::string chartTitleSecondLine(int chart, std::string_view satellite);
// The first chart's series title at the end of a scan: "Спутник<name>".
std::string seriesTitle(std::string_view satellite);

// How many chart pictures a save writes: as many charts as the last scan
// filled, by the same limits as barsPerChart (at least one).
int pictureCount(int caughtCount);

// The file names of the pictures, first chart first: the chosen name, then
// the part before the first ".bmp" (case-sensitive; empty when there is
// none) with "-2.bmp" and "-3.bmp".
std::array<std::string, ChartCount> pictureNames(std::string_view chosen);

}  // namespace rules
