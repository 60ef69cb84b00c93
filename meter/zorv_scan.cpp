// The transponder scan of the main window: every line of the chosen
// satellite tuned in turn, listed in the results window, the caught ones
// drawn on the charts.
#include "Unit2.h"
#include "Unit4.h"
#include "meter/rules/fec_code_table.h"
#include "meter/rules/scan_charts.h"
#include "meter/rules/scan_results.h"
#include "meter/rules/transponder_line.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/strtoint.h"
#include "platform/text_codec.h"
#include "tuning.h"
#include "running_flag.h"
#include "zorv.h"
#include "zorv_state.h"

using namespace platform;

namespace {

constexpr int TurnWait = 3000;
constexpr int AccurateWait = 2000;

// What one scan carries from turn to turn. The reading is not reset
// between turns: a library without the signal query leaves it as it was.
struct Scan {
    int frequency = 0;
    int symbolRate = 0;
    int polarization = 0;
    int lofFrequency = 0;
    zorv::SignalReading reading;
    std::vector<CaughtTransponder> caught;
};

// Reads the line into the tuning copies. The frequency is converted before
// the line's FEC moves the FEC pick list, the symbol rate after.
void parseLine(TForm1 &window, const std::string &line, Scan &scan)
{
    const rules::TransponderFields fields = rules::cutTransponderLine(line);
    scan.frequency = StrToInt(decodeCatalogueText(fields.freq));
    scan.polarization = rules::scanPolarisation(fields.pol);
    if (!fields.fec.empty())
        selectItem(window.ComboBox6, rules::fecIndexForLine(fields.fec, fields.system, window.ComboBox6->currentIndex()));
    scan.symbolRate = StrToInt(decodeCatalogueText(fields.rate));
}

// The accurate mode's two further readings through the query entry of the
// first, then the truncated mean of all three.
void readAccurately(zorv::Receiver &receiver, zorv::SignalReading &reading)
{
    std::int32_t qualities[3] = {reading.quality};
    std::int32_t levels[3] = {reading.level};
    for (int i = 1; i < 3; ++i) {
        Sleep(AccurateWait);
        if (i == 2)
            ProcessMessages();
        receiver.querySignalAgain(reading);
        qualities[i] = reading.quality;
        levels[i] = reading.level;
    }
    reading.quality = rules::truncatedMean(qualities[0], qualities[1], qualities[2]);
    reading.level = rules::truncatedMean(levels[0], levels[1], levels[2]);
}

// One turn for the item at index; false when a cancel was asked for before
// it. The items are read by index, so a list refilled mid-scan is seen.
bool scanTurn(TForm1 &window, int index, Scan &scan)
{
    if (Form2->cancelRequested())
        return false;
    auto &unit = zorv::state();
    scan.frequency = 0;
    scan.polarization = 0;
    Form2->showTurn(index + 1);
    const QString item = window.ComboBox4->itemText(index);
    parseLine(window, window.ComboBox4->itemData(index).toByteArray().toStdString(), scan);
    unit.FecCode = rules::fecCode(window.ComboBox6->currentIndex());
    scan.lofFrequency = zorv::lofFrequencyFor(scan.frequency, window.ComboBox5->currentText(), window.Edit3->text());

    scan.reading = window.receiver()
                       .tune(unit.FecCode, scan.symbolRate, scan.frequency, scan.polarization, scan.lofFrequency,
                             TurnWait, scan.reading)
                       .reading;
    if (window.CheckBox1->isChecked())
        readAccurately(window.receiver(), scan.reading);

    const std::int32_t quality = scan.reading.quality;
    if (!window.CheckBox2->isChecked() || quality != 0)
        Form2->addResultLine(QString::fromStdString(rules::scanResultLine(item.toStdString(), quality, scan.reading.level)));
    // The frequency as the library left it behind the address it was given.
    if (quality > 0 && scan.caught.size() < std::size_t{rules::MaxCaught})
        scan.caught.push_back({IntToStr(scan.frequency), quality});
    Form2->showCaught(static_cast<int>(scan.caught.size()));
    return true;
}

}  // namespace

void TForm1::SpeedButton3Click()
{
    // A click handled while a turn lets pending messages run starts nothing.
    if (scanRunning_)
        return;
    const RunningFlag running(scanRunning_);
    auto &unit = zorv::state();
    Scan scan;

    unit.CaughtCount = 0;
    Form4->SpeedButton1->setVisible(false);
    Form4->startScanCharts(ComboBox3->currentText());
    SpeedButton1->setEnabled(false);
    Form2->startScan(ComboBox3->currentText(), ComboBox4->count());

    const int turns = ComboBox4->count();
    for (int index = 0; index < turns && scanTurn(*this, index, scan); ++index) {
    }

    Form4->addCaughtBars(scan.caught);
    Form2->endScan();
    Form4->SpeedButton1->setVisible(true);
    SpeedButton1->setEnabled(true);
    if (CheckBox4->isChecked())
        Form4->show();
    unit.CaughtCount = static_cast<std::int32_t>(scan.caught.size());
    Form4->titleScanSeries(ComboBox3->currentText());
}
