/*
 * Drives the signal log end to end through the forms. The start button on Form1 tunes the
 * receiver, writes a three-line header into Form7's list and starts the LMDHiTimer2 log timer;
 * each tick of that timer queries the signal and appends a timestamped reading. The tests work
 * through ChannelTest helpers that start the program, fill the channel fields and click buttons.
 * They check the library calls captured by Recording and the message texts captured by shownTexts.
 * They also cover stops that arrive mid-tuning or mid-tick, field validation, a missing library,
 * the scroll position under a long log, and saving through a hooked save dialog.
 */
#include "operation_fixture.h"

#include "meter/log_clock.h"
#include "platform/errors.h"
#include "platform/save_dialog.h"
#include "platform/text_codec.h"

#include <QDateTime>
#include <QTest>
#include <cerrno>
#include <utility>

using testsupport::click;
using testsupport::pick;
using testsupport::Recording;
using testsupport::shownTexts;

namespace {

// The message the tests expect whenever a library function cannot be found, as with the "none" and
// "no_query" setups.
const QString NotFound = QStringLiteral("Функция не найдена");

class SignalLogTest : public ChannelTest {
protected:
    static QStringList logLines() { return linesOf(Form7->ListBox1); }

    // Running state is read from the timers: LMDHiTimer2 drives the log and LMDHiTimer1 drives
    // monitoring.
    static bool logging() { return Form1->LMDHiTimer2->Enabled(); }
    static bool monitoring() { return Form1->LMDHiTimer1->Enabled(); }

    // The file a save writes, for a name the user types.
    static std::string saveAs(const QString &typed)
    {
        // The hook answers the dialog with the typed name, so no real dialog is shown.
        platform::TSaveDialog::setAnswerHook([typed](const platform::TSaveDialog &) { return typed; });
        click(Form7->SpeedButton1);
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }
};

// The header the start writes for 11766, 27500 and horizontal polarisation, one setting per line.
const QString Header[] = {QStringLiteral("Частота 11766"), QStringLiteral("Скорость 27500"),
                          QStringLiteral("Поляризация Горизонтальная")};

TEST_F(SignalLogTest, StartTunesWritesTheHeaderAndEachTickAddsAReading)
{
    startWith();
    channel("11766", "27500");
    pick(Form1->ComboBox1, QStringLiteral("Горизонтальная"));
    pick(Form1->ComboBox2, QStringLiteral("Port C"));
    pick(Form1->ComboBox6, QStringLiteral("DVB-S 1/2 "));
    // Publishing is the lock's alone.
    Form1->CheckBox5->setChecked(true);
    click(Form1->SpeedButton6);

    // The calls are checked in order: three port settings, the rate, one tuning and a single
    // query, all before any tick.
    EXPECT_EQ(Recording::calls(),
              (std::vector<std::string>{"QZ_SetDiSEqCSwitchPort 3", "QZ_SetDiSEqCSwitchPort 3", "QZ_SetDiSEqCSwitchPort 3",
                                        "QZ_SetSatPatRate 12", "QZ_TuneSatChannel 27500 11766 1 10600", "QZ_QuerySignal"}));
    EXPECT_FALSE(Form1->IdHTTPServer1->Active());
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(logLines(), (QStringList{Header[0], Header[1], Header[2]}));
    EXPECT_TRUE(logging());
    EXPECT_FALSE(monitoring());
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::OperationStarted);
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton6->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton7->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton4->isEnabled());
    EXPECT_TRUE(shownTexts().isEmpty());

    Recording::clear();
    Recording::pushReading(45, 67);
    // The clock is read on both sides of the tick, so a stamp that crosses a second boundary
    // during the tick still matches one of the two.
    const QDateTime before = QDateTime::currentDateTime();
    Form1->LMDHiTimer2->fire();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(Recording::calls(), std::vector<std::string>{"QZ_QuerySignal"});
    ASSERT_EQ(Form7->ListBox1->count(), 4);
    const QString line = logLines().last();
    const QString reading = QStringLiteral(" Уровень сигнала 67 Качество сигнала 45");
    ASSERT_TRUE(line.endsWith(reading)) << line.toStdString();
    const auto stamp = [](const QDateTime &at) {
        return meter::logDateText(at.date(), QLocale::system()) + QLatin1Char(' ') +
               meter::logTimeText(at.time(), QLocale::system());
    };
    // Removing the reading suffix leaves the date, one space and the time, as logDateText and
    // logTimeText give them for the system locale.
    const QString written = line.chopped(reading.size());
    EXPECT_TRUE(written == stamp(before) || written == stamp(after)) << written.toStdString();
    EXPECT_TRUE(logging());
}

TEST_F(SignalLogTest, DateAndTimeFollowTheRegionalSettings)
{
    // The same moment under two locales; the American rows also check the two-digit year and the
    // 12-hour clock with its suffix.
    const QDate date(2026, 12, 14);
    const QTime time(11, 20, 18);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    EXPECT_EQ(meter::logDateText(date, russian), QStringLiteral("14.12.2026"));
    EXPECT_EQ(meter::logTimeText(time, russian), QStringLiteral("11:20:18"));
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(meter::logDateText(date, american), QStringLiteral("12/14/26"));
    EXPECT_EQ(meter::logTimeText(QTime(23, 5, 9), american), QStringLiteral("11:05:09 PM"));
    // A zone in brackets goes with its brackets.
    EXPECT_FALSE(meter::logTimeText(time, QLocale(QLocale::Persian, QLocale::Iran)).contains(QLatin1Char('(')));
}

TEST_F(SignalLogTest, EmptyFieldsChangeNothing)
{
    startWith();
    // Either field being empty makes the start do nothing: no window, no lines, no calls and no
    // change to the level window state.
    for (auto [frequency, rate] : {std::pair{"", "27500"}, std::pair{"12000", ""}}) {
        channel(frequency, rate);
        click(Form1->SpeedButton6);
        EXPECT_FALSE(Form7->isVisible());
        EXPECT_EQ(Form7->ListBox1->count(), 0);
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        EXPECT_FALSE(logging());
        EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::NotOpened);
        EXPECT_TRUE(Recording::calls().empty());
    }
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(SignalLogTest, ASecondStartAddsAHeaderAndTheLogGoesOn)
{
    startWith();
    channel("11766", "27500");
    pick(Form1->ComboBox1, QStringLiteral("Горизонтальная"));
    click(Form1->SpeedButton6);
    Form1->LMDHiTimer2->fire();
    Form7->close();
    Form1->LMDHiTimer2->fire();  // the hidden window's list still grows
    channel("12000", "30000");
    click(Form1->SpeedButton6);
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_TRUE(logging());
    Form1->LMDHiTimer2->fire();

    const QStringList lines = logLines();
    // Nine lines: the first header, two readings (one taken while the window was hidden), the
    // second header and one reading. A second start adds to the list without clearing it.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{Header[0], Header[1], Header[2]}));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Уровень сигнала")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("Уровень сигнала")));
    EXPECT_EQ(lines.mid(5, 3), (QStringList{QStringLiteral("Частота 12000"), QStringLiteral("Скорость 30000"),
                                            QStringLiteral("Поляризация Горизонтальная")}));
    EXPECT_TRUE(lines[8].contains(QStringLiteral("Уровень сигнала")));
    EXPECT_TRUE(logging());
}

TEST_F(SignalLogTest, TheLogTimerTicksByItself)
{
    startWith();
    // A 20 ms interval lets two readings follow the header well within the five-second wait.
    Form1->LMDHiTimer2->setInterval(20);
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    QTRY_VERIFY_WITH_TIMEOUT(Form7->ListBox1->count() >= 5, 5000);
    click(Form1->SpeedButton2);
    EXPECT_FALSE(logging());
    // The stop keeps every line; a later start appends to them.
    const int kept = Form7->ListBox1->count();
    click(Form1->SpeedButton6);
    // The three added lines are the new start's header.
    EXPECT_EQ(Form7->ListBox1->count(), kept + 3);
}

TEST_F(SignalLogTest, AStopDuringTheStartsTuningWritesTheHeaderButNoLog)
{
    startWith();
    // The stop arrives while the start is still tuning: the header is already written, but the
    // timer never runs and both buttons come back.
    clickDuringTheNextTuning(Form1->SpeedButton2);
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    EXPECT_EQ(Form7->ListBox1->count(), 3);
    EXPECT_FALSE(logging());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
    EXPECT_EQ(Recording::calls().back(), "QZ_QuerySignal");
}

TEST_F(SignalLogTest, AStopDuringATickEndsItBeforeTheReading)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    // The click is queued, so it runs only when the event loop turns. The tick lets it run before
    // querying, which leaves no call, no new line and logging off.
    QMetaObject::invokeMethod(Form1->SpeedButton2, "click", Qt::QueuedConnection);
    Recording::clear();
    Form1->LMDHiTimer2->fire();
    EXPECT_TRUE(Recording::calls().empty());
    EXPECT_EQ(Form7->ListBox1->count(), 3);
    EXPECT_FALSE(logging());
}

TEST_F(SignalLogTest, AStopWhileTheMissingQueryIsReportedEndsTheLog)
{
    startWith("no_query");
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    ASSERT_TRUE(logging());
    testsupport::clearSeams();
    // The box lets messages run: the stop is handled inside the tick.
    testsupport::whileTheNextBoxIsOpen([] { click(Form1->SpeedButton2); });
    // The tick still logs a zero reading after the box closes, and the stop handled inside it then
    // ends the log.
    Form1->LMDHiTimer2->fire();

    EXPECT_EQ(shownTexts(), QStringList{NotFound});
    ASSERT_EQ(Form7->ListBox1->count(), 4);
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" Уровень сигнала 0 Качество сигнала 0")));
    EXPECT_FALSE(logging());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
}

TEST_F(SignalLogTest, TheLogStartEndsMonitoring)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton1);
    ASSERT_TRUE(monitoring());
    // Starting the log ends monitoring but leaves Form5 shown.
    click(Form1->SpeedButton6);
    EXPECT_FALSE(monitoring());
    EXPECT_TRUE(logging());
    EXPECT_TRUE(Form5->isVisible());  // with its last figures

    // A log start inside a lock's tuning keeps monitoring from starting.
    click(Form1->SpeedButton2);
    // The log start clicked during the tuning of the monitoring start wins: monitoring never
    // starts.
    clickDuringTheNextTuning(Form1->SpeedButton6);
    click(Form1->SpeedButton1);
    EXPECT_FALSE(monitoring());
    EXPECT_TRUE(logging());
}

TEST_F(SignalLogTest, AFieldThatIsNotANumberStopsBeforeTheTuning)
{
    struct Case {
        const char *frequency, *rate, *converter, *other;
        QString message;
        bool monitoringLeft;
    };
    // The message quotes the value that failed, and the second row shows the rate is checked
    // before the frequency. The "Другой" converter also checks Edit3, and monitoring is already
    // off by the time that check fails, unlike the rate failures.
    const Case cases[] = {
        {"12000", "27500a", "Линейный", "", QStringLiteral("'27500a' is not a valid integer value"), true},
        {"x", "y", "Линейный", "", QStringLiteral("'y' is not a valid integer value"), true},
        {"12000", "27500", "Другой", "10 000", QStringLiteral("'10 000' is not a valid integer value"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        startWith();
        channel("12000", "27500");
        click(Form1->SpeedButton1);
        Recording::clear();
        testsupport::clearSeams();
        channel(c.frequency, c.rate);
        pick(Form1->ComboBox5, QString::fromUtf8(c.converter));
        Form1->Edit3->setText(QString::fromUtf8(c.other));
        click(Form1->SpeedButton6);
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        EXPECT_TRUE(Form7->isVisible());
        EXPECT_EQ(Form7->ListBox1->count(), 0);
        EXPECT_EQ(monitoring(), c.monitoringLeft);
        EXPECT_FALSE(logging());
        EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
        EXPECT_TRUE(Recording::calls().empty());
        // Ending the program lets the next row start it afresh.
        endProgram();
    }
}

TEST_F(SignalLogTest, WithoutTheLibraryEveryTickComplainsThenLogsZero)
{
    startWith("none");
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    // Three messages arrive at the start, before any tick; after that, each tick adds one message
    // and a zero reading, and the log keeps running.
    EXPECT_EQ(shownTexts(), (QStringList{NotFound, NotFound, NotFound}));
    EXPECT_EQ(Form7->ListBox1->count(), 3);
    EXPECT_TRUE(logging());
    for (int tick = 1; tick <= 2; ++tick) {
        testsupport::clearSeams();
        Form1->LMDHiTimer2->fire();
        EXPECT_EQ(shownTexts(), QStringList{NotFound});
        EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" Уровень сигнала 0 Качество сигнала 0")));
        EXPECT_TRUE(logging());
    }
}

// However long the log, a tick with its window shown leaves the rows the
// user is reading where they are: the new line lands below them.
TEST_F(SignalLogTest, ATickWithTheWindowShownKeepsTheRowsInView)
{
    startWith();
    channel("11766", "27500");
    // Ticks are run by hand; a slow run would meet a real one as well.
    Form1->LMDHiTimer2->setInterval(3'600'000);
    click(Form1->SpeedButton6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form7));
    QStringList earlier;
    // 20000 filler lines put row 12000 far from both ends of the list.
    for (int i = 0; i < 20000; ++i)
        earlier << QStringLiteral("14.12.2026 11:20:18 Уровень сигнала %1 Качество сигнала 45").arg(i % 100);
    Form7->ListBox1->addItems(earlier);
    platform::LineListView *list = Form7->ListBox1;
    // Checks that every line is drawn, then lets pending events settle before the next step.
    const auto shown = [&] {
        const bool every = testsupport::everyLineShown(list);
        testsupport::settle();
        return every;
    };
    ASSERT_TRUE(shown());
    list->scrollTo(list->model()->index(12000, 0), QAbstractItemView::PositionAtTop);
    testsupport::settle();
    // The row under a point just inside the top edge is the first visible row.
    const int top = list->indexAt(QPoint(5, 1)).row();
    EXPECT_EQ(top, 12000);

    for (int tick = 0; tick < 5; ++tick) {
        Form1->LMDHiTimer2->fire();
        testsupport::settle();
    }
    ASSERT_TRUE(shown());
    // The header, the filler and five ticks are all kept.
    EXPECT_EQ(list->count(), 3 + 20000 + 5);
    EXPECT_EQ(list->indexAt(QPoint(5, 1)).row(), top);
    EXPECT_TRUE(list->lines().last().contains(QStringLiteral("Уровень сигнала")));
}

TEST_F(SignalLogTest, TheLogWindowIsAsDesigned)
{
    startWith();
    EXPECT_EQ(Form7->windowTitle(), QStringLiteral("Логирование сигнала"));
    EXPECT_EQ(Form7->Label1->text(), QStringLiteral("Изменение сигнала во времени:"));
    EXPECT_EQ(Form7->SpeedButton1->text(), QStringLiteral("Сохранить"));
    EXPECT_TRUE(Form7->SpeedButton1->isEnabled());
    EXPECT_EQ(Form7->SpeedButton2->text(), QStringLiteral("Скопировать в буфер"));
    EXPECT_FALSE(Form7->SpeedButton2->isEnabled());
    EXPECT_TRUE(Form7->SaveDialog1->DefaultExt.isEmpty());
    EXPECT_TRUE(Form7->SaveDialog1->Filter.isEmpty());
    EXPECT_EQ(Form7->ListBox1->count(), 0);
    EXPECT_FALSE(Form7->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(SignalLogTest, SavingWritesEveryLineInCodePage1251)
{
    startWith();
    // An empty log: the dialog comes up, no file is written.
    bool asked = false;
    // The dialog is asked even for an empty log, but no file appears afterwards.
    platform::TSaveDialog::setAnswerHook([&](const platform::TSaveDialog &) {
        asked = true;
        return QStringLiteral("empty.txt");
    });
    click(Form7->SpeedButton1);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(QStringLiteral("empty.txt")));

    channel("12000", "27500");
    pick(Form1->ComboBox1, QStringLiteral("Вертикальная"));
    click(Form1->SpeedButton6);
    Recording::pushReading(45, 67);
    Form1->LMDHiTimer2->fire();
    // The expected bytes are rebuilt from the list each time this is called: each line encoded by
    // encodeAnsi and ended with CR LF.
    const auto expected = [] {
        std::string bytes;
        for (const QString &line : logLines())
            bytes += platform::encodeAnsi(line) + "\r\n";
        return bytes;
    };
    const std::string first = saveAs(QStringLiteral("log"));  // no extension added
    EXPECT_EQ(first, expected());
    EXPECT_EQ(first.substr(0, 9), "\xD7\xE0\xF1\xF2\xEE\xF2\xE0 1");  // "Частота 1"

    // Saving again writes the full, longer list; a tick during the dialog
    // belongs in the file.
    platform::TSaveDialog::setAnswerHook([](const platform::TSaveDialog &) {
        // The tick fires while the dialog is open, so the list reaches five lines before the
        // write: three header lines and two readings.
        Form1->LMDHiTimer2->fire();
        return QStringLiteral("log");
    });
    click(Form7->SpeedButton1);
    QFile again(QStringLiteral("log"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(Form7->ListBox1->count(), 5);
    EXPECT_EQ(again.readAll().toStdString(), expected());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(SignalLogTest, ACancelOrAnUnwritableFileLeavesTheLog)
{
    startWith();
    channel("12000", "27500");
    click(Form1->SpeedButton6);
    // An empty answer stands for a cancel: no file is written and no message is shown.
    platform::TSaveDialog::setAnswerHook([](const platform::TSaveDialog &) { return std::nullopt; });
    click(Form7->SpeedButton1);
    EXPECT_TRUE(QDir().entryList({QStringLiteral("*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(shownTexts().isEmpty());

    // The folders do not exist: the message is the platform's text for ENOENT, and the three
    // header lines stay in the list.
    EXPECT_EQ(saveAs(QStringLiteral("no/such/folder/log.txt")), "<none>");
    EXPECT_EQ(shownTexts(), QStringList{platform::inOutErrorText(ENOENT)});
    EXPECT_EQ(Form7->ListBox1->count(), 3);
}

}  // namespace
