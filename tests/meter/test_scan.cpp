/*
 * These tests cover the satellite scan started by SpeedButton3. For each line of the picked
 * satellite file, one turn sets the FEC code, tunes, waits, reads the signal and adds a line to
 * Form2's list. Transponders with quality above zero are counted and drawn as bars on Form4's
 * charts, and end steps re-enable the buttons afterwards. The fixture writes the catalogue files,
 * picks a satellite, and can run test code inside any receiver call through a hook. That hook is
 * used to click buttons, queue events or refill the pick list in the middle of a scan.
 */
#include "meter_fixture.h"
#include "meter/rules/fec_code_table.h"

#include <QTest>
#include <functional>
#include <optional>

using testsupport::click;
using testsupport::pick;
using testsupport::Recording;
using testsupport::requestedSleeps;
using testsupport::shownTexts;
using Calls = std::vector<std::string>;

namespace {

const QString NotFound = QStringLiteral("Функция не найдена");

// What the recording receiver's call hook does in a test: a plain function
// pointer reaches it through this.
std::function<void(const char *entry)> &onCall()
{
    // The hook takes a plain function pointer, so the capturing lambda lives in this static and
    // callHook forwards to it. While it is empty, callHook does nothing.
    static std::function<void(const char *)> action;
    return action;
}
void callHook(const char *entry)
{
    if (onCall())
        onCall()(entry);
}

class ScanTest : public MeterTest {
protected:
    // One satellite file per call, picked in the order written.
    void satellite(const char *file, const char *name, std::vector<std::string> lines)
    {
        // The file text is built like this: [SATTYPE] holds the name under key 2, and [DVB] holds
        // the line count under key 0 and the lines under keys 1 to n. For example,
        // {"12000,V,27500"} gives "0=1" and "1=12000,V,27500".
        std::string bytes = std::string("[SATTYPE]\r\n1=0000\r\n2=") + name + "\r\n[DVB]\r\n0=" +
                            std::to_string(lines.size()) + "\r\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            bytes += std::to_string(i + 1) + "=" + lines[i] + "\r\n";
        writeCatalogueBytes(QString::fromLatin1(file), bytes);
    }

    void startAndPick(const char *name, const std::string &receiver = "recording")
    {
        start(receiver);
        pick(Form1->ComboBox3, QString::fromUtf8(name));
        // Recordings and seams are cleared after start and pick, so that their receiver calls and
        // message boxes are not counted against the scan.
        if (receiver != "none")
            Recording::clear();
        testsupport::clearSeams();
    }

    void scanWithHook(std::function<void(const char *)> action)
    {
        onCall() = std::move(action);
        // The hook is set only for the duration of this click and reset afterwards, so later scans
        // in the same test run without it.
        Recording::setCallHook(&callHook);
        click(Form1->SpeedButton3);
        Recording::setCallHook(nullptr);
        onCall() = nullptr;
    }

    static QStringList listed() { return testsupport::readLines(Form2->ListBox1); }

    static QStringList labels(const platform::TBarSeries *series)
    {
        QStringList texts;
        for (const auto &point : series->Points())
            texts << point.label;
        return texts;
    }

    // The tune call of every turn, with its arguments.
    static Calls tuned()
    {
        // The first 18 characters are the entry name and its blank. What remains is the symbol
        // rate, frequency, polarisation flag and converter frequency, in the order the tune call
        // was given them.
        Calls lines;
        for (const std::string &call : Recording::calls())
            if (call.rfind("QZ_TuneSatChannel ", 0) == 0)
                lines.push_back(call.substr(18));
        return lines;
    }

    // false means that the scan ended before its end steps, which are what re-enable both
    // SpeedButton1s and show Form4's button.
    static void expectEndStepsRan(bool ran)
    {
        EXPECT_EQ(Form1->SpeedButton1->isEnabled(), ran);
        EXPECT_EQ(Form2->SpeedButton1->isEnabled(), ran);
        EXPECT_EQ(Form4->SpeedButton1->isVisibleTo(Form4), ran);
    }
};

// There are three turns with one wait each. The first line has no FEC and is tuned with code 34.
// The second line's code 110 is then also used for the third line, which has none. The converter
// follows the frequency: 12000 gives 10600, 11700 gives 9750 and 9999 gives 5150. Polarisation V
// and R give flag 0, H gives 1.
TEST_F(ScanTest, EachTurnTunesWaitsReadsAndLists)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500", "11700,H,22000,23,S2", "9999,R,30000;spare"});
    startAndPick("Sat 1");
    Form1->Edit1->setText(QStringLiteral("111"));
    Form1->Edit2->setText(QStringLiteral("222"));
    Recording::pushReading(45, 70);
    Recording::pushReading(0, 10);
    Recording::pushReading(60, 80);
    click(Form1->SpeedButton3);

    EXPECT_EQ(Recording::calls(), (Calls{"QZ_SetSatPatRate 34", "QZ_TuneSatChannel 27500 12000 0 10600", "QZ_QuerySignal",
                                         "QZ_SetSatPatRate 110", "QZ_TuneSatChannel 22000 11700 1 9750", "QZ_QuerySignal",
                                         "QZ_SetSatPatRate 110", "QZ_TuneSatChannel 30000 9999 0 5150", "QZ_QuerySignal"}));
    EXPECT_EQ(requestedSleeps(), (std::vector<int>{3000, 3000, 3000}));
    // Each line holds the catalogue line verbatim, including ";spare", then the quality and then
    // the level.
    EXPECT_EQ(listed(), (QStringList{
                            QStringLiteral("Транспондер: 12000,V,27500   |Качество сигнала-45   |Уровень сигнала-70"),
                            QStringLiteral("Транспондер: 11700,H,22000,23,S2   |Качество сигнала-0   |Уровень сигнала-10"),
                            QStringLiteral("Транспондер: 9999,R,30000;spare   |Качество сигнала-60   |Уровень сигнала-80"),
                        }));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->Label6->text(), QStringLiteral("Sat 1"));
    EXPECT_EQ(Form2->Label7->text(), QStringLiteral("3"));
    EXPECT_EQ(Form2->Label8->text(), QStringLiteral("3"));
    // Label7 is the line count, Label8 the turns done and Label9 the number caught. Readings of
    // quality 45, 0 and 60 give 2 caught.
    EXPECT_EQ(Form2->Label9->text(), QStringLiteral("2"));
    EXPECT_EQ(zorv::state().CaughtCount, 2);
    EXPECT_EQ(zorv::state().FecCode, 110);
    expectEndStepsRan(true);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(shownTexts().isEmpty());

    // The channel fields and the lock's parameters are not the scan's.
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("111"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("222"));
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox6->currentText(), QStringLiteral("DVB-S2 8PSK 2/3"));
    EXPECT_EQ(zorv::state().Frequency, 0);
    EXPECT_EQ(zorv::state().SymbolRate, 0);

    // Charts: the caught ones as bars, titled after the satellite.
    EXPECT_EQ(labels(Form4->Series1), (QStringList{QStringLiteral("12000"), QStringLiteral("9999")}));
    EXPECT_EQ(Form4->Series1->Points()[0].colour, QColor(0, 0, 255));
    EXPECT_EQ(Form4->Series1->Points()[1].colour, QColor(0, 128, 0));
    EXPECT_EQ(Form4->Series1->Points()[1].x, 2.0);
    EXPECT_EQ(Form4->Series1->Points()[1].y, 60.0);
    EXPECT_EQ(Form4->Series1->Title, QStringLiteral("СпутникSat 1"));
    EXPECT_EQ(Form4->Chart2->TitleLines(),
              (QStringList{QStringLiteral("Спутниковая карта WK"), QStringLiteral("Спутник: Sat 1 вторая часть")}));
    // With two caught, every bar is on Series1, and the other two series stay empty.
    EXPECT_EQ(Form4->BarSeries1->Count() + Form4->BarSeries2->Count(), 0);
}

TEST_F(ScanTest, AccurateModeAveragesThreeReadings)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500", "12100,V,27500"});
    startAndPick("Sat 1");
    Form1->CheckBox1->setChecked(true);
    // The pushed readings are pairs of quality and level, three per turn.
    for (auto [quality, level] : {std::pair{10, 20}, {11, 21}, {11, 22}, {0, 0}, {0, 0}, {2, 5}})
        Recording::pushReading(quality, level);
    click(Form1->SpeedButton3);

    const Calls turn{"QZ_SetSatPatRate 34", "QZ_TuneSatChannel 27500 12000 0 10600", "QZ_QuerySignal", "QZ_QuerySignal",
                     "QZ_QuerySignal"};
    const Calls calls = Recording::calls();
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5), turn);
    // In accurate mode each turn waits 3000 and then 2000 before each of the two further readings.
    EXPECT_EQ(requestedSleeps(), (std::vector<int>{3000, 2000, 2000, 3000, 2000, 2000}));
    // The averages use truncating integer division. For the first turn, quality is (10+11+11)/3 =
    // 10 and level is (20+21+22)/3 = 21. For the second, quality is 2/3 = 0, so it is not caught,
    // and level is 5/3 = 1.
    EXPECT_EQ(listed(), (QStringList{
                            QStringLiteral("Транспондер: 12000,V,27500   |Качество сигнала-10   |Уровень сигнала-21"),
                            QStringLiteral("Транспондер: 12100,V,27500   |Качество сигнала-0   |Уровень сигнала-1"),
                        }));
    EXPECT_EQ(zorv::state().CaughtCount, 1);
}

// The accurate mode lets messages run once more, after its second wait and
// before its third reading: a click queued at the second reading is handled
// there.
TEST_F(ScanTest, AccurateModeLetsMessagesRunBeforeTheThirdReading)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500"});
    startAndPick("Sat 1");
    Form1->CheckBox1->setChecked(true);
    int queries = 0;
    std::optional<std::pair<std::size_t, std::vector<int>>> handledAt;
    // The queued call is tied to context, so if it is never handled it is dropped when context
    // goes, instead of firing later in another test.
    QObject context;  // a click left unhandled goes with it
    scanWithHook([&](const char *entry) {
        if (std::string(entry) != "QZ_QuerySignal" || ++queries != 2)
            return;
        QMetaObject::invokeMethod(
            &context, [&] { handledAt.emplace(Recording::calls().size(), requestedSleeps()); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(handledAt.has_value());
    // Handled after four calls and three waits, meaning between the second 2000 wait and the third
    // reading.
    EXPECT_EQ(handledAt->first, 4u);  // FEC code, tune and two readings
    EXPECT_EQ(handledAt->second, (std::vector<int>{3000, 2000, 2000}));
    EXPECT_EQ(queries, 3);
}

TEST_F(ScanTest, WithoutTheLibraryEveryStepComplainsAndNothingIsCaught)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500"});
    startAndPick("Sat 1", "none");
    Form1->CheckBox1->setChecked(true);
    click(Form1->SpeedButton3);

    // Five entries are missing (FEC code, tune and three readings), and each gives its own box.
    EXPECT_EQ(shownTexts(), QStringList(5, NotFound));
    // The waits still happen without the library.
    EXPECT_EQ(requestedSleeps(), (std::vector<int>{3000, 2000, 2000}));
    // The reading stays at zero, so nothing is caught, yet the end steps run.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Транспондер: 12000,V,27500   |Качество сигнала-0   |Уровень сигнала-0")});
    EXPECT_EQ(zorv::state().CaughtCount, 0);
    expectEndStepsRan(true);
}

TEST_F(ScanTest, OnlyQualityAboveZeroIsCaughtAndTheFilterHidesOnlyZero)
{
    satellite("a.ini", "Sat 1", {"10001,V,27500", "10002,V,27500", "10003,V,27500", "10004,V,27500"});
    startAndPick("Sat 1");
    for (bool onlyCaught : {false, true}) {
        SCOPED_TRACE(onlyCaught);
        Recording::clear();
        // Qualities of 0, -5, 1 and 0 give exactly one caught transponder, 10003. The filter hides
        // only exact zeros, so the -5 line stays listed.
        for (int quality : {0, -5, 1, 0})
            Recording::pushReading(quality, 3);
        Form1->CheckBox2->setChecked(onlyCaught);
        click(Form1->SpeedButton3);

        EXPECT_EQ(listed().size(), onlyCaught ? 2 : 4);
        EXPECT_TRUE(listed().last().contains(QStringLiteral("|Качество сигнала-") + (onlyCaught ? "1" : "0")));
        EXPECT_EQ(Form2->Label9->text(), QStringLiteral("1"));
        EXPECT_EQ(zorv::state().CaughtCount, 1);
        // A second scan starts from empty charts.
        EXPECT_EQ(labels(Form4->Series1), QStringList{QStringLiteral("10003")});
    }
}

TEST_F(ScanTest, PolarisationAndConverterComeFromTheLineAndThePickList)
{
    satellite("a.ini", "Sat 1",
              {"12000,R,27500", "12000,h,27500", "10800,,27500", "11700,L,27500", "11701,V,27500", "9999,H,27500",
               "10000,V,27500"});
    startAndPick("Sat 1");
    click(Form1->SpeedButton3);
    // These calls pin several rules. R behaves like V, and L like H, giving flag 1. A lowercase h
    // gives flag 0. Frequencies above 11700 use 10600, those from 10000 to 11700 use 9750, and
    // 9999 uses 5150.
    EXPECT_EQ(tuned(), (Calls{"27500 12000 0 10600", "27500 12000 0 10600", "7500 10800 0 9750", "27500 11700 1 9750",
                              "27500 11701 0 10600", "27500 9999 1 5150", "27500 10000 0 9750"}));
    EXPECT_EQ(Form1->ComboBox5->currentText(), QStringLiteral("Линейный"));
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);

    Recording::clear();
    // With "Круговой" picked, the converter becomes 10750.
    pick(Form1->ComboBox5, QStringLiteral("Круговой"));
    click(Form1->SpeedButton3);
    EXPECT_EQ(tuned().front(), "27500 12000 0 10750");

    Recording::clear();
    // With "Другой" picked, the converter value is read from Edit3.
    pick(Form1->ComboBox5, QStringLiteral("Другой"));
    Form1->Edit3->setText(QStringLiteral("10000"));
    click(Form1->SpeedButton3);
    EXPECT_EQ(tuned().back(), "27500 10000 0 10000");
}

TEST_F(ScanTest, ALineWithoutFecIsTunedWithTheFecOfTheLineBefore)
{
    satellite("a.ini", "Sat 1", {"11766,V,27500,34,DVB-S", "11800,H,27500"});
    startAndPick("Sat 1");
    pick(Form1->ComboBox6, QStringLiteral("DVB-S2 8PSK 9/10"));
    click(Form1->SpeedButton3);

    // Each turn makes three calls, so index 3 is the second turn's FEC call. The second line,
    // which has no FEC, reuses code 34.
    EXPECT_EQ(Recording::calls()[0], "QZ_SetSatPatRate 34");
    EXPECT_EQ(Recording::calls()[3], "QZ_SetSatPatRate 34");
    // The line's FEC also moves the pick list, overriding the entry picked before the scan.
    EXPECT_EQ(Form1->ComboBox6->currentText(), QStringLiteral("DVB-S 3/4"));
}

TEST_F(ScanTest, TheCaughtTranspondersStopAtAThousand)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 1001; ++i)
        lines.push_back(std::to_string(10000 + i) + ",V,27500");
    satellite("a.ini", "Sat 1", lines);
    startAndPick("Sat 1");
    Recording::pushReading(50, 50);
    click(Form1->SpeedButton3);

    // Every line is still listed, but counting stops at 1000. The bars are split 333, 334 and 333
    // across the three series. The last bar is 10999, the 1000th line, so 11000 gets no bar.
    EXPECT_EQ(Form2->ListBox1->count(), 1001);
    EXPECT_EQ(Form2->Label9->text(), QStringLiteral("1000"));
    EXPECT_EQ(zorv::state().CaughtCount, 1000);
    EXPECT_EQ(Form4->Series1->Count(), 333);
    EXPECT_EQ(Form4->BarSeries1->Count(), 334);
    EXPECT_EQ(Form4->BarSeries2->Count(), 333);
    EXPECT_EQ(Form4->BarSeries2->Points().last().label, QStringLiteral("10999"));
}

// Each repaint of a chart draws all its bars: with the chart window shown,
// a chart repaints for the new titles at the start and once for all the
// bars at the end, not once per bar.
TEST_F(ScanTest, WithTheChartWindowShownTheChartsRepaintOnceForAllTheBars)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back(std::to_string(10000 + i) + ",V,27500");
    satellite("a.ini", "Sat 1", lines);
    startAndPick("Sat 1");
    Form4->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form4));
    // settle lets the first exposure's paints finish before the counters start, so they see only
    // the scan's repaints.
    testsupport::settle();

    testsupport::PaintCounter counters[] = {testsupport::PaintCounter(Form4->Chart1),
                                            testsupport::PaintCounter(Form4->Chart2),
                                            testsupport::PaintCounter(Form4->Chart3)};
    Recording::pushReading(50, 50);
    click(Form1->SpeedButton3);
    testsupport::settle();

    EXPECT_EQ(Form4->Series1->Count() + Form4->BarSeries1->Count() + Form4->BarSeries2->Count(), 1000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(counters[i].paints, 1) << "chart " << i + 1;
        EXPECT_LE(counters[i].paints, 2) << "chart " << i + 1;
    }
}

TEST_F(ScanTest, ChartLabelsAreTheFrequencyAsTheLibraryLeftIt)
{
    satellite("a.ini", "Sat 1", {"012000,V,27500"});
    startAndPick("Sat 1");
    Recording::pushReading(30, 30);
    click(Form1->SpeedButton3);
    // The label is the frequency as a number, so the leading zero of "012000" is gone.
    EXPECT_EQ(labels(Form4->Series1), QStringList{QStringLiteral("12000")});
    // A quality of 30 gives a red bar.
    EXPECT_EQ(Form4->Series1->Points()[0].colour, QColor(255, 0, 0));

    // When the library writes a new frequency back, the label follows it.
    Recording::setFrequencyWriteBack(12004);
    click(Form1->SpeedButton3);
    EXPECT_EQ(labels(Form4->Series1), QStringList{QStringLiteral("12004")});
}

TEST_F(ScanTest, ASatelliteWithoutLinesRunsOnlyTheStartAndEndSteps)
{
    satellite("a.ini", "Empty", {});
    startAndPick("Empty");
    Form2->Label8->setText(QStringLiteral("7"));
    Form2->Label9->setText(QStringLiteral("8"));
    Form2->ListBox1->addItem(QStringLiteral("old"));
    Form1->CheckBox4->setChecked(true);
    click(Form1->SpeedButton3);

    // With no lines, no receiver call and no wait takes place. The list is still emptied.
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_TRUE(requestedSleeps().empty());
    EXPECT_EQ(Form2->ListBox1->count(), 0);
    EXPECT_EQ(Form2->Label6->text(), QStringLiteral("Empty"));
    EXPECT_EQ(Form2->Label7->text(), QStringLiteral("0"));
    // Label8 and Label9 keep their old values because only turns write them, while Label6 and
    // Label7 are set at the start.
    EXPECT_EQ(Form2->Label8->text(), QStringLiteral("7"));
    EXPECT_EQ(Form2->Label9->text(), QStringLiteral("8"));
    expectEndStepsRan(true);
    // CheckBox4 being checked makes the chart window show at the end, with titles set even without
    // bars.
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->Chart3->TitleLines().last(), QStringLiteral("Спутник: Empty третья часть"));
    EXPECT_EQ(Form4->Series1->Title, QStringLiteral("СпутникEmpty"));
}

TEST_F(ScanTest, CancelInTheFirstTurnCompletesItAndEnds)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500", "12100,V,27500", "12200,V,27500"});
    startAndPick("Sat 1");
    Recording::pushReading(45, 70);
    scanWithHook([](const char *entry) {
        if (std::string(entry) == "QZ_TuneSatChannel") {
            // A cancel marks the button "ожидайте" at once, but the current turn still runs to its
            // end.
            click(Form2->SpeedButton2);
            EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("ожидайте"));
        }
    });

    // Only the first transponder was tuned, yet it was listed, charted and counted. The end steps
    // then restore the button text and re-enable the buttons.
    EXPECT_EQ(tuned(), Calls{"27500 12000 0 10600"});
    EXPECT_EQ(Form2->Label8->text(), QStringLiteral("1"));
    EXPECT_EQ(Form2->ListBox1->count(), 1);
    EXPECT_EQ(Form4->Series1->Count(), 1);
    EXPECT_EQ(zorv::state().CaughtCount, 1);
    EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("Отмена"));
    expectEndStepsRan(true);
}

TEST_F(ScanTest, ASecondClickDuringAScanStartsNothing)
{
    satellite("a.ini", "Sat 1", {"12000,V,27500"});
    startAndPick("Sat 1");
    scanWithHook([](const char *entry) {
        // The inner click during a running scan starts no second scan.
        if (std::string(entry) == "QZ_QuerySignal")
            click(Form1->SpeedButton3);
        // Every receiver call of the scan happens before the end steps, so nothing is counted yet
        // and both buttons stay disabled or hidden throughout.
        EXPECT_EQ(zorv::state().CaughtCount, 0);
        EXPECT_FALSE(Form2->SpeedButton1->isEnabled());
        EXPECT_FALSE(Form4->SpeedButton1->isVisibleTo(Form4));
    });
    EXPECT_EQ(tuned().size(), 1u);

    // Once the scan has finished, the button starts a new one.
    click(Form1->SpeedButton3);
    EXPECT_EQ(tuned().size(), 2u);
}

TEST_F(ScanTest, AClickDuringTheLastWaitStartsNoSecondScan)
{
    // The last wait of a plain scan is its last turn's; of an accurate
    // scan, the last of that turn's further readings.
    const std::pair<bool, std::size_t> cases[] = {{false, 2}, {true, 6}};
    satellite("a.ini", "Sat 1", {"12000,V,27500", "12100,H,27500"});
    startAndPick("Sat 1");
    for (const auto &[accurate, lastWait] : cases) {
        SCOPED_TRACE(accurate ? "accurate" : "plain");
        Recording::clear();
        testsupport::clearSeams();
        Form1->CheckBox1->setChecked(accurate);
        // A click is queued at the wait numbered lastWait, two in plain mode and six in accurate
        // mode. processEvents afterwards delivers anything still queued.
        testsupport::duringWait(lastWait, [] {
            QMetaObject::invokeMethod(Form1->SpeedButton3, "click", Qt::QueuedConnection);
        });
        click(Form1->SpeedButton3);
        QCoreApplication::processEvents();
        EXPECT_EQ(requestedSleeps().size(), lastWait);
        // Only the two lines of the single scan are tuned. The queued click started nothing.
        EXPECT_EQ(tuned(), (Calls{"27500 12000 0 10600", "27500 12100 1 10600"}));
        EXPECT_EQ(listed().size(), 2);
        expectEndStepsRan(true);
    }
    click(Form1->SpeedButton3);
    // Recording was cleared at the start of the last case, so four means two from that case plus
    // two from this click.
    EXPECT_EQ(tuned().size(), 4u);
}

TEST_F(ScanTest, AConversionErrorEndsTheScanWithoutItsEndSteps)
{
    struct Case {
        const char *line;
        QString message;
        int fecIndex;  // the FEC pick list after the error
    };
    // The frequency is converted before the line's FEC moves the list, the
    // symbol rate after.
    const Case cases[] = {
        {"12100", QStringLiteral("'' is not a valid integer value"), 18},
        {"12 1,V,27500,23,DVB-S", QStringLiteral("'12 1' is not a valid integer value"), 18},
        {"12100,V,275x,23,DVB-S", QStringLiteral("'275x' is not a valid integer value"), 1},
        {"12100,V,27500,34,DVB-S;c", QStringLiteral("'27500,34,DVB-S' is not a valid integer value"), 18},
    };
    satellite("a.ini", "Sat 1", {});
    startAndPick("Sat 1");
    // Each case also shows that the button works again after an error.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The file is rewritten for each case. Picking index 0 and FEC index 18 gives every run
        // the same start, and the expected tune shows that the new lines are used.
        satellite("a.ini", "Sat 1", {"12000,V,27500", c.line, "12200,V,27500"});
        pick(Form1->ComboBox3, 0);
        pick(Form1->ComboBox6, 18);
        Recording::clear();
        testsupport::clearSeams();
        Recording::pushReading(45, 70);
        click(Form1->SpeedButton3);

        // A failed conversion shows one box and ends the scan at once. The first line has been
        // tuned and listed, but it is not counted and has no bar.
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        EXPECT_EQ(tuned(), Calls{"27500 12000 0 10600"});
        EXPECT_EQ(Form2->ListBox1->count(), 1);
        EXPECT_EQ(Form1->ComboBox6->currentIndex(), c.fecIndex);
        expectEndStepsRan(false);
        EXPECT_EQ(zorv::state().CaughtCount, 0);
        EXPECT_EQ(Form4->Series1->Count(), 0);
        // Series1's title is set by the end steps, so it stays empty. Chart1's title lines are set
        // at the start and already name the satellite.
        EXPECT_TRUE(Form4->Series1->Title.isEmpty());
        EXPECT_EQ(Form4->Chart1->TitleLines().last(), QStringLiteral("Спутник: Sat 1"));
    }

    // The save button stayed disabled, so "Отмена" still asks for a cancel,
    // and the next scan stops before its first transponder.
    click(Form2->SpeedButton2);
    EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("ожидайте"));
    Recording::clear();
    // The cancel still pending stops this scan before its first transponder, with no receiver
    // call. The end steps then reset the text and the buttons.
    click(Form1->SpeedButton3);
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("Отмена"));
    expectEndStepsRan(true);
}

TEST_F(ScanTest, TurnsRereadTheListByIndexAfterARefill)
{
    satellite("a.ini", "Sat A", {"11000,V,27500", "11100,V,27500", "11200,V,27500"});
    satellite("b.ini", "Sat B", {"12000,H,22000", "12100,H,22000"});
    startAndPick("Sat A");
    // In the first turn, the hook refills the list by picking Sat B.
    scanWithHook([](const char *entry) {
        if (std::string(entry) == "QZ_TuneSatChannel" && Form1->ComboBox3->currentIndex() == 0)
            pick(Form1->ComboBox3, QStringLiteral("Sat B"));
    });

    // Turns read the current file by index. Turn 2 therefore tunes Sat B's second line, and turn 3
    // finds no third line there, which gives the '' conversion error. Label6 keeps the name set at
    // the start.
    EXPECT_EQ(tuned(), (Calls{"27500 11000 0 9750", "22000 12100 1 10600"}));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("'' is not a valid integer value")});
    EXPECT_EQ(Form2->Label6->text(), QStringLiteral("Sat A"));
    EXPECT_EQ(Form2->ListBox1->line(1).left(27), QStringLiteral("Транспондер: 12100,H,22000 "));
}

}  // namespace
