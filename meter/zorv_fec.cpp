// The main window's DVB-S2 FEC trial: every FEC setting on one transponder.
#include "running_flag.h"
#include "zorv.h"

#include "Unit6.h"
#include "meter/rules/fec_code_table.h"
#include "meter/rules/fec_trial.h"
#include "tuning.h"
#include "zorv_state.h"

namespace {

constexpr int FecTrialWaitMilliseconds = 10000;

// The nineteen passes, each FEC setting in table order, into the FEC list.
void runFecPasses(zorv::Receiver &receiver, zorv::UnitState &unit)
{
    // Set once: a pass whose query entry is missing keeps the last reading.
    zorv::SignalReading reading;
    for (int pass = 0; pass < rules::FecEntryCount; ++pass) {
        unit.FecCode = rules::fecCode(pass);
        // Frequency by address, never reset: a value the library wrote back
        // is what the next pass tunes.
        reading = receiver
                      .tune(unit.FecCode, unit.SymbolRate, unit.Frequency, unit.Polarization, unit.LofFrequency,
                            FecTrialWaitMilliseconds, reading)
                      .reading;
        const std::string_view name = rules::FecTrialNames[static_cast<std::size_t>(pass)];
        Form6->ListBox1->addItem(QString::fromStdString(rules::fecTrialLine(name, reading.level, reading.quality)));
    }
}

}  // namespace

void TForm1::SpeedButton7Click()
{
    // A click handled while a pass lets pending messages run starts nothing.
    if (fecTrialRunning_ || Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    const RunningFlag running(fecTrialRunning_);
    auto &unit = zorv::state();
    Form6->show();
    Form6->raise();
    Form6->ListBox1->clear();
    for (const std::string &line : rules::fecTrialHeader(Edit1->text().toStdString(), Edit2->text().toStdString(),
                                                         ComboBox1->currentText().toStdString()))
        Form6->ListBox1->addItem(QString::fromStdString(line));
    unit.LevelWindowState = zorv::LevelWindow::OperationStarted;
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    const int port = readChannelFields();
    unit.LofFrequency = zorv::lofFrequencyFor(unit.Frequency, ComboBox5->currentText(), Edit3->text());
    receiver_.sendDiSEqCPort(port);
    runFecPasses(receiver_, unit);
}
