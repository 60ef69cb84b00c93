/*
 * The main window: the constructor lays out and wires every control, and FormCreate lists the
 * satellite catalogue and loads the receiver. Picking a satellite fills the transponder list, and
 * picking a transponder fills the channel fields. The lock then tunes from those fields and turns
 * on the 800 ms monitoring tick, which reads the signal, shows it in the level window, and may
 * publish and sound it. Tuning data and the generation counters live in the shared zorv::state().
 * A stop or close advances the counters, and any tick or tuning that let pending messages run
 * checks them afterwards and gives up.
 */
#include "zorv.h"

#include "catalogue.h"
#include "meter/rules/fec_code_table.h"
#include "meter/rules/level_figures.h"
#include "meter/rules/transponder_line.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"
#include "Unit5.h"
#include "level_publishing.h"
#include "platform/application.h"
#include "platform/strtoint.h"
#include "tuning.h"
#include "zorv_state.h"

#include <QFile>
#include <utility>

using namespace platform;

TForm1 *Form1 = nullptr;

namespace {

// The port startPublishing binds: 80 unless setPublishingPortForTests changed it.
int publishingPort = 80;

QStringList fecEntries()
{
    QStringList entries;
    // Items keep the table's order, so a pick-list index is the index that rules::fecCode and
    // rules::fecIndexForLine work with.
    for (std::string_view entry : rules::FecEntries)
        entries << QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
    return entries;
}

// Catalogue text as the pick lists show it. Like an edit field, a list item
// holds at most 32767 characters: laying out a line of megabytes would
// freeze the window, and no real name or value comes near the limit.
QString shown(std::string_view bytes)
{
    constexpr std::size_t MaxShown = 32767;
    // Decoding at most four bytes per kept character bounds the work on a huge value; the truncate
    // below then cuts the text to the character limit.
    QString text = decodeCatalogueText(bytes.substr(0, MaxShown * 4));
    if (text.size() > qsizetype{MaxShown})
        text.truncate(MaxShown);
    return text;
}

// A sound stored with the program; empty (nothing plays) when absent.
QByteArray waveResource(const QString &name)
{
    QFile file(name);
    // A missing or unreadable resource gives an empty array, so its sound plays nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void setPublishingPortForTests(int port) { publishingPort = port; }

// Builds every control at a fixed place, wires the handlers, and only then runs FormCreate.
TForm1::TForm1()
    : TForm("Form1", QStringLiteral("Velmora Skylance. Версия 2.01"), Border::FixedSingle, QSize(620, 376))
{
    setMainForm(true);

    // Left column: the catalogue and the long operations.
    Panel2 = makePanel(this, "Panel2", {0, 0, 620, 4});
    Label7 = makeLabel(this, "Label7", QStringLiteral("Спутник"), {12, 12});
    ComboBox3 = makePickList(this, "ComboBox3", {12, 30, 280, 24});
    Label8 = makeLabel(this, "Label8", QStringLiteral("Транспондер выбранного спутника"), {12, 62});
    ComboBox4 = makePickList(this, "ComboBox4", {12, 80, 280, 24});
    // These stay disabled until ComboBox3Change enables them after a satellite with a non-empty
    // name is picked.
    ComboBox4->setEnabled(false);
    CheckBox1 = makeCheckBox(this, "CheckBox1", QStringLiteral("Повышенная точность измерения"), {12, 114, 280, 20});
    CheckBox1->setEnabled(false);
    CheckBox2 = makeCheckBox(this, "CheckBox2", QStringLiteral("Показывать только пойманные"), {12, 136, 280, 20});
    CheckBox4 = makeCheckBox(this, "CheckBox4", QStringLiteral("Построить графики качества сигналов"), {12, 158, 280, 20});
    SpeedButton3 = makeSpeedButton(this, "SpeedButton3", QStringLiteral("Сканирование всех транспондеров"), {12, 186, 280, 28});
    SpeedButton3->setEnabled(false);
    Panel3 = makePanel(this, "Panel3", {12, 224, 280, 3});
    SpeedButton4 = makeSpeedButton(this, "SpeedButton4", QStringLiteral("Слепой поиск"), {12, 236, 280, 28});
    SpeedButton5 = makeSpeedButton(this, "SpeedButton5", QStringLiteral("Поиск перебором"), {12, 268, 280, 28});
    SpeedButton5->setEnabled(false);
    SpeedButton7 = makeSpeedButton(this, "SpeedButton7", QStringLiteral("Подбор FEC DVB-S2"), {12, 300, 280, 28});
    SpeedButton6 = makeSpeedButton(this, "SpeedButton6", QStringLiteral("Лог сигнала"), {12, 332, 280, 28});
    Panel1 = makePanel(this, "Panel1", {304, 10, 3, 356});

    // Right column: the channel and the lock.
    Label3 = makeLabel(this, "Label3", QStringLiteral("Частота"), {320, 16});
    Edit1 = makeEdit(this, "Edit1", {470, 12, 136, 24});
    Label4 = makeLabel(this, "Label4", QStringLiteral("Символьная скорость"), {320, 48});
    Edit2 = makeEdit(this, "Edit2", {470, 44, 136, 24});
    Label5 = makeLabel(this, "Label5", QStringLiteral("Поляризация"), {320, 80});
    ComboBox1 = makePickList(this, "ComboBox1", {470, 76, 136, 24},
                             {QStringLiteral("Вертикальная"), QStringLiteral("Горизонтальная")});
    Label6 = makeLabel(this, "Label6", QStringLiteral("Diseq"), {320, 112});
    ComboBox2 = makePickList(this, "ComboBox2", {470, 108, 136, 24},
                             {QStringLiteral("Нет"), QStringLiteral("Port A"), QStringLiteral("Port B"),
                              QStringLiteral("Port C"), QStringLiteral("Port D")});
    Label9 = makeLabel(this, "Label9", QStringLiteral("FEC"), {320, 144});
    ComboBox6 = makePickList(this, "ComboBox6", {470, 140, 136, 24}, fecEntries());
    // Index 2 is "DVB-S 3/4", the same default that fecIndexForLine falls back to.
    selectItem(ComboBox6, 2);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Конвертор"), {320, 176});
    ComboBox5 = makePickList(this, "ComboBox5", {470, 172, 136, 24},
                             {QStringLiteral("Линейный"), QStringLiteral("Круговой"), QStringLiteral("Другой")});
    Label2 = makeLabel(this, "Label2", QStringLiteral("Частота"), {320, 208});
    // Label2 and Edit3 stay hidden until ComboBox5Change sees "Другой" picked.
    Label2->setVisible(false);
    Edit3 = makeEdit(this, "Edit3", {470, 204, 136, 24});
    Edit3->setVisible(false);
    CheckBox3 = makeCheckBox(this, "CheckBox3", QStringLiteral("Звуковое сопровождение"), {320, 238, 286, 20});
    CheckBox5 = makeCheckBox(this, "CheckBox5", QStringLiteral("Передавать в сеть"), {320, 262, 286, 20});
    SpeedButton1 = makeSpeedButton(this, "SpeedButton1", QStringLiteral("Залочить канал"), {320, 292, 286, 34});
    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", QStringLiteral("Остановить"), {320, 332, 286, 28});

    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{Label7, ComboBox3}, {Label8, ComboBox4}, {Label3, Edit1},
                                {Label4, Edit2}, {Label5, ComboBox1}, {Label6, ComboBox2}, {Label9, ComboBox6},
                                {Label1, ComboBox5}, {Label2, Edit3}})
        labelField(label, field);

    // Monitoring ticks every 800 ms; the log ticks every 10 s.
    LMDHiTimer1 = new TLMDHiTimer(this, "LMDHiTimer1", 800);
    LMDHiTimer2 = new TLMDHiTimer(this, "LMDHiTimer2", 10000);
    LMDWaveComp1 = new TLMDWaveComp(this, "LMDWaveComp1");
    LMDWaveComp1->setWave(waveResource(QStringLiteral(":/sounds/sound1.wav")));
    LMDWaveComp2 = new TLMDWaveComp(this, "LMDWaveComp2");
    LMDWaveComp2->setWave(waveResource(QStringLiteral(":/sounds/sound2.wav")));
    // Missing receiver entries are reported in a message box.
    receiver_.setMissingEntryReport(ShowMessage);
    IdHTTPServer1 = std::make_unique<TIdHTTPServer>();
    // The lambda only forwards the request, so the handler runs on the server's connection thread.
    IdHTTPServer1->OnCommandGet = [this](const HttpRequest &request, HttpResponseInfo &response) {
        IdHTTPServer1CommandGet(request, response);
    };

    setFocusOrder({Edit1, Edit2, ComboBox1, ComboBox2, ComboBox3, ComboBox4, CheckBox1, CheckBox2, CheckBox3, ComboBox5,
                   Edit3, CheckBox4, ComboBox6, CheckBox5});

    onClick(SpeedButton1, this, &TForm1::SpeedButton1Click);
    onClick(SpeedButton2, this, &TForm1::SpeedButton2Click);
    onClick(SpeedButton3, this, &TForm1::SpeedButton3Click);
    onClick(SpeedButton4, this, &TForm1::SpeedButton4Click);
    onClick(SpeedButton6, this, &TForm1::SpeedButton6Click);
    onClick(SpeedButton7, this, &TForm1::SpeedButton7Click);
    LMDHiTimer1->OnTimer = [this] { LMDHiTimer1Timer(); };
    LMDHiTimer2->OnTimer = [this] { LMDHiTimer2Timer(); };
    onPick(ComboBox3, this, &TForm1::ComboBox3Change);
    onPick(ComboBox4, this, &TForm1::ComboBox4Change);
    onPick(ComboBox5, this, &TForm1::ComboBox5Change);
    OnClose = [this] { FormClose(); };

    // guarded lets an error raised in FormCreate, such as an unreadable catalogue entry, end
    // FormCreate while the window still gets built.
    guarded([this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    auto &unit = zorv::state();

    // The catalogue listing; a listed entry that cannot be read ends the
    // creation here, and the program starts without the receiver.
    unit.CurDir = currentDirectory();
    unit.TranspondersDir = zorv::transpondersDirOf(unit.CurDir);
    unit.TransponderFiles = zorv::listCatalogue(unit.TranspondersDir);
    ComboBox3->clear();
    for (const std::string &file : unit.TransponderFiles) {
        ComboBox3->addItem(shown(zorv::ReadSatelliteName(unit.TranspondersDir + file)));
        // No satellite stays selected, so no transponder file is read until the user picks one.
        selectItem(ComboBox3, -1);
    }

    // The defaults are a linear converter, no DiSEqC port and vertical polarisation.
    selectItem(ComboBox5, 0);
    selectItem(ComboBox2, 0);
    selectItem(ComboBox1, 0);

    // init runs only after a successful load; when the load fails, the receiver is left unloaded.
    if (!receiver_.load())
        return;
    receiver_.init();
}

void TForm1::FormClose()
{
    auto &unit = zorv::state();
    // Advancing both generations makes a monitoring tick or log step that is still inside
    // ProcessMessages see that it was switched off and return.
    unit.MainWindowClosed = true;
    ++unit.MonitoringGeneration;
    ++unit.LogGeneration;
    LMDHiTimer1->setEnabled(false);
    LMDHiTimer2->setEnabled(false);
    if (CheckBox5->isChecked())
        stopPublishing();
    // The receiver is released last, after both timers are off.
    receiver_.release();
}

void TForm1::ComboBox5Change()
{
    // Index 2 is "Другой", the converter whose typed frequency the tuning uses.
    const bool other = ComboBox5->currentIndex() == 2;
    Label2->setVisible(other);
    Edit3->setVisible(other);
}

void TForm1::ComboBox3Change()
{
    auto &unit = zorv::state();
    // The directories are read again on each pick.
    unit.CurDir = currentDirectory();
    unit.TranspondersDir = zorv::transpondersDirOf(unit.CurDir);
    const int index = ComboBox3->currentIndex();
    // An index of -1 (nothing picked) or one past the listed files does nothing.
    if (index < 0 || std::size_t(index) >= unit.TransponderFiles.size())
        return;

    const auto file = zorv::readTransponderValues(unit.TranspondersDir + unit.TransponderFiles[std::size_t(index)]);
    ComboBox4->clear();
    for (const std::string &value : file.values)
        ComboBox4->addItem(shown(value), QByteArray::fromStdString(value));
    // Nothing is selected after the refill, so the channel fields keep their values until a
    // transponder is picked.
    selectItem(ComboBox4, -1);
    // A read that failed part-way keeps what it listed, then reports.
    if (!file.readError.isEmpty())
        throw EInOutError(file.readError);

    // A read error throws before this point, so the controls are enabled only after a full read of
    // a satellite whose name is not empty.
    if (!ComboBox3->currentText().isEmpty()) {
        ComboBox4->setEnabled(true);
        SpeedButton3->setEnabled(true);
        CheckBox1->setEnabled(true);
    }
}

void TForm1::ComboBox4Change()
{
    // The raw catalogue value is taken from the item's data, not from the shown text, which may
    // have been decoded or truncated.
    const std::string line = ComboBox4->currentData().toByteArray().toStdString();
    const rules::TransponderFields fields = rules::cutTransponderLine(line);
    Edit1->setText(shown(fields.freq));
    // An unknown polarisation letter leaves both lists as they were.
    if (const auto choice = rules::polarisationChoice(fields.pol)) {
        selectItem(ComboBox1, choice->polarisationIndex);
        selectItem(ComboBox5, choice->converterIndex);
    }
    if (!fields.fec.empty())
        selectItem(ComboBox6, rules::fecIndexForLine(fields.fec, fields.system, ComboBox6->currentIndex()));
    Edit2->setText(shown(fields.rate));
}

int TForm1::readChannelFields()
{
    auto &unit = zorv::state();
    // StrToInt raises on a field that is not a number, before anything reaches the receiver.
    unit.SymbolRate = StrToInt(Edit2->text());
    unit.Frequency = StrToInt(Edit1->text());
    unit.Polarization = ComboBox1->currentIndex();
    // This is a placeholder; tuneFromChannelFields sets the real value through lofFrequencyFor.
    unit.LofFrequency = 9750;
    return ComboBox2->currentIndex();
}

std::uint32_t TForm1::tuneFromChannelFields(bool publishing)
{
    auto &unit = zorv::state();
    const int port = readChannelFields();
    // Advancing the generation cancels a tick in progress. It is read after the increment, so a
    // stop during the tuning below changes it again and shows up in the caller's comparison.
    ++unit.MonitoringGeneration;
    LMDHiTimer1->setEnabled(false);
    const auto generation = unit.MonitoringGeneration;
    // The server starts before the tuning, so it is already up when the first tick publishes.
    if (publishing)
        startPublishing();
    unit.LofFrequency = zorv::lofFrequencyFor(unit.Frequency, ComboBox5->currentText(), Edit3->text());
    // The DiSEqC port is sent before the tuning, so the tuning goes through the chosen port.
    receiver_.sendDiSEqCPort(port);
    unit.FecCode = rules::fecCode(ComboBox6->currentIndex());
    receiver_.tune(unit.FecCode, unit.SymbolRate, unit.Frequency, unit.Polarization, unit.LofFrequency, 0);
    return generation;
}

void TForm1::SpeedButton1Click()
{
    // With either field empty, the click does nothing, and neither the level window nor the
    // buttons change.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    auto &unit = zorv::state();
    Form5->show();
    Form5->raise();
    // The tick ends monitoring when this state becomes ClosedByUser.
    unit.LevelWindowState = zorv::LevelWindow::OperationStarted;
    // Lock and scan stay disabled while monitoring runs; a stop, or a level window closed by the
    // user, enables them again.
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    // Monitoring starts only when no stop, close or log start came while
    // the tuning let pending messages run.
    const auto generation = tuneFromChannelFields(CheckBox5->isChecked());
    // For example, if Stop is clicked while the tuning runs, the generation moved on, the timer
    // stays off, and the buttons Stop enabled remain enabled.
    if (unit.MonitoringGeneration == generation)
        LMDHiTimer1->setEnabled(true);
}

void TForm1::SpeedButton2Click()
{
    auto &unit = zorv::state();
    // Both counters move on, so monitoring and the log stop even in the middle of a tick.
    ++unit.MonitoringGeneration;
    ++unit.LogGeneration;
    LMDHiTimer1->setEnabled(false);
    LMDHiTimer2->setEnabled(false);
    SpeedButton1->setEnabled(true);
    SpeedButton3->setEnabled(true);
    if (CheckBox5->isChecked())
        stopPublishing();
    Form5->hide();
}

void TForm1::LMDHiTimer1Timer()
{
    auto &unit = zorv::state();
    const auto generation = unit.MonitoringGeneration;
    // The tick compares against the generation it started with; any stop, close or new tuning
    // since then makes it true.
    const auto switchedOff = [&] { return unit.MonitoringGeneration != generation; };

    // The timer stays off for the whole tick, so a tick cannot start again while ProcessMessages
    // runs inside this one.
    LMDHiTimer1->setEnabled(false);
    // Letting pending messages run first lets a stop that is already queued cancel the tick before
    // the receiver is queried.
    ProcessMessages();
    if (switchedOff())
        return;
    zorv::SignalReading reading;
    receiver_.querySignal(reading);
    showFigures(reading);
    ProcessMessages();
    // A stop here or inside a "Функция не найдена" box of the reading (a
    // modal box lets messages run) ends the tick before it publishes.
    if (switchedOff())
        return;
    if (CheckBox5->isChecked())
        publishReading(reading);
    if (CheckBox3->isChecked())
        playSounds(reading);
    // Once more right before the timer goes on again.
    if (switchedOff())
        return;
    LMDHiTimer1->setEnabled(true);
    // A level window closed by the user ends monitoring at this tick: the timer just enabled goes
    // off again, the buttons return, and the window is hidden.
    if (unit.LevelWindowState == zorv::LevelWindow::ClosedByUser) {
        LMDHiTimer1->setEnabled(false);
        SpeedButton1->setEnabled(true);
        SpeedButton3->setEnabled(true);
        Form5->hide();
    }
}

void TForm1::showFigures(const zorv::SignalReading &reading)
{
    // Converts the rule's colour into a QColor; for example, a quality of 40 shows green and a
    // level of 20 stays black.
    const auto colour = [](std::int32_t value, rules::Rgb start) {
        const rules::Rgb c = rules::figureColor(value, start);
        return QColor(c.red, c.green, c.blue);
    };
    TLMDGraphicLabel *level = Form5->LMDGraphicLabel1;
    TLMDGraphicLabel *quality = Form5->LMDGraphicLabel2;
    level->setFontColor(colour(reading.level, rules::Black));
    quality->setFontColor(colour(reading.quality, rules::Red));
    level->setLeft(rules::levelFigureLeft(reading.level));
    quality->setLeft(rules::qualityFigureLeft(reading.quality));
    // The texts are set after colour and place, so each figure first shows its new value already
    // coloured and placed.
    quality->setCaption(IntToStr(reading.quality));
    level->setCaption(IntToStr(reading.level));
}

void TForm1::playSounds(const zorv::SignalReading &reading)
{
    const rules::FigureSounds sounds = rules::soundsForQuality(reading.quality);
    // The first sound is started before the second; at a quality of 51 both play, with the second
    // cutting the first off.
    if (sounds.first)
        LMDWaveComp1->Play();
    if (sounds.second)
        LMDWaveComp2->Play();
}

void TForm1::publishReading(const zorv::SignalReading &reading)
{
    // The document is written on the window's thread; connection threads only read it.
    meter::writeLevelDocument(reading.quality, reading.level);
}

void TForm1::startPublishing()
{
    // The port is set before activation, so the server binds the chosen port.
    IdHTTPServer1->setDefaultPort(publishingPort);
    IdHTTPServer1->setActive(true);
}

void TForm1::stopPublishing() { IdHTTPServer1->setActive(false); }

void TForm1::IdHTTPServer1CommandGet(const HttpRequest &request, HttpResponseInfo &response)
{
    // This runs on a connection thread, so it only hands the request to the level publishing and
    // touches no widget.
    meter::answerLevelRequest(request, response);
}
