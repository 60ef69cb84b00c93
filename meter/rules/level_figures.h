// How the level window shows one reading: each figure's colour and left
// edge by its value, and which sounds the quality starts.
#pragma once

#include <cstdint>

namespace rules {

struct Rgb {
    int red, green, blue;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Red{255, 0, 0};

// The figure's colour: its start colour (black for the level, red for the
// quality) up to 30, then red, green from 34, blue from 50, purple from 58.
// The thresholds are tested in order and the last that holds wins.
Rgb figureColor(std::int32_t value, Rgb startColor);

// Left edges in the level window's client area: three digits start further
// left than one or two.
int levelFigureLeft(std::int32_t level);
int qualityFigureLeft(std::int32_t quality);

// The sounds a tick starts, in this order: the first for a quality of 32
// to 51, then the second above 50 (at 51 both, the second cutting the
// first off).
struct FigureSounds {
    bool first = false;
    bool second = false;
    friend bool operator==(const FigureSounds &, const FigureSounds &) = default;
};
FigureSounds soundsForQuality(std::int32_t quality);

}  // namespace rules
