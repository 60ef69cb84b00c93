/*
 * Checks the blind search window: it is entered from the main window, its fields are filled as a
 * user fills them, and a search is started with its start button. The recording receiver logs
 * every receiver call, so each expectation is a call list built with triesOf, initThen and grid. A
 * call hook runs an action when QZ_TuneSatChannel is logged, which stands in for a user acting
 * while a try is under way. BlindTest clears that action before the base tear-down. BlindSaveTest
 * also answers the save dialog through a hook.
 */
#include "meter_fixture.h"

#include "platform/save_dialog.h"

#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <optional>

using testsupport::click;
using testsupport::pick;
using testsupport::Recording;
using testsupport::shownTexts;

namespace {

// NotFound is the text shown once for each receiver entry that cannot be found. Stop is the stop
// button's caption at rest, and expectEndStepsRan checks that it comes back.
const QString NotFound = QStringLiteral("Функция не найдена");
const QString Stop = QStringLiteral("Остановить");

// One try as the recording receiver logs it.
struct Try {
    // The fields are in the order of the QZ_TuneSatChannel arguments. Polarization is 0 for the
    // vertical button and 1 for the horizontal one. A frequency of 11700 MHz or less is sent with
    // lof 9750, and a higher one with 10600.
    int rate, frequency, polarization, lof;
};

// Each try becomes three logged calls. For example, {27500, 10800, 0, 9750} with fec 0 gives
// "QZ_SetSatPatRate 0", "QZ_TuneSatChannel 27500 10800 0 9750" and "QZ_QuerySignal".
std::vector<std::string> triesOf(const std::vector<Try> &tries, int fec = 0)
{
    std::vector<std::string> calls;
    for (const Try &t : tries) {
        calls.push_back("QZ_SetSatPatRate " + std::to_string(fec));
        calls.push_back("QZ_TuneSatChannel " + std::to_string(t.rate) + " " + std::to_string(t.frequency) + " " +
                        std::to_string(t.polarization) + " " + std::to_string(t.lof));
        calls.push_back("QZ_QuerySignal");
    }
    return calls;
}

// Every search start logs QZ_InitDevCtl once before its tries. An empty try list therefore expects
// that call alone, which is a search that tries nothing.
std::vector<std::string> initThen(const std::vector<Try> &tries, int fec = 0)
{
    std::vector<std::string> calls{"QZ_InitDevCtl"};
    for (std::string &call : triesOf(tries, fec))
        calls.push_back(std::move(call));
    return calls;
}

// Every rate at every frequency, in that nesting, all below 11700 MHz.
std::vector<Try> grid(std::initializer_list<int> frequencies, const std::vector<int> &rates, int polarization)
{
    // Frequencies form the outer loop and rates the inner one. For example, grid({10800, 10801},
    // {27500}, 0) gives two tries in frequency order.
    std::vector<Try> tries;
    for (int frequency : frequencies)
        for (int rate : rates)
            tries.push_back({rate, frequency, polarization, 9750});
    return tries;
}

// The found-transponders list is read through the shared support reader.
QStringList itemsOf(platform::LineListView *list) { return testsupport::readLines(list); }

// Collects a combo box's item texts in index order, so they can be compared with the expected step
// list.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The stop click is queued rather than made here. It is therefore handled only when the search
// next lets events run, not inside the receiver call.
void clickStop(const char *entry)
{
    if (std::string(entry) == "QZ_TuneSatChannel")
        QMetaObject::invokeMethod(Form3->SpeedButton2, "click", Qt::QueuedConnection);
}

// What a call hook does to the window while a try runs.
std::function<void()> &duringTune()
{
    // Shared by the test bodies and runDuringTune. It is empty by default, so the hook does
    // nothing until a case sets an action.
    static std::function<void()> action;
    return action;
}

// Other logged entries pass through untouched, so the action runs once per try.
void runDuringTune(const char *entry)
{
    if (std::string(entry) == "QZ_TuneSatChannel" && duringTune())
        duringTune()();
}

// A started meter whose blind search window is open, with helpers that set the search fields the
// way the window's controls would.
class BlindTest : public MeterTest {
protected:
    void TearDown() override
    {
        // Actions capture locals of the case and reach into Form3. Clearing the action first stops
        // a later try from running a stale action once the windows are gone.
        duringTune() = {};
        MeterTest::TearDown();
    }

    // Starts the meter and enters the blind search, forgetting what that
    // recorded.
    void enter(const std::string &receiver = "recording")
    {
        // SpeedButton4 on the main window opens the blind search. Clearing afterwards makes
        // calls() start with the search's own QZ_InitDevCtl.
        start(receiver);
        click(Form1->SpeedButton4);
        if (receiver != "none")
            Recording::clear();
        testsupport::clearSeams();
    }

    // The windows of a new run of the program, entered again.
    void restart(const std::string &receiver = "recording")
    {
        // Fresh windows hold their design values again, so a case loop can begin each case from
        // the defaults.
        endProgram();
        enter(receiver);
    }

public:
    // The fields of one search, set as a user sets them.
    void frequencies(const char *first, const char *last, const char *step = "1")
    {
        Form3->Edit1->setText(QString::fromLatin1(first));
        Form3->Edit2->setText(QString::fromLatin1(last));
        // ComboBox1 cannot be edited, so the step must be one of its 42 listed values.
        pick(Form3->ComboBox1, QString::fromLatin1(step));
    }
    void given(const char *rate)
    {
        // RadioButton1 chooses the single given rate, which is read from Edit5.
        click(Form3->RadioButton1);
        Form3->Edit5->setText(QString::fromLatin1(rate));
    }
    void listed(const char *list)
    {
        // RadioButton2 chooses the comma-separated list in Edit6.
        click(Form3->RadioButton2);
        Form3->Edit6->setText(QString::fromLatin1(list));
    }
    void range(const char *first, const char *last, const char *step)
    {
        // RadioButton3 chooses the range from Edit3 to Edit4, stepped by ComboBox2.
        click(Form3->RadioButton3);
        Form3->Edit3->setText(QString::fromLatin1(first));
        Form3->Edit4->setText(QString::fromLatin1(last));
        pick(Form3->ComboBox2, QString::fromLatin1(step));
    }
    // The rates first..last by 1 at 10800 MHz, vertical only.
    void ratesAtOneFrequency(const char *first, const char *last)
    {
        frequencies("10800", "10800");
        click(Form3->LMDTextRadioButton1);
        range(first, last, "1");
    }
    // With the recording receiver, the whole search runs inside this click. Calls and window state
    // can therefore be checked straight after it.
    void search() { click(Form3->SpeedButton1); }

protected:

    // These hold after every kind of end: a normal end, a stop, a typing error or missing entries.
    // Start and save are enabled, and the stop caption is back to Stop.
    static void expectEndStepsRan()
    {
        EXPECT_TRUE(Form3->SpeedButton1->isEnabled());
        EXPECT_TRUE(Form3->SpeedButton3->isEnabled());
        EXPECT_EQ(Form3->SpeedButton2->text(), Stop);
    }
};

TEST_F(BlindTest, EnteringReleasesTheReceiverAndClosingShowsTheMainWindow)
{
    start();
    // The main window's timer is turned on first, to show that entering the blind search leaves it
    // running.
    Form1->LMDHiTimer1->setEnabled(true);
    Recording::clear();
    click(Form1->SpeedButton4);
    EXPECT_EQ(calls(), std::vector<std::string>{"QZ_ReleaseDevCtl"});
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(Form1->LMDHiTimer1->Enabled());
    EXPECT_TRUE(shownTexts().isEmpty());

    // Closing the window only swaps which window is visible. No further receiver call is made.
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(calls(), std::vector<std::string>{"QZ_ReleaseDevCtl"});
}

TEST_F(BlindTest, ClosingTheWindowDuringASearchShowsTheMainWindowAndTheSearchGoesOn)
{
    enter();
    frequencies("10800", "10801");
    click(Form3->LMDTextRadioButton1);
    given("27500");
    // The close is queued during the first try. Both frequencies are still tried, vertical only
    // because LMDTextRadioButton1 is checked.
    duringTune() = [] { QMetaObject::invokeMethod(Form3, "close", Qt::QueuedConnection); };
    Recording::setCallHook(runDuringTune);
    search();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(calls(), initThen(grid({10800, 10801}, {27500}, 0)));
    expectEndStepsRan();
}

TEST_F(BlindTest, ClosingTheMainWindowEndsASearchLeftRunningInTheHiddenWindow)
{
    enter();
    // The range 10800 to 12700 would take many tries, so any early end shows up in the call count.
    frequencies("10800", "12700");
    click(Form3->LMDTextRadioButton1);
    given("27500");
    duringTune() = [] {
        if (Form3->isVisible())
            QMetaObject::invokeMethod(Form3, "close", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(Form1, "close", Qt::QueuedConnection);
    };
    Recording::setCallHook(runDuringTune);
    search();
    // The first try hid the search, the second closed the program (its
    // release lands inside that try); the search stops at its next test.
    const auto made = calls();
    // 1 init, plus 2 tries of 3 calls each, plus 1 release from closing the program, makes 8
    // calls.
    EXPECT_EQ(made.size(), 1u + 2 * 3 + 1);
    EXPECT_NE(std::find(made.begin(), made.end(), "QZ_ReleaseDevCtl"), made.end());
    expectEndStepsRan();
}

TEST_F(BlindTest, AMissingReleaseEntryIsReportedAndTheSearchStillOpens)
{
    // The "no_release" build lacks the release entry. Entering reports NotFound once but still
    // swaps the windows.
    start("no_release");
    click(Form1->SpeedButton4);
    EXPECT_EQ(shownTexts(), QStringList{NotFound});
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(BlindTest, WindowHoldsItsDesignSettings)
{
    enter();
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Слепой поиск (только для DVB-S QPSK)"));
    // A minimum size equal to the maximum size keeps the window at a fixed size.
    EXPECT_EQ(Form3->minimumSize(), Form3->maximumSize());
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form3->windowFlags() & Qt::WindowMinimizeButtonHint);

    const std::pair<QWidget *, const char *> texts[] = {
        {Form3->Edit1, "10800"}, {Form3->Edit2, "12700"}, {Form3->Edit5, ""},
        {Form3->Edit6, "3333,4444, 4800, 5600, 12000, 22000,27500,26500,29800,30000,"},
        {Form3->Edit3, "1000"},  {Form3->Edit4, "45000"}, {Form3->Label11, "none"},
        {Form3->Label1, "Частоты"}, {Form3->Label4, "от"}, {Form3->Label5, "до"}, {Form3->Label6, "шаг"},
        {Form3->Label2, "Символьная скорость"}, {Form3->Label9, "от"}, {Form3->Label8, "до"}, {Form3->Label7, "шаг"},
        {Form3->Label3, "Поляризация"}, {Form3->Label10, "Текущее значение"},
        {Form3->Label12, "Найденные транспондеры:"},
        {Form3->RadioButton1, "Заданная"}, {Form3->RadioButton2, "Несколько"}, {Form3->RadioButton3, "Предел"},
        {Form3->LMDTextRadioButton1, "Вертикальная"}, {Form3->LMDTextRadioButton2, "Горизонтальная"},
        {Form3->LMDTextRadioButton3, "Обе поляризации"},
        {Form3->SpeedButton1, "Начать поиск"}, {Form3->SpeedButton2, "Остановить"}, {Form3->SpeedButton3, "Сохранить"},
    };
    for (const auto &[widget, text] : texts) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // Each widget must also be found by its object name under Form3. Its text property is then
        // compared with the design text.
        EXPECT_EQ(widget, Form3->findChild<QWidget *>(widget->objectName()));
        EXPECT_EQ(widget->property("text").toString(), QString::fromUtf8(text));
    }
    EXPECT_TRUE(Form3->SpeedButton1->isEnabled());
    EXPECT_TRUE(Form3->SpeedButton2->isEnabled());
    EXPECT_FALSE(Form3->SpeedButton3->isEnabled());
    EXPECT_EQ(Form3->ListBox1->count(), 0);
    EXPECT_TRUE(Form3->SaveDialog1->DefaultExt.isEmpty());
    EXPECT_TRUE(Form3->SaveDialog1->Filter.isEmpty());

    // 1 to 10 gives 10 steps, 15 to 60 by 5 gives 10, 70 to 200 by 10 gives 14, and 300 to 1000 by
    // 100 gives 8, for 42 in all.
    QStringList steps;
    for (int v = 1; v <= 10; ++v)
        steps << QString::number(v);
    for (int v = 15; v <= 60; v += 5)
        steps << QString::number(v);
    for (int v = 70; v <= 200; v += 10)
        steps << QString::number(v);
    for (int v = 300; v <= 1000; v += 100)
        steps << QString::number(v);
    ASSERT_EQ(steps.size(), 42);
    for (QComboBox *list : {Form3->ComboBox1, Form3->ComboBox2}) {
        EXPECT_EQ(itemsOf(list), steps);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_FALSE(list->isEditable());
    }

    const QWidget *order[] = {Form3->Edit1,        Form3->Edit2,        Form3->ComboBox1,           Form3->Edit3,
                              Form3->Edit4,        Form3->ComboBox2,    Form3->ListBox1,            Form3->Edit5,
                              Form3->Edit6,        Form3->RadioButton1, Form3->RadioButton2,        Form3->RadioButton3,
                              Form3->LMDTextRadioButton1, Form3->LMDTextRadioButton2, Form3->LMDTextRadioButton3};
    // Tabbing from Edit1 must visit these 15 widgets in this order. The tool buttons below take no
    // focus, so they never enter the chain.
    EXPECT_EQ(testsupport::tabStops(Form3->Edit1, std::size(order)),
              std::vector<const QWidget *>(std::begin(order), std::end(order)));
    for (auto *button : Form3->findChildren<QToolButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

TEST_F(BlindTest, ModeAndPolarisationAreTwoSeparateChoices)
{
    enter();
    QRadioButton *modes[] = {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3};
    QRadioButton *polarisations[] = {Form3->LMDTextRadioButton1, Form3->LMDTextRadioButton2, Form3->LMDTextRadioButton3};
    const auto checked = [](QRadioButton *const(&buttons)[3]) {
        std::vector<bool> states;
        for (QRadioButton *b : buttons)
            states.push_back(b->isChecked());
        return states;
    };
    // In both groups the third button is checked at start: the range mode and both polarizations.
    EXPECT_EQ(checked(modes), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(checked(polarisations), (std::vector<bool>{false, false, true}));

    // Clicking in one group leaves the other group's choice as it was.
    click(Form3->RadioButton1);
    EXPECT_EQ(checked(modes), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(checked(polarisations), (std::vector<bool>{false, false, true}));
    click(Form3->LMDTextRadioButton2);
    EXPECT_EQ(checked(modes), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(checked(polarisations), (std::vector<bool>{false, true, false}));
    click(Form3->RadioButton2);
    EXPECT_EQ(checked(modes), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(checked(polarisations), (std::vector<bool>{false, true, false}));
}

TEST_F(BlindTest, EachStartInitialisesAndTriesVerticalThenHorizontalWithTheMainWindowsFec)
{
    enter();
    frequencies("11699", "11701");
    given("27500");
    // No polarization was clicked, so both is in effect: a vertical pass, then a horizontal pass.
    // 11701 is above 11700, so it gets lof 10600.
    search();
    // Straight after start no operation has set the FEC code.
    EXPECT_EQ(calls(), initThen({{27500, 11699, 0, 9750}, {27500, 11700, 0, 9750}, {27500, 11701, 0, 10600},
                                 {27500, 11699, 1, 9750}, {27500, 11700, 1, 9750}, {27500, 11701, 1, 10600}}));
    expectEndStepsRan();
    EXPECT_TRUE(shownTexts().isEmpty());

    // A lock on the main window sets the code that the next search sends.
    Form3->close();
    Form1->Edit1->setText(QStringLiteral("12000"));
    Form1->Edit2->setText(QStringLiteral("27500"));
    // Choosing a code on the main window and running its operations changes the FEC value sent at
    // the next search. Here that value is 114.
    pick(Form1->ComboBox6, QStringLiteral("DVB-S2 8PSK 9/10"));
    click(Form1->SpeedButton1);
    click(Form1->SpeedButton2);
    click(Form1->SpeedButton4);
    Recording::clear();
    frequencies("9000", "9000");
    click(Form3->LMDTextRadioButton2);
    search();
    // 9000 MHz, horizontal only, gives a single try carrying the main window's code.
    EXPECT_EQ(calls(), initThen({{27500, 9000, 1, 9750}}, 114));
}

TEST_F(BlindTest, FrequencyBoundsAreInclusiveAndTheLoopEndsAtTheTopOfTheRange)
{
    struct Case {
        const char *first, *last, *step;
        std::vector<Try> tries;
    };
    // 10800 to 10830 by 15 tries 10800, 10815 and 10830. 10800 to 10805 by 10 stops after 10800. A
    // first value above the last tries nothing. The cases near 2147483647 end at the top without
    // the counter wrapping, and 2147483600 by 60 tries only its first value.
    const Case cases[] = {
        {"10800", "10800", "1", {{27500, 10800, 0, 9750}}},
        {"10800", "10805", "10", {{27500, 10800, 0, 9750}}},
        {"10800", "10830", "15", {{27500, 10800, 0, 9750}, {27500, 10815, 0, 9750}, {27500, 10830, 0, 9750}}},
        {"10801", "10800", "1", {}},
        {"2147483646", "2147483647", "1", {{27500, 2147483646, 0, 10600}, {27500, 2147483647, 0, 10600}}},
        {"2147483600", "2147483647", "60", {{27500, 2147483600, 0, 10600}}},
    };
    // The mode and polarization are set once. Each case only changes the frequency fields and
    // reuses the same window.
    enter();
    given("27500");
    click(Form3->LMDTextRadioButton1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + ".." + c.last + " by " + c.step);
        Recording::clear();
        frequencies(c.first, c.last, c.step);
        search();
        EXPECT_EQ(calls(), initThen(c.tries));
        expectEndStepsRan();
    }
}

TEST_F(BlindTest, RateRangeIsInclusiveAndEndsAtTheTopOfTheRange)
{
    // 1000 to 1010 by 5 gives 1000, 1005 and 1010. Near the 32-bit limit, 2147483640 by 5 stops at
    // 2147483645, because the next value would pass 2147483647.
    const std::tuple<const char *, const char *, const char *, std::vector<int>> cases[] = {
        {"1000", "1010", "5", {1000, 1005, 1010}},
        {"1000", "1000", "1", {1000}},
        {"1000", "999", "1", {}},
        {"2147483640", "2147483647", "5", {2147483640, 2147483645}},
    };
    enter();
    frequencies("9999", "9999");
    click(Form3->LMDTextRadioButton2);
    for (const auto &[first, last, step, rates] : cases) {
        SCOPED_TRACE(std::string(first) + ".." + last);
        Recording::clear();
        range(first, last, step);
        search();
        // Below 10000 MHz the local oscillator is still 9750.
        EXPECT_EQ(calls(), initThen(grid({9999}, rates, 1)));
    }
}

TEST_F(BlindTest, ListedRatesAreTriedInTheOrderWrittenAtEveryFrequency)
{
    // A value is tried only when a comma follows it. So "3333,4444" tries 3333 alone and "3333"
    // tries nothing. Leading blanks are accepted, and a value listed twice is tried twice.
    const std::pair<const char *, std::vector<int>> cases[] = {
        {"3333,4444, 4800, 5600, 12000, 22000,27500,26500,29800,30000,",
         {3333, 4444, 4800, 5600, 12000, 22000, 27500, 26500, 29800, 30000}},
        {"3333,4444", {3333}},
        {"  4800,   5600,", {4800, 5600}},
        {"5,5,", {5, 5}},
        {"3333", {}},
    };
    enter();
    frequencies("10800", "10801");
    click(Form3->LMDTextRadioButton1);
    Recording::pushReading(40, 50);
    for (const auto &[list, rates] : cases) {
        SCOPED_TRACE(list);
        Recording::clear();
        Recording::pushReading(40, 50);
        const QString shownBefore = Form3->Label11->text();
        listed(list);
        search();
        EXPECT_EQ(calls(), initThen(grid({10800, 10801}, rates, 0)));
        // With no tries the current-value label keeps its previous text. Otherwise it shows the
        // last try, 10801 with the last rate, marked V.
        if (rates.empty())
            EXPECT_EQ(Form3->Label11->text(), shownBefore);
        else
            EXPECT_EQ(Form3->Label11->text(), QStringLiteral("10801--%1--V").arg(rates.back()));
    }
    // The default list as the window starts with it.
    restart();
    frequencies("10800", "10800");
    click(Form3->LMDTextRadioButton1);
    click(Form3->RadioButton2);
    // RadioButton2 with Edit6 untouched uses the design list of ten rates.
    search();
    EXPECT_EQ(calls(), initThen(grid({10800}, {3333, 4444, 4800, 5600, 12000, 22000, 27500, 26500, 29800, 30000}, 0)));
}

TEST_F(BlindTest, ModesAndFieldsAreReadAgainWhenTheirTurnComes)
{
    enter();
    frequencies("10800", "10801");
    click(Form3->LMDTextRadioButton1);
    given("27500");
    // The range fields are set to 1000 to 1000, but the range mode is not checked yet.
    Form3->Edit3->setText(QStringLiteral("1000"));
    Form3->Edit4->setText(QStringLiteral("1000"));
    // Checked during the first try: the range joins that same pass; the
    // given rate changed then is read at the next pass.
    duringTune() = [] {
        Form3->RadioButton3->setChecked(true);
        Form3->Edit5->setText(QStringLiteral("30000"));
    };
    Recording::setCallHook(runDuringTune);
    search();
    // Trace: 27500 is tried at 10800. The hook then checks the range mode, so 1000 is tried at
    // 10800 in that same pass. At 10801 only the range mode is checked, so only 1000 is tried
    // there, and 30000 is never tried.
    EXPECT_EQ(calls(), initThen({{27500, 10800, 0, 9750}, {1000, 10800, 0, 9750}, {1000, 10801, 0, 9750}}));
}

TEST_F(BlindTest, OnlyTriesWithASignalAreListedAndEverySearchAppends)
{
    enter();
    click(Form3->LMDTextRadioButton2);
    given("27500");
    frequencies("11766", "11769");
    // The readings 68, 0, -3 and 5 go to 11766 through 11769. Only the positive qualities, 68 and
    // 5, are listed, while the label still shows the last try.
    for (int quality : {68, 0, -3, 5})
        Recording::pushReading(quality, 90);
    search();
    EXPECT_EQ(itemsOf(Form3->ListBox1), (QStringList{QStringLiteral("11766--27500--H качество сигнала : 68"),
                                                     QStringLiteral("11769--27500--H качество сигнала : 5")}));
    EXPECT_EQ(Form3->Label11->text(), QStringLiteral("11769--27500--H"));

    Recording::pushReading(7, 90);
    frequencies("12000", "12000");
    search();
    Recording::pushReading(0, 90);
    frequencies("12100", "12100");
    search();
    // Each search appends to the list. The 12100 try, with quality 0, moves the label but adds no
    // line.
    EXPECT_EQ(itemsOf(Form3->ListBox1), (QStringList{QStringLiteral("11766--27500--H качество сигнала : 68"),
                                                     QStringLiteral("11769--27500--H качество сигнала : 5"),
                                                     QStringLiteral("12000--27500--H качество сигнала : 7")}));
    EXPECT_EQ(Form3->Label11->text(), QStringLiteral("12100--27500--H"));
}

TEST_F(BlindTest, TheCurrentValueKeepsUpWhileATryTakesLong)
{
    enter();
    ratesAtOneFrequency("1000", "1002");
    int tunes = 0;
    QString shownDuringSecond;
    bool caughtUpDuringThird = false;
    // The first value is shown at once; the next, tried within the same
    // refresh, appears when the refresh comes, though the third try has
    // not returned by then.
    duringTune() = [&] {
        if (++tunes == 2)
            shownDuringSecond = Form3->Label11->text();
        if (tunes == 3)
            caughtUpDuringThird =
                QTest::qWaitFor([] { return Form3->Label11->text() == QStringLiteral("10800--1001--V"); }, 5000);
    };
    Recording::setCallHook(runDuringTune);
    search();
    EXPECT_EQ(shownDuringSecond, QStringLiteral("10800--1000--V"));
    EXPECT_TRUE(caughtUpDuringThird);
    EXPECT_EQ(Form3->Label11->text(), QStringLiteral("10800--1002--V"));
}

TEST_F(BlindTest, AClickOnTheDisabledStartButtonDuringTheLastTryStartsNothing)
{
    enter();
    ratesAtOneFrequency("1000", "1001");
    int tunes = 0;
    // Input from the window system, not a queued call: handled at a full
    // pass of the message loop only.
    duringTune() = [&] {
        if (++tunes != 2)
            return;
        // Real mouse events are posted to the start button, which is disabled while the search
        // runs. The processEvents after the search delivers them, and they start nothing.
        const QPointF centre = QRectF(Form3->SpeedButton1->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(Form3->SpeedButton1, new QMouseEvent(type, centre, Form3->SpeedButton1->mapToGlobal(centre),
                                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };
    Recording::setCallHook(runDuringTune);
    search();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(), initThen({{1000, 10800, 0, 9750}, {1001, 10800, 0, 9750}}));
    expectEndStepsRan();
}

TEST_F(BlindTest, AStopWhileIdleStopsOnlyTheNextSearchAtItsFirstTest)
{
    enter();
    frequencies("10800", "10800");
    given("27500");
    click(Form3->SpeedButton2);
    // A stop while idle only marks the next search. The caption changes at once.
    EXPECT_EQ(Form3->SpeedButton2->text(), QStringLiteral("ожидайте"));
    search();
    // The marked search ends at its first test, after the init and before any try.
    EXPECT_EQ(calls(), std::vector<std::string>{"QZ_InitDevCtl"});
    expectEndStepsRan();

    Recording::clear();
    search();
    // The mark was used up, so the next search runs both polarization passes.
    EXPECT_EQ(calls(), initThen({{27500, 10800, 0, 9750}, {27500, 10800, 1, 9750}}));
}

TEST_F(BlindTest, AStopDuringATryEndsTheSearchAndDropsOnlyAGivenRatesTry)
{
    struct Case {
        const char *mode;
        std::function<void(BlindTest &)> choose;
        QStringList listedAfter;
        QString shownAfter;
    };
    const QString line = QStringLiteral("10800--27500--V качество сигнала : 50");
    // The list box is never cleared between cases. A given rate's stopped try adds no line and
    // leaves the label at its design value "none", while the listed and range modes each add one
    // line for the stopped try, which is why the range case expects two lines.
    const Case cases[] = {
        {"given", [](BlindTest &t) { t.given("27500"); }, {}, QStringLiteral("none")},
        {"listed", [](BlindTest &t) { t.listed("27500,30000,"); }, {line}, QStringLiteral("10800--27500--V")},
        {"range", [](BlindTest &t) { t.range("27500", "27510", "1"); }, {line, line}, QStringLiteral("10800--27500--V")},
    };
    enter();
    frequencies("10800", "10802");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Recording::clear();
        Recording::pushReading(50, 60);
        // The stop is clicked at the first tune of each case.
        Recording::setCallHook(clickStop);
        c.choose(*this);
        search();
        EXPECT_EQ(calls(), initThen({{27500, 10800, 0, 9750}}));
        EXPECT_EQ(itemsOf(Form3->ListBox1), c.listedAfter);
        EXPECT_EQ(Form3->Label11->text(), c.shownAfter);
        expectEndStepsRan();
    }
}

TEST_F(BlindTest, ATypingErrorEndsTheSearchWithItsEndStepsAndTheCorrectedSearchRuns)
{
    struct Case {
        const char *what;
        std::function<void(BlindTest &)> setUp;
        QString message;
        std::vector<std::string> calls;
        int listed;
    };
    const auto notInteger = [](const char *text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); };
    // A bad first frequency is read before QZ_InitDevCtl, so no call is logged. The other fields
    // fail after the init. An empty value inside the list fails only after 3333 has been tried and
    // listed. A value beyond 2147483647 is not an integer either.
    const Case cases[] = {
        {"first frequency, before the load", [](BlindTest &) { Form3->Edit1->setText(QStringLiteral("x")); },
         notInteger("x"), {}, 0},
        {"last frequency", [](BlindTest &) { Form3->Edit2->setText(QStringLiteral("10 800")); }, notInteger("10 800"),
         {"QZ_InitDevCtl"}, 0},
        {"given rate", [](BlindTest &t) { t.given(""); }, notInteger(""), {"QZ_InitDevCtl"}, 0},
        {"empty listed value", [](BlindTest &t) { t.listed("3333,,4444,"); }, notInteger(""),
         initThen({{3333, 10800, 0, 9750}}), 1},
        {"blank after a listed value", [](BlindTest &t) { t.listed("3333 ,"); }, notInteger("3333 "), {"QZ_InitDevCtl"}, 0},
        {"first rate", [](BlindTest &t) { t.range("1e3", "2000", "1"); }, notInteger("1e3"), {"QZ_InitDevCtl"}, 0},
        {"last rate", [](BlindTest &t) { t.range("1000", "", "1"); }, notInteger(""), {"QZ_InitDevCtl"}, 0},
        {"last rate beyond 32 bits", [](BlindTest &t) { t.range("1000", "2147483648", "1"); },
         notInteger("2147483648"), {"QZ_InitDevCtl"}, 0},
        {"first frequency, read again after the vertical pass",
         [](BlindTest &t) {
             t.given("27500");
             // The changed first frequency is read again before the horizontal pass. That pass
             // fails, leaving the single vertical try listed.
             duringTune() = [] { Form3->Edit1->setText(QStringLiteral("y")); };
             Recording::setCallHook(runDuringTune);
         },
         notInteger("y"), initThen({{27500, 10800, 0, 9750}}), 1},
        {"first frequency, with a stop asked for while idle",
         [](BlindTest &) {
             // The stop marked while idle does not prevent the typing error, which is raised
             // before any receiver call.
             click(Form3->SpeedButton2);
             Form3->Edit1->setText(QStringLiteral("10800x"));
         },
         notInteger("10800x"), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on a fresh window with design values, then sets its own fault on top.
        restart();
        Recording::pushReading(40, 50);
        frequencies("10800", "10800");
        c.setUp(*this);
        bool startDisabledUnderTheMessage = false;
        // Runs while the error box is open, to show that start stays disabled until the message is
        // closed.
        testsupport::whileTheNextBoxIsOpen([&] { startDisabledUnderTheMessage = !Form3->SpeedButton1->isEnabled(); });
        search();
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        EXPECT_TRUE(startDisabledUnderTheMessage);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(Form3->ListBox1->count(), c.listed);
        expectEndStepsRan();

        // The field corrected, the next start searches; the lines found
        // before stay first.
        const QStringList before = itemsOf(Form3->ListBox1);
        duringTune() = {};
        Recording::clear();
        Recording::pushReading(40, 50);
        frequencies("10800", "10800");
        click(Form3->LMDTextRadioButton1);
        given("27500");
        search();
        EXPECT_EQ(calls(), initThen({{27500, 10800, 0, 9750}}));
        EXPECT_EQ(itemsOf(Form3->ListBox1), before + QStringList{QStringLiteral("10800--27500--V качество сигнала : 40")});
        // The corrected search shows no new message. Only the case's own message remains in the
        // shown texts.
        EXPECT_EQ(shownTexts(), QStringList{c.message});
    }
}

TEST_F(BlindTest, ASearchThatMeetsMissingEntriesEndsAfterShowingItsFirstTry)
{
    // With the "none" build nothing loads, so the search cannot initialise the receiver.
    enter("none");
    frequencies("10800", "10805");
    given("27500");
    search();
    // The load failed, so nothing was initialised; each entry of the try
    // complained once.
    EXPECT_EQ(shownTexts(), (QStringList{NotFound, NotFound, NotFound}));
    EXPECT_EQ(Form3->Label11->text(), QStringLiteral("10800--27500--V"));
    EXPECT_EQ(Form3->ListBox1->count(), 0);
    expectEndStepsRan();

    // Without the initialisation entry alone, the start complains once and
    // every try is made.
    restart("no_init");
    frequencies("10800", "10801");
    click(Form3->LMDTextRadioButton1);
    given("27500");
    search();
    EXPECT_EQ(shownTexts(), QStringList{NotFound});
    EXPECT_EQ(calls(), triesOf(grid({10800, 10801}, {27500}, 0)));
}

// Adds save dialog answers and a file reader to the blind search fixture.
class BlindSaveTest : public BlindTest {
protected:
    // Answers the save dialog with this name, or a cancel.
    static void answer(std::optional<QString> name)
    {
        // std::nullopt stands for a cancelled dialog.
        platform::TSaveDialog::setAnswerHook([name](const platform::TSaveDialog &) { return name; });
    }
    static QByteArray contentsOf(const QString &name)
    {
        QFile file(name);
        // A missing file reads as "(missing)", so a failed save shows up as a mismatch rather than
        // an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

TEST_F(BlindSaveTest, SavesTheListUnderTheNameAsTypedInCodePage1251)
{
    enter();
    click(Form3->LMDTextRadioButton1);
    listed("27500,3333,");
    frequencies("11766", "11766");
    Recording::pushReading(68, 1);
    // The -1 reading for 3333 is not positive, so that try is not listed.
    Recording::pushReading(-1, 1);
    search();
    Recording::pushReading(9, 1);
    frequencies("12000", "12000");
    search();
    ASSERT_EQ(Form3->ListBox1->count(), 3);

    {
        // An older, longer file under the same name must be replaced entirely, not appended to or
        // left with leftover bytes.
        QFile old(QStringLiteral("blind list"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
    }
    answer(QStringLiteral("blind list"));
    click(Form3->SpeedButton3);
    // These are the fixed bytes expected between each entry and its quality number in the saved
    // file.
    const QByteArray quality("\x20\xea\xe0\xf7\xe5\xf1\xf2\xe2\xee\x20\xf1\xe8\xe3\xed\xe0\xeb\xe0\x20\x3a\x20");
    EXPECT_EQ(contentsOf(QStringLiteral("blind list")), "11766--27500--V" + quality + "68\r\n" + "12000--27500--V" + quality +
                                                            "9\r\n" + "12000--3333--V" + quality + "9\r\n");
    // The name is used exactly as answered, with no default extension added.
    EXPECT_FALSE(QFile::exists(QStringLiteral("blind list.txt")));
    EXPECT_TRUE(shownTexts().isEmpty());

    // A cancel writes nothing and shows nothing.
    answer(std::nullopt);
    click(Form3->SpeedButton3);
    EXPECT_TRUE(shownTexts().isEmpty());

    answer(QStringLiteral("no such folder/list.txt"));
    click(Form3->SpeedButton3);
    // The failure message names the absolute path built from the current folder, and the list is
    // left untouched.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("no such folder/list.txt"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Cannot create file \"%1\". No such file or directory.").arg(path)});
    EXPECT_EQ(Form3->ListBox1->count(), 3);
}

TEST_F(BlindSaveTest, AnEmptyListSavesAnEmptyFile)
{
    enter();
    frequencies("10800", "10800");
    given("27500");
    search();
    ASSERT_EQ(Form3->ListBox1->count(), 0);
    answer(QStringLiteral("empty.txt"));
    click(Form3->SpeedButton3);
    // Saving with no lines still creates the file, and it is empty.
    EXPECT_EQ(contentsOf(QStringLiteral("empty.txt")), QByteArray());
}

}  // namespace
