// The scan results window: the scan's list and counts, the comment, and
// the buttons that save the list, cancel a running scan and show the
// charts. Its save button is disabled exactly while a scan runs, and the
// cancel button's caption is the scan's cancel flag.
#pragma once

#include "captions.h"
#include "platform/form.h"
#include "platform/list_view.h"
#include "platform/save_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

class TForm2 : public platform::TForm {
    Q_OBJECT
public:
    TForm2();

    platform::LineListView *ListBox1;
    QFrame *Panel1;
    QLabel *Label2;
    QLabel *Label6;
    QLabel *Label3;
    QLabel *Label7;
    QLabel *Label4;
    QLabel *Label8;
    QLabel *Label5;
    QLabel *Label9;
    QFrame *Panel2;
    QLabel *Label1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton1;
    platform::TSaveDialog *SaveDialog1;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // What the scan tells this window.
    // A scan of `satellite` with `transponders` lines begins: the window is
    // shown with its counts, its list emptied, saving off until the end.
    void startScan(const QString &satellite, int transponders);
    // The turn under way, counted from 1.
    void showTurn(int number);
    void addResultLine(const QString &line);
    void showCaught(int count);
    // True once "Отмена" has asked the running scan to end.
    bool cancelRequested() const;
    // The scan has ended: the cancel button reads "Отмена" again and the
    // list can be saved.
    void endScan();
};

extern TForm2 *Form2;
