/*
 * Chooses colours, left positions and sound flags for the level and quality figures from their
 * values.
 */
#include "level_figures.h"

namespace rules {

Rgb figureColor(std::int32_t value, Rgb startColor)
{
    // The tests rise in order and each later one overrides: 52 passes red, green and blue and ends
    // blue, while 30 keeps startColor.
    Rgb color = startColor;
    if (value > 30)
        color = Red;
    if (value > 33)
        color = {0, 128, 0};
    if (value >= 50)
        color = {0, 0, 255};
    if (value > 57)
        color = {128, 0, 128};
    return color;
}

int levelFigureLeft(std::int32_t level) { return level >= 100 ? 10 : 50; }

int qualityFigureLeft(std::int32_t quality) { return quality >= 100 ? 522 : 598; }

FigureSounds soundsForQuality(std::int32_t quality)
{
    // The two ranges overlap: 51 turns on both sounds.
    return {quality > 31 && quality < 52, quality > 50};
}

}  // namespace rules
