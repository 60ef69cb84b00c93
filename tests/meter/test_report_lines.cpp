/*
 * These tests check the pure string builders behind the signal log and the FEC trial report.
 * Headers join fixed labels to the fields exactly as typed. Reading lines print the level before
 * the quality. Time formats lose their zone token. A trial line gets a warning only when the
 * quality is above zero. The last test compares the trial's pass names with the FEC pick list
 * entries.
 */
#include "meter/rules/fec_code_table.h"
#include "meter/rules/fec_trial.h"
#include "meter/rules/signal_log.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

using namespace rules;

TEST(SignalLogLines, HeaderKeepsTheFieldsAsTyped)
{
    // Fields are not trimmed or checked: a leading blank gives two blanks after the label, and
    // "27500a" stays as it is.
    const std::array<std::string, 3> header = signalLogHeader(" 12000", "27500a", "Горизонтальная");
    EXPECT_EQ(header[0], "Частота  12000");
    EXPECT_EQ(header[1], "Скорость 27500a");
    EXPECT_EQ(header[2], "Поляризация Горизонтальная");
    // An empty field still leaves the blank that follows the label.
    EXPECT_EQ(signalLogHeader("", "", "")[2], "Поляризация ");
}

TEST(SignalLogLines, ReadingLineHasLevelBeforeQuality)
{
    const struct {
        int level, quality;
        const char *line;
    } cases[] = {
        {67, 45, "14.12.2026 11:20:18 Уровень сигнала 67 Качество сигнала 45"},
        {0, 0, "14.12.2026 11:20:18 Уровень сигнала 0 Качество сигнала 0"},
        {-3, 100, "14.12.2026 11:20:18 Уровень сигнала -3 Качество сигнала 100"},
        {INT_MIN, INT_MAX, "14.12.2026 11:20:18 Уровень сигнала -2147483648 Качество сигнала 2147483647"},
    };
    // INT_MIN and INT_MAX print in full with their sign, so the number conversion covers the whole
    // int range.
    for (const auto &c : cases)
        EXPECT_EQ(signalLogLine("14.12.2026", "11:20:18", c.level, c.quality), c.line);
}

TEST(SignalLogLines, TimeFormatLosesOnlyItsZone)
{
    // The zone token t, in any run length, goes together with the blank, or the parentheses, that
    // join it to the rest. Text inside quotes is kept, so the t in 'at' survives. A format made
    // only of the token becomes empty.
    const std::pair<const char *, const char *> cases[] = {
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"H:mm:ss", "H:mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},
        {"H'h' mm 'at' t", "H'h' mm 'at'"},
        {"t", ""},
        {"", ""},
    };
    for (const auto &[format, kept] : cases)
        EXPECT_EQ(timeFormatWithoutZone(format), kept) << format;
}

TEST(FecTrialLines, HeaderHasNoBlankAfterTheFrequencysColon)
{
    // Only the frequency label is joined to its value without a blank.
    const std::array<std::string, 4> header = fecTrialHeader("12000", "27500", "Вертикальная");
    EXPECT_EQ(header[0], "поиск fec для DVB-S2");
    EXPECT_EQ(header[1], "Заданная частота:12000");
    EXPECT_EQ(header[2], "Заданная скорость: 27500");
    EXPECT_EQ(header[3], "Заданная поляризация: Вертикальная");
}

TEST(FecTrialLines, ResultLineMarksAQualityAboveZero)
{
    // The mark depends only on quality > 0. A level of 0 with quality 1 is marked, while quality 0
    // or -1 is not, whatever the level.
    const struct {
        int level, quality;
        const char *line;
    } cases[] = {
        {57, 0, "FEC: DVB-S QPSK 1/2 | Cигнал: 57 | Качество: 0"},
        {0, 1, "FEC: DVB-S QPSK 1/2 | Cигнал: 0 | Качество: 1 !!!! Внимание! Есть сигнал!!!"},
        {-4, -1, "FEC: DVB-S QPSK 1/2 | Cигнал: -4 | Качество: -1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fecTrialLine("DVB-S QPSK 1/2", c.level, c.quality), c.line) << c.quality;

    // The word for the level begins with a Latin C, the rest Cyrillic.
    const std::string line = fecTrialLine("x", 72, 55);
    // at + 3 skips " | " and lands on the label's first byte. The expected bytes are a Latin C
    // followed by the two UTF-8 bytes of a Cyrillic letter.
    const std::size_t at = line.find(" | C");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(line.substr(at + 3, 3), "C\xD0\xB8");
}

TEST(FecTrialLines, PassNamesDifferFromThePickListOnlyForDvbS)
{
    // Passes 0 to 4 carry the "DVB-S QPSK" spelling.
    const std::pair<int, const char *> named[] = {
        {0, "DVB-S QPSK 1/2"}, {1, "DVB-S QPSK 2/3"}, {2, "DVB-S QPSK 3/4"}, {3, "DVB-S QPSK 5/6"},
        {4, "DVB-S QPSK 7/8"}, {5, "DVB-S2 QPSK 1/2"}, {12, "DVB-S2 QPSK 9/10"}, {13, "DVB-S2 8PSK 3/5"},
        {18, "DVB-S2 8PSK 9/10"},
    };
    for (const auto &[pass, name] : named)
        EXPECT_EQ(FecTrialNames[static_cast<std::size_t>(pass)], name) << pass;
    // From pass 5 on, every trial name must equal the pick list entry at the same index.
    for (std::size_t pass = 5; pass < FecTrialNames.size(); ++pass)
        EXPECT_EQ(FecTrialNames[pass], FecEntries[pass]) << pass;
}
