// The signal log window: the log lines, and saving them as a text file.
#pragma once

#include "platform/form.h"
#include "platform/list_view.h"
#include "platform/save_dialog.h"

#include <QLabel>
#include <QToolButton>

class TForm7 : public platform::TForm {
    Q_OBJECT
public:
    TForm7();

    QLabel *Label1;
    platform::LineListView *ListBox1;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    platform::TSaveDialog *SaveDialog1;

    // "Сохранить": the dialog first; an empty log writes no file.
    void SpeedButton1Click();
};

// Created hidden by the program block, lives until the program ends.
extern TForm7 *Form7;
