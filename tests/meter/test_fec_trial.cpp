/*
 * Drives the FEC trial button (SpeedButton7), which tunes the entered channel once for each of the
 * nineteen rate codes in Codes, waits after each pass, and lists every result in Form6's list. The
 * fixture's passes helper builds the expected record: rate code, tuning and reading per pass,
 * appended to any earlier calls such as DiSEqC. Tests check that record, the waits from
 * requestedSleeps, the level window state and the buttons. They also check what clicks queued
 * during a tuning or a wait do.
 */
#include "operation_fixture.h"

#include <QTest>
#include <utility>

using testsupport::click;
using testsupport::pick;
using testsupport::Recording;
using testsupport::requestedSleeps;
using testsupport::shownTexts;

namespace {

const QString NotFound = QStringLiteral("Функция не найдена");
// Rate codes in the order the passes use them; the last one, 114, is what FecCode holds after a
// trial.
const int Codes[] = {12, 23, 34, 56, 78, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114};

class FecTrialTest : public ChannelTest {
protected:
    static QStringList fecLines() { return linesOf(Form6->ListBox1); }
    // The calls of nineteen passes after what came before them.
    static std::vector<std::string> passes(std::vector<std::string> before, const std::string &tuned)
    {
        for (int code : Codes) {
            before.push_back("QZ_SetSatPatRate " + std::to_string(code));
            before.push_back("QZ_TuneSatChannel " + tuned);
            before.push_back("QZ_QuerySignal");
        }
        return before;
    }
};

TEST_F(FecTrialTest, NineteenPassesEachWaitAndListTheirReading)
{
    startWith();
    channel("12000", "27500");
    pick(Form1->ComboBox1, QStringLiteral("Горизонтальная"));
    pick(Form1->ComboBox6, QStringLiteral("DVB-S 3/4"));
    Form6->ListBox1->addItem(QStringLiteral("from the last trial"));
    Recording::pushReading(0, 57);
    Recording::pushReading(1, 20);
    Recording::pushReading(55, 72);
    click(Form1->SpeedButton7);

    // Horizontal polarization is 1 and 12000 takes oscillator 10600; each pass requests a wait of
    // 10000, nineteen in all.
    EXPECT_EQ(Recording::calls(), passes({}, "27500 12000 1 10600"));
    EXPECT_EQ(requestedSleeps(), std::vector<int>(19, 10000));
    EXPECT_TRUE(Form6->isVisible());
    const QStringList lines = fecLines();
    // The old line is gone: four heading lines plus one per pass make 23.
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("поиск fec для DVB-S2"), QStringLiteral("Заданная частота:12000"),
                                            QStringLiteral("Заданная скорость: 27500"),
                                            QStringLiteral("Заданная поляризация: Горизонтальная")}));
    // "Cигнал" with a Latin C.
    EXPECT_EQ(lines[4], QStringLiteral("FEC: DVB-S QPSK 1/2 | \x43игнал: 57 | Качество: 0"));
    // A quality of 1 already carries the signal warning, while quality 0 with signal 57 above does
    // not.
    EXPECT_EQ(lines[5], QStringLiteral("FEC: DVB-S QPSK 2/3 | Cигнал: 20 | Качество: 1 !!!! Внимание! Есть сигнал!!!"));
    EXPECT_EQ(lines[22],
              QStringLiteral("FEC: DVB-S2 8PSK 9/10 | Cигнал: 72 | Качество: 55 !!!! Внимание! Есть сигнал!!!"));
    EXPECT_EQ(zorv::state().FecCode, 114);
    // The FEC choice stays as picked while FecCode ends at the last code; the level window is
    // marked started but not shown, and no timer runs.
    EXPECT_EQ(Form1->ComboBox6->currentText(), QStringLiteral("DVB-S 3/4"));
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::OperationStarted);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton7->isEnabled());
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    EXPECT_FALSE(Form1->LMDHiTimer2->Enabled());
    EXPECT_TRUE(shownTexts().isEmpty());

    // Only "Остановить" enables the lock and scan buttons again.
    click(Form1->SpeedButton2);
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
}

TEST_F(FecTrialTest, TheDiSEqCPortGoesOutOnceBeforeTheFirstPass)
{
    // The three DiSEqC calls come once, ahead of all nineteen passes, and none come for "Нет";
    // 11700 takes oscillator 9750 and polarization 0.
    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"Нет", {}},
        {"Port B", {"QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2", "QZ_SetDiSEqCSwitchPort 2"}},
    };
    startWith();
    channel("11700", "27500");
    for (const auto &[port, diseqc] : cases) {
        Recording::clear();
        pick(Form1->ComboBox2, QString::fromUtf8(port));
        click(Form1->SpeedButton7);
        EXPECT_EQ(Recording::calls(), passes(diseqc, "27500 11700 0 9750")) << port;
    }
}

TEST_F(FecTrialTest, AFrequencyWrittenBackIsTunedByTheNextPass)
{
    startWith();
    channel("12000", "27500");
    Recording::setFrequencyWriteBack(11000);
    click(Form1->SpeedButton7);
    const auto calls = Recording::calls();
    // 57 is nineteen passes of three calls each.
    ASSERT_EQ(calls.size(), 57u);
    EXPECT_EQ(calls[1], "QZ_TuneSatChannel 27500 12000 0 10600");
    // The local oscillator stays that of the typed frequency.
    EXPECT_EQ(calls[4], "QZ_TuneSatChannel 27500 11000 0 10600");
    EXPECT_EQ(zorv::state().Frequency, 11000);
}

TEST_F(FecTrialTest, WithoutTheLibraryEveryPassComplainsThriceAndStillWaits)
{
    startWith("none");
    channel("12000", "27500");
    pick(Form1->ComboBox2, QStringLiteral("Port A"));
    click(Form1->SpeedButton7);
    // Each of the nineteen passes reports three missing entries, 57 in all, and still takes its
    // wait; the readings show as zero.
    EXPECT_EQ(shownTexts(), QStringList(57, NotFound));
    EXPECT_EQ(requestedSleeps(), std::vector<int>(19, 10000));
    const QStringList lines = fecLines();
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[4], QStringLiteral("FEC: DVB-S QPSK 1/2 | Cигнал: 0 | Качество: 0"));
    EXPECT_EQ(lines[22], QStringLiteral("FEC: DVB-S2 8PSK 9/10 | Cигнал: 0 | Качество: 0"));
}

TEST_F(FecTrialTest, EmptyFieldsChangeNothing)
{
    startWith();
    Form6->ListBox1->addItem(QStringLiteral("kept"));
    for (auto [frequency, rate] : {std::pair{"", "27500"}, std::pair{"12000", ""}}) {
        channel(frequency, rate);
        click(Form1->SpeedButton7);
        EXPECT_FALSE(Form6->isVisible());
        EXPECT_EQ(fecLines(), QStringList{QStringLiteral("kept")});
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        // The level window state was never touched and the list keeps its old line.
        EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::NotOpened);
        EXPECT_TRUE(Recording::calls().empty());
    }
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(FecTrialTest, AFieldThatIsNotANumberEndsBeforeThePassesAndTheNextTrialRuns)
{
    startWith();
    channel("x", "27500a");
    click(Form1->SpeedButton7);
    // The symbol rate is read first.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("'27500a' is not a valid integer value")});
    // The four heading lines are written before the failure; the state is marked started and the
    // lock button stays off, though no pass ran.
    EXPECT_EQ(fecLines().size(), 4);
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::OperationStarted);
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_TRUE(requestedSleeps().empty());

    channel("12000", "27500");
    click(Form1->SpeedButton7);
    // A correct second trial still runs every pass, so the failure left nothing blocking.
    EXPECT_EQ(fecLines().size(), 23);
    EXPECT_EQ(requestedSleeps().size(), 19u);
}

TEST_F(FecTrialTest, ASecondClickDuringATrialStartsNothing)
{
    startWith();
    channel("12000", "27500");
    // Queues a click on the trial button during the first tuning; clickedDuringTheTuning confirms
    // that it ran.
    clickDuringTheNextTuning(Form1->SpeedButton7);
    click(Form1->SpeedButton7);
    EXPECT_TRUE(clickedDuringTheTuning());
    // That click ran while the trial was busy and started nothing: still 57 calls and 23 lines.
    EXPECT_EQ(Recording::calls().size(), 57u);
    EXPECT_EQ(fecLines().size(), 23);

    Recording::clear();
    // A new click afterwards runs a full trial, so the busy state was released.
    click(Form1->SpeedButton7);
    EXPECT_EQ(Recording::calls().size(), 57u);
}

TEST_F(FecTrialTest, AClickDuringTheLastWaitStartsNoSecondTrial)
{
    startWith();
    channel("12000", "27500");
    Recording::pushReading(40, 50);
    // Queues a click during the nineteenth, and last, wait.
    testsupport::duringWait(19, [] {
        QMetaObject::invokeMethod(Form1->SpeedButton7, "click", Qt::QueuedConnection);
    });
    click(Form1->SpeedButton7);
    // The main loop takes over what is still queued.
    QCoreApplication::processEvents();
    // Even after the queued click is handled, only one trial's calls and waits are recorded.
    EXPECT_EQ(Recording::calls().size(), 57u);
    EXPECT_EQ(requestedSleeps().size(), 19u);
    const QStringList lines = fecLines();
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[22], QStringLiteral("FEC: DVB-S2 8PSK 9/10 | Cигнал: 50 | Качество: 40 !!!! Внимание! Есть сигнал!!!"));

    // A later click runs a full second trial: the totals double to 114 calls and 38 waits.
    click(Form1->SpeedButton7);
    EXPECT_EQ(Recording::calls().size(), 114u);
    EXPECT_EQ(requestedSleeps().size(), 38u);
}

TEST_F(FecTrialTest, ARunningLogGoesOnThroughTheTrial)
{
    startWith();
    channel("12000", "27500");
    // SpeedButton6 starts the log timer LMDHiTimer2.
    click(Form1->SpeedButton6);
    ASSERT_TRUE(Form1->LMDHiTimer2->Enabled());
    // Due at every run of pending messages: the trial's passes let it tick.
    Form1->LMDHiTimer2->setInterval(0);
    Recording::pushReading(9, 8);
    click(Form1->SpeedButton7);
    EXPECT_TRUE(Form1->LMDHiTimer2->Enabled());
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    // The log kept adding entries during the trial, while the level timer stayed off.
    EXPECT_GT(Form7->ListBox1->count(), 3);
    EXPECT_EQ(fecLines().size(), 23);
}

TEST_F(FecTrialTest, TheListWindowKeepsItsListAtTheDesignedSize)
{
    startWith();
    EXPECT_EQ(Form6->windowTitle(), QStringLiteral("Поиск DVB-S2 fec"));
    EXPECT_TRUE(Form6->windowFlags() & Qt::Tool);
    // Resizing the window must leave the list at its designed size.
    const QSize designed = Form6->ListBox1->size();
    Form6->show();
    Form6->resize(designed + QSize(200, 100));
    EXPECT_EQ(Form6->ListBox1->size(), designed);
    EXPECT_EQ(Form6->ListBox1->count(), 0);
}

}  // namespace
