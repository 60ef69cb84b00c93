// The receiver object on its own, without a window: what it calls, what it
// gives back, and that a missing entry only goes to the report installed.
#include "meter/receiver.h"
#include "tests/support/receivers.h"
#include "tests/support/seams.h"

#include <gtest/gtest.h>

using testsupport::Recording;

namespace {

struct Case {
    const char *library;
    bool loaded;
    std::vector<std::string> calls;  // after the load, for init and one tuning
    int reports;
    bool entryMissing;
    zorv::SignalReading reading;
    int frequencyLeft;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.library; }

class ReceiverTest : public testing::TestWithParam<Case> {};

TEST_P(ReceiverTest, TunesInOrderAndToldOnlyTheReportOfMissingEntries)
{
    const Case &c = GetParam();
    testsupport::useReceiver(c.library);
    testsupport::clearSeams();
    if (c.loaded) {
        Recording::clear();
        Recording::pushReading(45, 70);
        Recording::setFrequencyWriteBack(11767);
    }
    zorv::Receiver receiver;
    EXPECT_FALSE(receiver.loaded());
    int reports = 0;
    receiver.setMissingEntryReport([&](const QString &message) {
        EXPECT_EQ(message, QStringLiteral("Функция не найдена"));
        ++reports;
    });
    EXPECT_EQ(receiver.load(), c.loaded);
    EXPECT_EQ(receiver.loaded(), c.loaded);
    receiver.init();
    receiver.sendDiSEqCPort(2);
    int frequency = 11766;
    const zorv::Tuned tuned = receiver.tune(34, 27500, frequency, 1, 10600, 3000, {3, 4, 5});

    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(tuned.entryMissing, c.entryMissing);
    EXPECT_EQ(tuned.reading.quality, c.reading.quality);
    EXPECT_EQ(tuned.reading.level, c.reading.level);
    EXPECT_EQ(frequency, c.frequencyLeft);
    EXPECT_EQ(testsupport::requestedSleeps(), std::vector<int>{3000});
    // The device layer shows no box of its own.
    EXPECT_TRUE(testsupport::shownTexts().isEmpty());
    if (c.loaded) {
        EXPECT_EQ(Recording::calls(), c.calls);
    }
}

const std::vector<std::string> Tuning{"QZ_SetSatPatRate 34", "QZ_TuneSatChannel 27500 11766 1 10600"};

INSTANTIATE_TEST_SUITE_P(
    Libraries, ReceiverTest,
    testing::Values(
        Case{"recording", true,
             {"QZ_InitDevCtl", "QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2",
              Tuning[0], Tuning[1], "QZ_QuerySignal"},
             0, false, {45, 70, 7}, 11767},
        // A missing query leaves the reading it was given.
        Case{"no_query", true,
             {"QZ_InitDevCtl", "QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2",
              Tuning[0], Tuning[1]},
             1, true, {3, 4, 5}, 11767},
        // The DiSEqC switch is skipped without a report.
        Case{"no_diseqc", true, {"QZ_InitDevCtl", Tuning[0], Tuning[1], "QZ_QuerySignal"}, 0, false, {45, 70, 7}, 11767},
        Case{"none", false, {}, 4, true, {3, 4, 5}, 11766}));

TEST(Receiver, WithoutAReportAMissingEntryIsSilent)
{
    testsupport::useReceiver("none");
    testsupport::clearSeams();
    zorv::Receiver receiver;
    receiver.load();
    EXPECT_FALSE(receiver.init());
    EXPECT_FALSE(receiver.release());
    zorv::SignalReading reading{1, 2, 3};
    EXPECT_FALSE(receiver.querySignalAgain(reading));
    EXPECT_EQ(reading.quality, 1);
    EXPECT_TRUE(testsupport::shownTexts().isEmpty());
}

}  // namespace
