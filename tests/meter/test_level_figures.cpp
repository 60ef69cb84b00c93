/*
 * Checks the three level-figure rules, figureColor, the left-position pair and soundsForQuality,
 * by running a table of inputs through each and comparing the result, with INT_MIN and INT_MAX as
 * the extremes.
 */
#include "meter/rules/level_figures.h"

#include <climits>
#include <gtest/gtest.h>

using namespace rules;

namespace {
constexpr Rgb Green{0, 128, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Purple{128, 0, 128};
}  // namespace

// Up to 30 the figure keeps the colour passed in, so the level's Black and the quality's Red. From
// 31 to 33 both are Red, 34 to 49 Green, 50 to 57 Blue, and 58 and up Purple.
TEST(LevelFigures, ColourByThresholdLastTestThatHoldsWins)
{
    const struct {
        int value;
        Rgb level, quality;
    } cases[] = {
        {INT_MIN, Black, Red}, {-5, Black, Red}, {0, Black, Red}, {30, Black, Red},
        {31, Red, Red}, {33, Red, Red}, {34, Green, Green}, {49, Green, Green},
        {50, Blue, Blue}, {57, Blue, Blue}, {58, Purple, Purple}, {100, Purple, Purple},
        {INT_MAX, Purple, Purple},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(figureColor(c.value, Black), c.level) << c.value;
        EXPECT_EQ(figureColor(c.value, Red), c.quality) << c.value;
    }
}

// At 100 and above the level figure moves from 50 to 10 and the quality figure from 598 to 522.
// Every negative, down to INT_MIN, counts as short.
TEST(LevelFigures, ThreeDigitsMoveTheFigureLeft)
{
    const struct {
        int value, level, quality;
    } cases[] = {
        {INT_MIN, 50, 598}, {-100, 50, 598}, {-5, 50, 598}, {0, 50, 598},
        {99, 50, 598}, {100, 10, 522}, {999, 10, 522}, {INT_MAX, 10, 522},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(levelFigureLeft(c.value), c.level) << c.value;
        EXPECT_EQ(qualityFigureLeft(c.value), c.quality) << c.value;
    }
}

// The first flag holds only from 32 to 51 and the second from 51 up, so 51 alone sets both and
// nothing below 32 sets either.
TEST(LevelFigures, SoundsByQuality)
{
    const struct {
        int quality;
        FigureSounds sounds;
    } cases[] = {
        {-40, {false, false}}, {0, {false, false}}, {31, {false, false}},
        {32, {true, false}}, {50, {true, false}}, {51, {true, true}},
        {52, {false, true}}, {100, {false, true}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(soundsForQuality(c.quality), c.sounds) << c.quality;
}
