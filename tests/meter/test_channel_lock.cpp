#include "operation_fixture.h"
#include "tests/fakes/recording_sink.h"

#include <QTest>

using testsupport::click;
using testsupport::pick;
using testsupport::Recording;
using testsupport::shownTexts;

namespace {

// Text shown once for each library entry that is missing; the "none" and "no_query" tests count
// it.
const QString NotFound = QStringLiteral("Функция не найдена");

class LockTest : public ChannelTest {
protected:
    // Monitoring means the level timer is enabled; the tests judge it by nothing else.
    bool monitoring() const { return Form1->LMDHiTimer1->Enabled(); }
};

TEST_F(LockTest, LockTunesInOrderAndStartsMonitoring)
{
    startWith();
    channel("11766", "27500");
    pick(Form1->ComboBox1, QStringLiteral("Горизонтальная"));
    pick(Form1->ComboBox2, QStringLiteral("Port C"));
    pick(Form1->ComboBox6, QStringLiteral("DVB-S2 8PSK 9/10"));
    click(Form1->SpeedButton1);

    // Expected order: the DiSEqC port three times (Port C goes out as 3), then rate code 114 for
    // "DVB-S2 8PSK 9/10", then the tuning as rate, frequency, polarization (horizontal is 1) and
    // local oscillator, and finally one reading.
    EXPECT_EQ(Recording::calls(),
              (std::vector<std::string>{"QZ_SetDiSEqCSwitchPort 3", "QZ_SetDiSEqCSwitchPort 3", "QZ_SetDiSEqCSwitchPort 3",
                                        "QZ_SetSatPatRate 114", "QZ_TuneSatChannel 27500 11766 1 10600", "QZ_QuerySignal"}));
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::OperationStarted);
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
    EXPECT_TRUE(monitoring());
    EXPECT_EQ(zorv::state().FecCode, 114);
    EXPECT_TRUE(shownTexts().isEmpty());
    // The first figures come from the first tick.
    EXPECT_EQ(Form5->LMDGraphicLabel1->Caption(), QStringLiteral("100"));
}

TEST_F(LockTest, LocalOscillatorFollowsFrequencyAndConverter)
{
    struct Case {
        const char *frequency;
        const char *converter;
        const char *other;
        const char *tuned;
    };
    // Each row is frequency, converter, Edit3 text and expected tuning. On "Линейный", 11700 and
    // 10000 give 9750, 11701 gives 10600 and 9999 gives 5150. "Круговой" gives 10750 for both
    // 12000 and 9000. "Другой" takes Edit3 when it holds 10000, and left empty gives 10600 for
    // 11701. Polarization stays 0 because ComboBox1 is never picked.
    const Case cases[] = {
        {"11700", "Линейный", "", "27500 11700 0 9750"},   {"11701", "Линейный", "", "27500 11701 0 10600"},
        {"10000", "Линейный", "", "27500 10000 0 9750"},   {"9999", "Линейный", "", "27500 9999 0 5150"},
        {"12000", "Круговой", "", "27500 12000 0 10750"},  {"9000", "Круговой", "", "27500 9000 0 10750"},
        {"12000", "Другой", "10000", "27500 12000 0 10000"}, {"11701", "Другой", "", "27500 11701 0 10600"},
    };
    startWith();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frequency + std::string(" ") + c.converter);
        // Clearing and stopping first gives each case an empty record and the lock button enabled
        // again.
        Recording::clear();
        click(Form1->SpeedButton2);
        channel(c.frequency, "27500");
        pick(Form1->ComboBox5, QString::fromUtf8(c.converter));
        Form1->Edit3->setText(QString::fromLatin1(c.other));
        click(Form1->SpeedButton1);
        const auto calls = Recording::calls();
        // With no DiSEqC port only three calls are made: rate code 34 for the untouched FEC
        // choice, the tuning, and the reading.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], "QZ_SetSatPatRate 34");
        EXPECT_EQ(calls[1], std::string("QZ_TuneSatChannel ") + c.tuned);
    }
}

TEST_F(LockTest, DiSEqCIsSkippedForNoPortAndForAMissingEntry)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    EXPECT_EQ(Recording::calls().front(), "QZ_SetSatPatRate 34");

    // The second half restarts under the "no_diseqc" setup, where a chosen port is passed over
    // silently and the lock goes on to the rate code and monitoring.
    endProgram();
    startWith("no_diseqc");
    channel("12000", "27500");
    pick(Form1->ComboBox2, QStringLiteral("Port A"));
    click(Form1->SpeedButton1);
    EXPECT_EQ(Recording::calls().front(), "QZ_SetSatPatRate 34");
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(monitoring());
}

TEST_F(LockTest, EmptyFieldsDoNothing)
{
    startWith();
    // Either field empty makes the click do nothing at all: no window, no calls, no message, and
    // the button stays enabled for the next case.
    for (auto [frequency, rate] : {std::pair{"", "27500"}, std::pair{"12000", ""}}) {
        channel(frequency, rate);
        click(Form1->SpeedButton1);
        EXPECT_FALSE(Form5->isVisible());
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        EXPECT_TRUE(Recording::calls().empty());
    }
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(LockTest, AFieldThatIsNotANumberStallsUntilStop)
{
    startWith();
    // Each case breaks one field: the symbol rate, the frequency (a space is not accepted) or,
    // since "Другой" is picked below, the Edit3 oscillator text. The message quotes the text
    // exactly as typed.
    const std::tuple<const char *, const char *, const char *, QString> cases[] = {
        {"12000", "27500a", "", QStringLiteral("'27500a' is not a valid integer value")},
        {"12 000", "27500", "", QStringLiteral("'12 000' is not a valid integer value")},
        {"12000", "27500", "x", QStringLiteral("'x' is not a valid integer value")},
    };
    pick(Form1->ComboBox5, QStringLiteral("Другой"));
    for (const auto &[frequency, rate, other, message] : cases) {
        // Drops what earlier cases recorded, so shownTexts must hold exactly this case's message.
        testsupport::clearSeams();
        channel(frequency, rate);
        Form1->Edit3->setText(QString::fromLatin1(other));
        click(Form1->SpeedButton1);
        EXPECT_EQ(shownTexts(), QStringList{message});
        // After the message the level window is up and both buttons are off, yet nothing was sent
        // and no timer runs; only the stop click below restores the buttons.
        EXPECT_TRUE(Form5->isVisible());
        EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
        EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
        EXPECT_FALSE(monitoring());
        EXPECT_TRUE(Recording::calls().empty());

        click(Form1->SpeedButton2);
        EXPECT_FALSE(Form5->isVisible());
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
    }
}

TEST_F(LockTest, WithoutTheLibraryEachStepComplainsAndMonitoringStillRuns)
{
    // With setup "none" the lock reports three times and still starts the timer. Each tick then
    // reports once more and shows zero readings, with the level in black and the quality in red.
    startWith("none");
    channel("12000", "27500");
    pick(Form1->ComboBox2, QStringLiteral("Port B"));
    click(Form1->SpeedButton1);
    EXPECT_EQ(shownTexts(), (QStringList{NotFound, NotFound, NotFound}));
    EXPECT_TRUE(monitoring());

    testsupport::clearSeams();
    Form1->LMDHiTimer1->fire();
    EXPECT_EQ(shownTexts(), QStringList{NotFound});
    EXPECT_EQ(Form5->LMDGraphicLabel1->Caption(), QStringLiteral("0"));
    EXPECT_EQ(Form5->LMDGraphicLabel2->Caption(), QStringLiteral("0"));
    EXPECT_EQ(Form5->LMDGraphicLabel1->FontColor(), QColor(Qt::black));
    EXPECT_EQ(Form5->LMDGraphicLabel2->FontColor(), QColor(255, 0, 0));
    EXPECT_TRUE(monitoring());
}

// Call hook that queues a stop click, rather than making it, when the tuning call is recorded, so
// the click runs only when the lock next lets messages run.
void clickStopOnTune(const char *entry)
{
    if (std::string(entry) == "QZ_TuneSatChannel")
        QMetaObject::invokeMethod(Form1->SpeedButton2, "click", Qt::QueuedConnection);
}

TEST_F(LockTest, AStopQueuedDuringTheTuningEndsMonitoringBeforeItStarts)
{
    startWith();
    Recording::setCallHook(clickStopOnTune);
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    // The stop ran after the tuning but before the timer was switched on, so monitoring never
    // starts and the window is closed.
    EXPECT_FALSE(monitoring());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    // The reading was still taken.
    EXPECT_EQ(Recording::calls().back(), "QZ_QuerySignal");
}

TEST_F(LockTest, TickShowsReadingsWithColoursAndPlaces)
{
    struct Case {
        int quality, level;
        QColor qualityColour, levelColour;
        int qualityLeft, levelLeft;
    };
    // Colours given as exact RGB values so they compare equal to the labels' font colours.
    const QColor black(0, 0, 0), red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255), purple(128, 0, 128);
    // Each row is quality, level, their colours and their left positions. Quality is red up to 31,
    // green from 34 to 49, blue at 50 and 57, and purple from 58. Level is black at 30 and below,
    // red at 31 and 33, green at 49, blue at 50, and purple from 80. Only at 100 do the labels
    // move left, to 522 and 10. Negative readings are shown as they come.
    const Case cases[] = {
        {30, 30, red, black, 598, 50},    {31, 31, red, red, 598, 50},      {34, 33, green, red, 598, 50},
        {49, 49, green, green, 598, 50},  {50, 50, blue, blue, 598, 50},    {57, 80, blue, purple, 598, 50},
        {58, 99, purple, purple, 598, 50}, {100, 100, purple, purple, 522, 10}, {-5, -1, red, black, 598, 50},
    };
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quality);
        // The pushed pair feeds the next fired tick, which shows quality in LMDGraphicLabel2 and
        // level in LMDGraphicLabel1.
        Recording::pushReading(c.quality, c.level);
        Form1->LMDHiTimer1->fire();
        EXPECT_EQ(Form5->LMDGraphicLabel2->Caption(), QString::number(c.quality));
        EXPECT_EQ(Form5->LMDGraphicLabel1->Caption(), QString::number(c.level));
        EXPECT_EQ(Form5->LMDGraphicLabel2->FontColor(), c.qualityColour);
        EXPECT_EQ(Form5->LMDGraphicLabel1->FontColor(), c.levelColour);
        EXPECT_EQ(Form5->LMDGraphicLabel2->Left(), c.qualityLeft);
        EXPECT_EQ(Form5->LMDGraphicLabel1->Left(), c.levelLeft);
        EXPECT_TRUE(monitoring());
    }
}

TEST_F(LockTest, TheTimerTicksEveryPeriodWhileMonitoring)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    Recording::pushReading(45, 70);
    // Here the timer fires on its own; QTRY polls the caption for up to five seconds, so a timer
    // that never ticks fails instead of hanging.
    QTRY_COMPARE_WITH_TIMEOUT(Form5->LMDGraphicLabel2->Caption(), QStringLiteral("45"), 5000);
    Recording::pushReading(46, 71);
    QTRY_COMPARE_WITH_TIMEOUT(Form5->LMDGraphicLabel2->Caption(), QStringLiteral("46"), 5000);
    click(Form1->SpeedButton2);
    EXPECT_FALSE(monitoring());
}

TEST_F(LockTest, ClosingTheLevelWindowEndsMonitoringAtTheNextTick)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    // Closing only marks the window ClosedByUser; the timer keeps running until its next tick.
    Form5->close();
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::ClosedByUser);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(monitoring());

    Recording::clear();
    Recording::pushReading(60, 61);
    Form1->LMDHiTimer1->fire();
    // That tick still takes and shows one reading, then ends monitoring and enables the lock and
    // scan buttons.
    EXPECT_EQ(Recording::calls(), std::vector<std::string>{"QZ_QuerySignal"});
    EXPECT_EQ(Form5->LMDGraphicLabel2->Caption(), QStringLiteral("60"));
    EXPECT_FALSE(monitoring());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
}

// Like clickStopOnTune, but fires on the reading call, which every tick makes.
void clickStopOnQuery(const char *entry)
{
    if (std::string(entry) == "QZ_QuerySignal")
        QMetaObject::invokeMethod(Form1->SpeedButton2, "click", Qt::QueuedConnection);
}

TEST_F(LockTest, AStopDuringATickKeepsTheTimerOff)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    // Queued before the tick: handled when the tick first lets messages run,
    // so the tick ends without reading.
    QMetaObject::invokeMethod(Form1->SpeedButton2, "click", Qt::QueuedConnection);
    // Cleared so that an empty record proves the tick made no reading at all.
    Recording::clear();
    Form1->LMDHiTimer1->fire();
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_FALSE(monitoring());

    // Queued during the reading: handled at the tick's second run.
    click(Form1->SpeedButton1);
    // The hook stays installed for the rest of the test; the stop it queues leaves both the timer
    // and the window off after the hand-fired tick.
    Recording::setCallHook(clickStopOnQuery);
    Form1->LMDHiTimer1->fire();
    EXPECT_FALSE(monitoring());
    EXPECT_FALSE(Form5->isVisible());
}

// A modal "Функция не найдена" box lets messages run, so the stop can come
// in the middle of the tick's reading.
TEST_F(LockTest, AStopWhileTheMissingQueryIsReportedEndsTheTick)
{
    // Collects the object names of the sounds played; the hook refers to this local vector, so it
    // is reset before the test returns.
    std::vector<std::string> played;
    platform::TLMDWaveComp::setPlayHook(
        [&](const platform::TLMDWaveComp &sound) { played.push_back(sound.objectName().toStdString()); });
    startWith("no_query");
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    ASSERT_TRUE(monitoring());
    // Publishing and sounds come after the reading: neither may run.
    Form1->CheckBox5->setChecked(true);
    Form1->CheckBox3->setChecked(true);
    Recording::pushReading(40, 50);
    testsupport::clearSeams();
    // The stop is clicked while the not-found box is open, which is in the middle of the tick's
    // reading.
    testsupport::whileTheNextBoxIsOpen([] { click(Form1->SpeedButton2); });
    Form1->LMDHiTimer1->fire();

    EXPECT_EQ(shownTexts(), QStringList{NotFound});
    EXPECT_FALSE(monitoring());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    // Neither the page file nor any sound appears, although both boxes were checked.
    EXPECT_FALSE(QFile::exists(QStringLiteral("level.html")));
    EXPECT_TRUE(played.empty());
    // Clears the hook, whose lambda refers to a vector about to go out of scope.
    platform::TLMDWaveComp::setPlayHook({});
}

TEST_F(LockTest, SoundsFollowTheQualityWhenChecked)
{
    std::vector<std::string> played;
    platform::TLMDWaveComp::setPlayHook(
        [&](const platform::TLMDWaveComp &sound) { played.push_back(sound.objectName().toStdString()); });
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    // Quality against the sounds expected with CheckBox3 on: none at 31, the first from 32 to 50,
    // both at 51, and only the second at 52. Each case is fired again with the box off to show
    // that nothing plays then.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {31, {}}, {32, {"LMDWaveComp1"}}, {50, {"LMDWaveComp1"}}, {51, {"LMDWaveComp1", "LMDWaveComp2"}}, {52, {"LMDWaveComp2"}},
    };
    for (const auto &[quality, expected] : cases) {
        played.clear();
        Recording::pushReading(quality, 99);
        Form1->CheckBox3->setChecked(true);
        Form1->LMDHiTimer1->fire();
        EXPECT_EQ(played, expected) << quality;
        played.clear();
        Form1->CheckBox3->setChecked(false);
        Form1->LMDHiTimer1->fire();
        EXPECT_TRUE(played.empty()) << quality;
    }
    platform::TLMDWaveComp::setPlayHook({});
}

// Both sounds start at 51; the second cuts the first off, so only it is heard.
TEST_F(LockTest, AtQuality51OnlyTheSecondSoundIsHeard)
{
    const auto sink = std::make_shared<testsupport::RecordingSink>();
    platform::TLMDWaveComp::setSampleSinkForTests(sink);
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    Form1->CheckBox3->setChecked(true);
    // Holding keeps the sink from taking samples, so both streams are open before either is read.
    sink->hold(true);
    Recording::pushReading(51, 99);
    Form1->LMDHiTimer1->fire();
    sink->hold(false);
    ASSERT_TRUE(sink->waitUntilClosed(1));
    const auto streams = sink->streams();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].sampleRate, 11025);
    // The first stream was closed before it gave any samples; only the second delivered data.
    EXPECT_TRUE(streams[0].taken.isEmpty());
    EXPECT_EQ(streams[1].sampleRate, 22050);
    EXPECT_EQ(streams[1].taken.size(), 55684);
}

TEST_F(LockTest, StopBeforeAnyLockEnablesTheScanButton)
{
    startWith();
    // The scan button starts disabled and only a stop enables it; a stop with nothing running
    // sends no calls.
    EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
    click(Form1->SpeedButton2);
    EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Recording::calls().empty());
}

}  // namespace
