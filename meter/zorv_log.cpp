// The main window's signal log: its start and its tick.
#include "zorv.h"

#include "Unit7.h"
#include "log_clock.h"
#include "meter/rules/signal_log.h"
#include "platform/application.h"
#include "zorv_state.h"

#include <QDateTime>

using namespace platform;

void TForm1::SpeedButton6Click()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    auto &unit = zorv::state();
    // A stop or close handled inside the tuning advances it: no log then.
    const auto generation = unit.LogGeneration;
    Form7->show();
    Form7->raise();
    unit.LevelWindowState = zorv::LevelWindow::OperationStarted;
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    tuneFromChannelFields(false);
    for (const std::string &line : rules::signalLogHeader(Edit1->text().toStdString(), Edit2->text().toStdString(),
                                                          ComboBox1->currentText().toStdString()))
        Form7->ListBox1->addItem(QString::fromStdString(line));
    if (unit.LogGeneration == generation)
        LMDHiTimer2->setEnabled(true);
}

void TForm1::LMDHiTimer2Timer()
{
    auto &unit = zorv::state();
    const auto generation = unit.LogGeneration;
    const auto switchedOff = [&] { return unit.LogGeneration != generation; };

    zorv::SignalReading reading;
    LMDHiTimer2->setEnabled(false);
    ProcessMessages();
    if (switchedOff())
        return;
    receiver_.querySignal(reading);
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale regional = QLocale::system();
    const std::string line = rules::signalLogLine(meter::logDateText(now.date(), regional).toStdString(),
                                                  meter::logTimeText(now.time(), regional).toStdString(),
                                                  reading.level, reading.quality);
    Form7->ListBox1->addItem(QString::fromStdString(line));
    // A stop inside a "Функция не найдена" box of the reading (a modal box
    // lets messages run) ends the log here.
    if (switchedOff())
        return;
    LMDHiTimer2->setEnabled(true);
}
