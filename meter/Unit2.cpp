/*
 * Shows a running transponder scan and saves its results. The scan calls startScan, then showTurn,
 * addResultLine and showCaught as it goes, polls cancelRequested, and finishes with endScan. The
 * cancel request lives in SpeedButton2's caption, which switches to WaitingCaption only while
 * SpeedButton1 is disabled. endScan puts CancelCaption back and re-enables saving. Saving first
 * appends a summary of the labels and the comment to the list, then writes the whole list to a
 * file.
 */
#include "Unit2.h"

#include "Unit4.h"
#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/strtoint.h"
#include "platform/text_file.h"

using namespace platform;

TForm2 *Form2 = nullptr;

namespace {

// The constructor and endScan both use this, so after a scan the caption is a text that
// cancelRequested does not match.
const QString CancelCaption = QStringLiteral("Отмена");

// A label whose caption the scan rewrites: wide enough for what it shows.
QLabel *makeValueLabel(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    QLabel *label = makeLabel(parent, name, caption, place.topLeft());
    // Plain text, so a satellite name is shown as typed and never read as markup.
    label->setTextFormat(Qt::PlainText);
    // Only the width changes; the height stays what makeLabel gave the caption.
    label->resize(place.width(), label->height());
    return label;
}

}  // namespace

TForm2::TForm2() : TForm("Form2", QStringLiteral("Сканирование транспондеров"), Border::FixedSingle, QSize(560, 420))
{
    ListBox1 = makeListBox(this, "ListBox1", {8, 8, 544, 272});
    Panel1 = makePanel(this, "Panel1", {8, 288, 544, 3});
    Label2 = makeLabel(this, "Label2", QStringLiteral("Спутник"), {8, 298});
    Label6 = makeValueLabel(this, "Label6", QStringLiteral("none"), {120, 298, 430, 16});
    Label3 = makeLabel(this, "Label3", QStringLiteral("Транспондеров"), {8, 322});
    Label7 = makeValueLabel(this, "Label7", QStringLiteral("0"), {120, 322, 60, 16});
    Label4 = makeLabel(this, "Label4", QStringLiteral("Отсканировано"), {196, 322});
    Label8 = makeValueLabel(this, "Label8", QStringLiteral("0"), {312, 322, 60, 16});
    Label5 = makeLabel(this, "Label5", QStringLiteral("Поймано"), {380, 322});
    Label9 = makeValueLabel(this, "Label9", QStringLiteral("0"), {450, 322, 60, 16});
    Panel2 = makePanel(this, "Panel2", {8, 346, 544, 3});
    Label1 = makeLabel(this, "Label1", QStringLiteral("Комментарий"), {8, 358});
    Edit1 = makeEdit(this, "Edit1", {120, 354, 432, 24});
    SpeedButton3 = makeSpeedButton(this, "SpeedButton3", QStringLiteral("График"), {8, 386, 110, 28});
    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", CancelCaption, {324, 386, 110, 28});
    SpeedButton1 = makeSpeedButton(this, "SpeedButton1", QStringLiteral("Сохранить"), {442, 386, 110, 28});
    SaveDialog1 = new TSaveDialog(this, "SaveDialog1");
    SaveDialog1->DefaultExt = QStringLiteral("txt");

    onClick(SpeedButton1, this, &TForm2::SpeedButton1Click);
    onClick(SpeedButton2, this, &TForm2::SpeedButton2Click);
    onClick(SpeedButton3, this, &TForm2::SpeedButton3Click);
}

void TForm2::SpeedButton1Click()
{
    const QString rule = QStringLiteral("-------------------------");
    // The summary joins the list before the dialog opens, so the saved file ends with it, and it
    // stays in the list even when the dialog is cancelled.
    ListBox1->addItems({rule, QStringLiteral("Информация"), QStringLiteral("Спутник - ") + Label6->text(),
                        QStringLiteral("Транспондеров : ") + Label7->text(), QStringLiteral("Найдено : ") + Label9->text(),
                        rule});
    if (!Edit1->text().isEmpty())
        ListBox1->addItems({QStringLiteral("Комментарии"), Edit1->text()});
    if (!SaveDialog1->Execute())
        return;
    saveLinesAnsi(SaveDialog1->FileName, ListBox1->lines(), SaveErrorStyle::Create);
}

void TForm2::SpeedButton2Click()
{
    // A disabled save button means a scan runs.
    if (!SpeedButton1->isEnabled())
        SpeedButton2->setText(WaitingCaption);
}

void TForm2::SpeedButton3Click() { Form4->show(); }

void TForm2::startScan(const QString &satellite, int transponders)
{
    Label6->setText(satellite);
    Label7->setText(IntToStr(transponders));
    // Only endScan turns this back on; SpeedButton2Click reads the disabled state as the sign that
    // a scan runs.
    SpeedButton1->setEnabled(false);
    show();
    ListBox1->clear();
}

void TForm2::showTurn(int number) { Label8->setText(IntToStr(number)); }

void TForm2::addResultLine(const QString &line) { ListBox1->addItem(line); }

void TForm2::showCaught(int count) { Label9->setText(IntToStr(count)); }

// Compares the caption itself, so the flag needs no separate field and is cleared when endScan
// resets the text.
bool TForm2::cancelRequested() const { return SpeedButton2->text() == WaitingCaption; }

void TForm2::endScan()
{
    SpeedButton2->setText(CancelCaption);
    SpeedButton1->setEnabled(true);
}
