/*
 * Holds the signal log lines and saves them as a text file; the copy-to-clipboard button starts
 * disabled and has no handler here.
 */
#include "Unit7.h"

#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/text_file.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7() : TForm("Form7", QStringLiteral("Логирование сигнала"), Border::FixedSingle, QSize(520, 420))
{
    using namespace platform;
    Label1 = makeLabel(this, "Label1", QStringLiteral("Изменение сигнала во времени:"), {8, 8});
    ListBox1 = makeListBox(this, "ListBox1", {8, 28, 504, 346});
    labelField(Label1, ListBox1);
    SpeedButton1 = makeSpeedButton(this, "SpeedButton1", QStringLiteral("Сохранить"), {8, 382, 120, 30});
    SpeedButton2 = makeSpeedButton(this, "SpeedButton2", QStringLiteral("Скопировать в буфер"), {136, 382, 170, 30});
    SpeedButton2->setEnabled(false);
    SaveDialog1 = new TSaveDialog(this, "SaveDialog1");

    onClick(SpeedButton1, this, &TForm7::SpeedButton1Click);
}

void TForm7::SpeedButton1Click()
{
    if (!SaveDialog1->Execute())
        return;
    // Read after the dialog: lines the log added meanwhile belong in the file.
    if (ListBox1->count() == 0)
        return;
    // Writes every line the list holds at the moment of saving, using the InOut error style.
    platform::saveLinesAnsi(SaveDialog1->FileName, ListBox1->lines(), platform::SaveErrorStyle::InOut);
}
