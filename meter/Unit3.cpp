/*
 * Runs a blind search over polarisations, frequencies and symbol rates and lists every try that
 * returns a positive quality. SpeedButton1Click drives one search through runSearch, which walks
 * the chosen polarisations and the frequency band and calls frequencyPass for each frequency.
 * frequencyPass runs each checked symbol-rate mode, and each mode tunes through tryAt and reports
 * through showTry. A stop comes from SpeedButton2's caption changing to WaitingCaption or from the
 * main window closing, and the loops check stopRequested between tries while ProcessMessages lets
 * clicks through. A single-shot timer throttles the current-value label so repaints do not hold up
 * the tries.
 */
#include "Unit3.h"

#include "captions.h"
#include "meter/rules/blind_search.h"
#include "meter/rules/lof_rule.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/messages.h"
#include "platform/strtoint.h"
#include "platform/text_file.h"
#include "zorv.h"
#include "zorv_state.h"

#include <utility>

using namespace platform;

TForm3 *Form3 = nullptr;

namespace {

const QString StopCaption = QStringLiteral("Остановить");
// About the display's rate: often enough that the value seems to run.
constexpr int LabelRefreshMilliseconds = 40;

// The steps offered for frequency and symbol rate.
QStringList stepValues()
{
    // Yields 42 steps: 1 to 10 by 1, 15 to 60 by 5, 70 to 200 by 10 and 300 to 1000 by 100, each
    // range including both ends.
    QStringList steps;
    const auto add = [&](int from, int to, int by) {
        for (int value = from; value <= to; value += by)
            steps << QString::number(value);
    };
    add(1, 10, 1);
    add(15, 60, 5);
    add(70, 200, 10);
    add(300, 1000, 100);
    return steps;
}

QComboBox *makeStepList(QWidget *parent, const char *name, QRect place)
{
    QComboBox *list = makePickList(parent, name, place, stepValues());
    selectItem(list, 0);
    return list;
}

// A radio button only as wide as its caption, so that a click on any of it
// reaches the button.
template <class Button>
Button *fitted(Button *button)
{
    button->adjustSize();
    return button;
}

}  // namespace

TForm3::TForm3()
    : TForm("Form3", QStringLiteral("Слепой поиск (только для DVB-S QPSK)"), Border::FixedSingle, QSize(600, 554))
{
    Label1 = makeLabel(this, "Label1", QStringLiteral("Частоты"), {12, 16});
    Label4 = makeLabel(this, "Label4", QStringLiteral("от"), {160, 16});
    Edit1 = makeEdit(this, "Edit1", {182, 12, 80, 24}, QStringLiteral("10800"));
    Label5 = makeLabel(this, "Label5", QStringLiteral("до"), {272, 16});
    Edit2 = makeEdit(this, "Edit2", {294, 12, 80, 24}, QStringLiteral("12700"));
    Label6 = makeLabel(this, "Label6", QStringLiteral("шаг"), {386, 16});
    ComboBox1 = makeStepList(this, "ComboBox1", {416, 12, 84, 24});
    Panel1 = makePanel(this, "Panel1", {12, 46, 576, 3});

    Label2 = makeLabel(this, "Label2", QStringLiteral("Символьная скорость"), {12, 62});
    RadioButton1 = fitted(makeRadioButton(this, "RadioButton1", QStringLiteral("Заданная"), {160, 60, 110, 20}));
    Edit5 = makeEdit(this, "Edit5", {276, 58, 90, 24});
    RadioButton2 = fitted(makeRadioButton(this, "RadioButton2", QStringLiteral("Несколько"), {160, 92, 110, 20}));
    Edit6 = makeEdit(this, "Edit6", {276, 90, 312, 24},
                     QStringLiteral("3333,4444, 4800, 5600, 12000, 22000,27500,26500,29800,30000,"));
    // Scrolls the long default list back to its start so the first rates are in view.
    Edit6->setCursorPosition(0);
    RadioButton3 = fitted(makeRadioButton(this, "RadioButton3", QStringLiteral("Предел"), {160, 124, 110, 20}));
    RadioButton3->setChecked(true);
    Label9 = makeLabel(this, "Label9", QStringLiteral("от"), {276, 126});
    Edit3 = makeEdit(this, "Edit3", {296, 122, 68, 24}, QStringLiteral("1000"));
    Label8 = makeLabel(this, "Label8", QStringLiteral("до"), {372, 126});
    Edit4 = makeEdit(this, "Edit4", {392, 122, 68, 24}, QStringLiteral("45000"));
    Label7 = makeLabel(this, "Label7", QStringLiteral("шаг"), {468, 126});
    ComboBox2 = makeStepList(this, "ComboBox2", {500, 122, 84, 24});
    Panel2 = makePanel(this, "Panel2", {12, 156, 576, 3});

    Label3 = makeLabel(this, "Label3", QStringLiteral("Поляризация"), {12, 172});
    LMDTextRadioButton1 =
        fitted(new TLMDTextRadioButton(this, "LMDTextRadioButton1", QStringLiteral("Вертикальная"), {160, 170, 160, 20}));
    LMDTextRadioButton2 =
        fitted(new TLMDTextRadioButton(this, "LMDTextRadioButton2", QStringLiteral("Горизонтальная"), {160, 194, 160, 20}));
    LMDTextRadioButton3 =
        fitted(new TLMDTextRadioButton(this, "LMDTextRadioButton3", QStringLiteral("Обе поляризации"), {160, 218, 160, 20}));
    LMDTextRadioButton3->setChecked(true);

    Label10 = makeLabel(this, "Label10", QStringLiteral("Текущее значение"), {12, 250});
    Label11 = makeLabel(this, "Label11", QStringLiteral("none"), {160, 250});
    Label11->resize(428, Label11->height());
    Panel3 = makePanel(this, "Panel3", {12, 274, 576, 3});

    Label12 = makeLabel(this, "Label12", QStringLiteral("Найденные транспондеры:"), {12, 286});
    ListBox1 = makeListBox(this, "ListBox1", {12, 304, 576, 198});
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{Label4, Edit1}, {Label5, Edit2}, {Label6, ComboBox1},
                                {Label9, Edit3}, {Label8, Edit4}, {Label7, ComboBox2}, {Label10, Label11},
                                {Label12, ListBox1}})
        labelField(label, field);

    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", StopCaption, {12, 512, 150, 30});
    SpeedButton3 = makeSpeedButton(this, "SpeedButton3", QStringLiteral("Сохранить"), {172, 512, 150, 30});
    SpeedButton3->setEnabled(false);
    SpeedButton1 = makeSpeedButton(this, "SpeedButton1", QStringLiteral("Начать поиск"), {438, 512, 150, 30});
    SaveDialog1 = new TSaveDialog(this, "SaveDialog1");

    QWidget *const order[] = {Edit1, Edit2, ComboBox1, Edit3, Edit4, ComboBox2, ListBox1, Edit5, Edit6,
                              RadioButton1, RadioButton2, RadioButton3,
                              LMDTextRadioButton1, LMDTextRadioButton2, LMDTextRadioButton3};
    // Links neighbours in the array: 15 widgets give 14 setTabOrder calls, from Edit1 through
    // LMDTextRadioButton3.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    onClick(SpeedButton1, this, &TForm3::SpeedButton1Click);
    onClick(SpeedButton2, this, &TForm3::SpeedButton2Click);
    onClick(SpeedButton3, this, &TForm3::SpeedButton3Click);
    OnClose = [this] { FormClose(); };
    // The receiver reports missing entries through modal ShowMessage boxes.
    receiver_.setMissingEntryReport(ShowMessage);

    labelRefresh_.setInterval(LabelRefreshMilliseconds);
    // Single-shot: the timeout handler restarts it only while a value waits, so the timer stops
    // after a quiet spell and the next value is shown at once.
    labelRefresh_.setSingleShot(true);
    connect(&labelRefresh_, &QTimer::timeout, this, [this] {
        // With tries at 0, 10, 20 and 30 ms, the 0 ms value is shown at once and the others
        // overwrite unshownValue_. At 40 ms the 30 ms value is shown and the timer restarts; if no
        // try comes by 80 ms, the timer lapses.
        if (unshownValue_) {
            showCurrentValue();
            labelRefresh_.start();
        }
    });
}

void TForm3::SpeedButton1Click()
{
    // Stays disabled for the whole search, so a click let through by ProcessMessages cannot start
    // a second search inside the first.
    SpeedButton1->setEnabled(false);
    // A typing error shows its message and ends the search like any other
    // end, so the user corrects the field and starts again.
    guarded([this] { runSearch(); });
    // Shows a value still waiting for the timer, so the label ends on the last try.
    showCurrentValue();
    // Saving stays off until the first search ends and stays on after that.
    SpeedButton3->setEnabled(true);
    // Clears a stop request; if the caption were left as WaitingCaption, stopRequested would be
    // true at once in the next search.
    SpeedButton2->setText(StopCaption);
    SpeedButton1->setEnabled(true);
}

// Only the caption changes; the search sees it at its next stopRequested check, and the
// ProcessMessages calls in the loops are what let this click run.
void TForm3::SpeedButton2Click() { SpeedButton2->setText(WaitingCaption); }

void TForm3::SpeedButton3Click()
{
    if (!SaveDialog1->Execute())
        return;
    saveLinesAnsi(SaveDialog1->FileName, ListBox1->lines(), SaveErrorStyle::Create);
}

// Closing this window brings Form1 back.
void TForm3::FormClose() { Form1->show(); }

bool TForm3::stopRequested() const
{
    // Closing the main window also ends a search, through the shared zorv state.
    return SpeedButton2->text() == WaitingCaption || zorv::state().MainWindowClosed;
}

std::pair<int, int> TForm3::polarisationRange() const
{
    // The first polarisation button selects 0 only, the second selects 1 only, and any other
    // choice selects both, 0 then 1.
    if (LMDTextRadioButton1->isChecked())
        return {0, 1};
    if (LMDTextRadioButton2->isChecked())
        return {1, 2};
    return {0, 2};
}

void TForm3::runSearch()
{
    // The tries follow each other at the receiver's pace; the window is
    // still served at the screen's.
    const PacedMessages paced;
    // The start is read here and again after each polarisation; Edit2 and ComboBox1 are read at
    // every step, so edits made during a search take effect at once.
    int frequency = StrToInt(Edit1->text());
    // init runs only when load returns true.
    if (receiver_.load())
        receiver_.init();

    const auto [first, end] = polarisationRange();
    // With both polarisations the band is walked twice, first with 0 and then with 1, each time
    // from Edit1's frequency.
    for (int polarization = first; polarization < end;) {
        if (stopRequested())
            return;
        while (StrToInt(Edit2->text()) >= frequency) {
            if (!frequencyPass(frequency, polarization))
                return;
            const std::optional<int> next = rules::nextStep(frequency, StrToInt(ComboBox1->currentText()));
            if (stopRequested())
                return;
            // This polarisation's band ends when nextStep gives no value or when the frequency
            // passes Edit2's value.
            if (!next)
                break;
            frequency = *next;
        }
        ++polarization;
        frequency = StrToInt(Edit1->text());
        if (stopRequested())
            return;
    }
}

bool TForm3::frequencyPass(int frequency, int polarization)
{
    if (stopRequested())
        return false;
    // Each mode is looked at when its turn comes, so a mode checked while
    // an earlier one runs joins this pass.
    if (RadioButton1->isChecked() && !tryGivenRate(frequency, polarization))
        return false;
    if (RadioButton2->isChecked() && !tryListedRates(frequency, polarization))
        return false;
    if (RadioButton3->isChecked() && !tryRateRange(frequency, polarization))
        return false;
    // Lets queued events, such as a click on the stop button, run between frequencies.
    ProcessMessages();
    return true;
}

// A search that meets a missing entry ends after showing that try: every
// further try would show the same modal messages one after another, and
// they leave no moment to press "Остановить".
bool TForm3::tryGivenRate(int frequency, int polarization)
{
    // Read at each pass, so a rate edited during the search is used from the next frequency on.
    const int symbolRate = StrToInt(Edit5->text());
    const zorv::Tuned result = tryAt(symbolRate, frequency, polarization);
    // A stop made during the try drops it unshown.
    if (stopRequested())
        return false;
    ProcessMessages();
    showTry(frequency, symbolRate, polarization, result.reading.quality);
    return !result.entryMissing;
}

bool TForm3::tryListedRates(int frequency, int polarization)
{
    // A UTF-8 copy that takeListedValue consumes one value at a time; Edit6 itself is left as
    // typed and is read afresh at each frequency.
    std::string rest = Edit6->text().toStdString();
    while (rules::holdsListedValue(rest)) {
        if (stopRequested())
            return false;
        const int symbolRate = StrToInt(QString::fromStdString(rules::takeListedValue(rest)));
        const zorv::Tuned result = tryAt(symbolRate, frequency, polarization);
        ProcessMessages();
        showTry(frequency, symbolRate, polarization, result.reading.quality);
        if (result.entryMissing)
            return false;
    }
    return true;
}

bool TForm3::tryRateRange(int frequency, int polarization)
{
    // Edit4 is read at every step; the rate grows by nextStep with ComboBox2's step until it
    // passes Edit4 or nextStep gives no value.
    int symbolRate = StrToInt(Edit3->text());
    while (StrToInt(Edit4->text()) >= symbolRate) {
        // Runs first, so a stop clicked during the previous try is seen before the next try
        // starts.
        ProcessMessages();
        if (stopRequested())
            return false;
        const zorv::Tuned result = tryAt(symbolRate, frequency, polarization);
        showTry(frequency, symbolRate, polarization, result.reading.quality);
        if (result.entryMissing)
            return false;
        const std::optional<int> next = rules::nextStep(symbolRate, StrToInt(ComboBox2->currentText()));
        if (!next)
            break;
        symbolRate = *next;
    }
    return true;
}

zorv::Tuned TForm3::tryAt(int symbolRate, int frequency, int polarization)
{
    // The frequency of one try alone decides its local oscillator.
    int tuned = frequency;
    return receiver_.tune(zorv::state().FecCode, symbolRate, tuned, polarization, rules::lofFrequencyOneStep(frequency),
                          0);
}

void TForm3::showTry(int frequency, int symbolRate, int polarization, int quality)
{
    // Only tries with a positive quality are listed, but every try, listed or not, updates the
    // current-value label.
    if (quality > 0)
        ListBox1->addItem(QString::fromStdString(rules::blindResultLine(frequency, symbolRate, polarization, quality)));
    noteCurrentValue({frequency, symbolRate, polarization});
}

// The first value after a quiet spell is shown at once; those that follow
// within LabelRefreshMilliseconds wait for the refresh, which shows the latest.
void TForm3::noteCurrentValue(TriedValue value)
{
    unshownValue_ = value;
    if (labelRefresh_.isActive())
        return;
    showCurrentValue();
    labelRefresh_.start();
}

void TForm3::showCurrentValue()
{
    if (!unshownValue_)
        return;
    // exchange empties unshownValue_, which lets the timer handler stop restarting once nothing
    // new arrives.
    const TriedValue value = *std::exchange(unshownValue_, std::nullopt);
    Label11->setText(QString::fromStdString(rules::blindCurrentValue(value.frequency, value.symbolRate, value.polarization)));
}
