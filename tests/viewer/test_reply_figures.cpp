#include "meter/rules/level_document.h"
#include "viewer/reply_figures.h"

#include <gtest/gtest.h>

TEST(ReplyFigures, CutsBetweenTheFirstMarkers)
{
    const struct {
        std::string reply;
        const char *level, *quality;
    } cases[] = {
        {rules::levelDocument(57, 80), "80", "57"},
        {rules::levelDocument(-5, 100), "100", "-5"},
        {"Q:|L:</wml>", "", ""},
        {"hello", "", ""},
        {"", "", ""},
        {"Q:12|L:34", "", "12"},              // no end of document
        {"abcdef</wml>", "bcdef", ""},        // no "L:": the cut starts at the second character
        {"a|Q:5", "", ""},                    // "|" before "Q:": empty range
        {"L:1 2</wml>Q:x|", "1 2", "x"},      // anything between the markers is cut as it stands
    };
    for (const auto &c : cases) {
        EXPECT_EQ(viewer::levelText(c.reply), c.level) << c.reply;
        EXPECT_EQ(viewer::qualityText(c.reply), c.quality) << c.reply;
    }
}

TEST(ReplyFigures, ThreeDigitsMoveTheFigureLeft)
{
    EXPECT_EQ(viewer::levelLeft(99), 71);
    EXPECT_EQ(viewer::levelLeft(100), 10);
    EXPECT_EQ(viewer::levelLeft(-5), 71);
    EXPECT_EQ(viewer::qualityLeft(99), 580);
    EXPECT_EQ(viewer::qualityLeft(100), 517);
    EXPECT_EQ(viewer::qualityLeft(-5), 580);
}
